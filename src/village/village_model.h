// TVillage: the model of the village on show (desert or snow), without any
// drawing. It owns the registry of building sites in file order, the walk
// graph, the flags of what stands, the effects its constructions start and
// the hover state; it runs constructions from purchase to finish and keeps
// who lives in and who is inside each building.
//
// Villagers, the screen and the story refer to sites by ID (TUpgrade::ID)
// or by site name, and to villagers by their IDs; the model never holds a
// villager. Who lives where is kept here only (HomeOf / HouseOf), so a
// replaced building hands its residents and visitors to its successor in
// one place.
//
// What the model cannot do itself (scroll the view, slide the panel, open a
// conversation, fire the salute, make villagers celebrate...) it says in
// TVillageEvent records that the screen takes each frame (TakeEvents).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "effects/emitter.h"
#include "village/upgrade.h"
#include "village/village_record.h"
#include "village/walk_graph.h"

namespace velmora {

class TStream;
class TWallet;

// Indices of TVillage::Buildings: 1 once a site of that class stands.
enum : int { TAVERN = 0, CENTER = 1, ROADS = 2, MARKET = 3, SCHOOL = 4, TELESCOPE = 5, TOWER = 6 };

// What the model asks of the screen and the layers that watch it.
enum class TVillageEventKind {
  ScrollTo,        // value = target scroll x, speed
  StopScrolling,   // drop the scroll impulse
  HidePanel,       // a construction starts
  ShowPanel,       // a construction ends
  PriceLabel,      // the "+cost" label at (x, y); value = cost
  Score,           // the price went to the score (value); the counter follows
  Shake,           // value = strength, speed = attenuation
  Finished,        // site finished; value = finishes since the screen was shown
  Conversation,    // value = conversation number, delay = ms
  CreateAirship,   // the bridge stands
  RemoveCampFire,  // the centre covers the fire
  Salute,          // fireworks
  Celebrate,       // every villager (but invaders) celebrates
  CelebrateHomeless,  // every homeless villager not on its way home celebrates
  PrepareDialog,   // the build dialog re-prepares its offer
};
struct TVillageEvent {
  TVillageEventKind kind;
  int site = 0;  // the site concerned, 0 = none
  float x = 0, y = 0;
  int value = 0;
  float speed = 0;
  int delay = 0;
};

// What the screen tells the model each frame.
struct TVillageFrame {
  float mouseX = 0, mouseY = 0;  // village coordinates
  bool hoverAllowed = true;      // no invasion, no villager under the mouse, no dialog, input on, view still
  bool steady = true;            // the screen is neither opening nor closing
  bool carrying = false;         // the player carries a villager
  bool night = false;            // day phase EVENING2 or NIGHT
};

// Loads a site's pictures from its path; the default reads the data files
// (picture, companions and masks). A site without its main picture is left
// out of the registry.
using TUpgradeArtLoader = TUpgradeArt (*)(const std::string& path);
TUpgradeArt LoadUpgradeArt(const std::string& path);

class TVillage {
 public:
  int kind = 1;  // 1 desert, 2 snow
  std::array<int, 7> Buildings{};  // see TAVERN ... TOWER
  int BuildFinishCount = 0;        // finishes since the screen was last shown
  TWalkGraph Graph;
  TEffectsLayer Effects;           // construction, chimney and finish effects (the screen draws them)

  // Hover state.
  int HoveredUpgrade = 0;  // site ID, 0 = none
  float HoverAlpha = 0;    // 0 .. kHoverAlpha
  int HoverSeen = 0;       // the mouse was over it this frame
  int HoverTime = 0;
  int HoverOffsetX = 0, HoverOffsetY = 0;
  static constexpr float kHoverAlpha = 0.35f;

  TVillage() = default;
  TVillage(const TVillage&) = delete;
  TVillage& operator=(const TVillage&) = delete;

  // --- loading ---
  // Loads the graph and the sites of village `kind` from the data files.
  // A missing or malformed site list logs one of the two errors of
  // LoadSites and keeps the registry; a bad graph logs and keeps the graph.
  bool Load(int kind);
  // Reads a site list: on success the registry is replaced (sites whose
  // picture does not load are left out), relations resolved and the graph
  // updated. On a wrong first tag nothing changes.
  bool LoadSites(TStream& stream, TUpgradeArtLoader art = LoadUpgradeArt);
  bool LoadGraph(TStream& stream);
  // Appends one site (fixtures, the loader). None when `art` has no picture.
  TUpgrade* Create(const TUpgradeDesc& desc, TUpgradeArt art);
  // Empties the registry, stops every effect, clears the flags and events.
  void Clear();
  // Everything a visit leaves behind goes: running constructions are
  // finished (their coins are spent), hover and scrolls end. Called when
  // the screen hides.
  void FinishConstructions(int now);

  // --- the registry ---
  const std::vector<TUpgrade>& Sites() const { return sites_; }
  std::vector<TUpgrade>& Sites() { return sites_; }
  // By running number, by name (ignoring case), none when absent.
  TUpgrade* Search(int id);
  const TUpgrade* Search(int id) const;
  TUpgrade* FindUpgrade(std::string_view name);
  // Resolves parents and makes connected children of built sites stand.
  void FindParents();
  // The count the build dialog shows per class (kept as the game has it:
  // the last site of a class in file order decides).
  void CountBuilt();
  // Standing sites of a class.
  int CountStanding(std::string_view cls) const;

  // --- construction ---
  // Pays `site`'s cost from the wallet and starts it. A road2 purchase
  // marks the roads bought and starts the second stage of every standing
  // road. False (nothing paid) when the site is missing, not hidden, or the
  // wallet cannot pay.
  bool Buy(int site, TWallet& wallet, int now);
  // Starts a construction (and those of its connected children). A site
  // already under construction or built is left alone.
  void BuildStart(int site, int now);
  // Ends a construction: the site stands, replaces its parent, the graph
  // follows.
  void BuildFinish(int site, int now);

  // --- frame ---
  void Update(float dt, int now, const TVillageFrame& frame);
  // Picks the standing building under (x, y) by the alpha of its pictures.
  void HoverUpgrade(float x, float y, bool allowed, int now);
  // The events since the last call.
  std::vector<TVillageEvent> TakeEvents();
  const std::vector<TVillageEvent>& PendingEvents() const { return events_; }

  // --- walk graph ---
  // Marks graph nodes walkable from what is built.
  void UpdateGraph();
  // The door node of a site (its own, else its parent's); 0 = none.
  int FindDoorNode(int site) const;
  // The building a door named `name` leads into now: the standing site of
  // that name, or the standing successor of a replaced one; 0 = none.
  int FindDoorUpgrade(std::string_view name) const;

  // --- residents (villager IDs) ---
  // Makes `site` the home of villager `v` (only huts house residents).
  bool SettleCreature(int v, int site);
  // Each villager of `homeless` gets the first standing hut with room.
  // Returns the villagers settled.
  std::vector<int> SettleAllCreatures(const std::vector<int>& homeless);
  // Villager `v` is inside `site` now (starts the chimney smoke).
  void AddCreature(int v, int site, int now);
  // Villager `v` leaves the building it is in (the smoke stops when empty).
  void RemoveCreature(int v);
  // Takes villager `v` out of every list (it left the village).
  void ForgetCreature(int v);
  // The site `v` lives in / is inside; 0 = none.
  int HomeOf(int v) const;
  int HouseOf(int v) const;

  // --- save ---
  // Built sites, in registry order.
  std::vector<TUpgradeRecord> CaptureSites() const;
  // Puts saved sites back (unknown names are skipped; a name saved twice
  // counts once; villager IDs appear once each).
  void ApplySites(const std::vector<TUpgradeRecord>& saved, int now);

 private:
  void Emit(TVillageEvent e) { events_.push_back(e); }
  void UpdateSite(TUpgrade& u, float dt, int now, const TVillageFrame& frame);
  void UpdateConstruction(TUpgrade& u, float dt, int now);
  void UpdateLight(TUpgrade& u, float dt, int now, bool night);
  void UpdateRent(TUpgrade& u, float dt, int now);
  void StartSmoke(TUpgrade& u);
  void StopSmoke(TUpgrade& u);
  void StopEffects(TUpgrade& u);
  void Replace(TUpgrade& successor, TUpgrade& parent);
  void SetBuildingFlag(const TUpgrade& u);
  bool HoverHit(const TUpgrade& u, float x, float y) const;

  std::vector<TUpgrade> sites_;
  std::vector<TVillageEvent> events_;
  int nextID_ = 0;
};

}  // namespace velmora
