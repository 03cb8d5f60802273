// TUpgrade: one building site of a village (a hut, a tavern, a road, the
// bridge ...), as the village model keeps it: what the site list says, its
// pictures, where it is in its life (hidden, under construction, standing,
// replaced by its successor), who lives in it and who is inside, and the
// small timers of its construction, night light and rent sign.
//
// Sites are values owned by the village (TVillage::Sites); everything else
// refers to a site by its ID. Nothing here draws: site_view.h does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/image.h"
#include "village/upgrade_file.h"

namespace velmora {

class TBlinker;
class TBuildingProgress;
class TEmitter;
class TLight;

// Where a site is in its life.
enum class TSiteState {
  Hidden,    // listed, not built
  Building,  // bought; its construction runs
  Standing,  // built and shown
  Replaced,  // built, then replaced by its successor (hidden again; its nodes stay walkable)
};

// The night light: off, brightening, flickering down, switching off.
enum class TLightState { Off = 0, Brightening = 1, Flickering = 2, SwitchingOff = 3 };

// The pictures of a site: the building and its optional companions.
struct TUpgradeArt {
  TImageRef Image;   // required
  TImageRef Shadow;  // after the villagers, over the ground
  TImageRef Light;   // night window glow, additive
  TImageRef Light2;  // front light after the villagers, additive
  TImageRef Banner;  // additive accents, always while standing
  TImageRef Over;    // parts in front of the villagers; also hoverable
};

class TUpgrade {
 public:
  // --- from the site list ---
  TUpgradeDesc desc;       // the line as read (type, name, parent, cost ...)
  int ID = 0;              // running number in the registry, from 1
  std::string name;        // file name part of the picture path
  int appear_level = 1;    // first stage in which it may be offered (level + 1)
  int capacity = 4;        // by class (UpgradeCapacity)
  TUpgradeArt art;
  int w = 0, h = 0;        // size of the building picture

  // --- relations, resolved by TVillage::FindParents ---
  int parent = 0;          // ID of the site named by desc.parent, 0 = none

  // --- life ---
  TSiteState state = TSiteState::Hidden;
  int locked = 0;          // set by the build dialog: 1 = listed, not yet offered
  int upgrade_count = 0;   // shown by the build dialog (TVillage::CountBuilt)
  std::vector<int> CreatureList;        // villagers inside now (IDs)
  std::vector<int> LivingCreatureList;  // residents whose home this is (IDs)

  // --- construction ---
  std::shared_ptr<TBlinker> Blinker;  // the construction timer while building
  std::shared_ptr<TBuildingProgress> Progress;  // the bar (not for roads)
  float alpha = 0;                    // ghost alpha while building (road2 blinks in)
  std::shared_ptr<TEmitter> Emitter01, Emitter02, Emitter03;  // construction effects, or none
  std::shared_ptr<TLight> Ambient;    // desert construction glow, or none
  std::shared_ptr<TEmitter> building_effect;  // drawn under a finished road2, or none
  std::shared_ptr<TEmitter> smoke_effect;     // chimney smoke, or none
  int BuildingEndTime = 0;            // clock at the finish; 0 once the leftovers stopped
  int RentTime = 0;                   // clock at the finish (rent sign 2 s later)

  // --- rent sign ---
  int RentState = 0;  // 0 off, 1 growing, 2 shrinking
  float RentScale = 0;
  float RentSpeed = 0.004f;

  // --- night light ---
  TLightState Light_state = TLightState::Off;
  float Light_alpha = 0;
  int Light_timeout = 0;  // delay before a pending change; 0 = not drawn yet
  int Light_time = 0;     // clock when the delay was drawn
  float Light_speed = 0.008f;

  // --- the info scroll ---
  bool ScrollOpen = false;  // the screen shows its scroll while set, rolls it up after

  // The class ("hut", "road2" ...) and the site name.
  const std::string& Class() const { return desc.type; }
  const std::string& UpgradeName() const { return desc.name; }
  // As the save file and the graph see it.
  bool Hide() const { return state != TSiteState::Standing; }
  bool Built() const { return state == TSiteState::Standing || state == TSiteState::Replaced; }
  bool Building() const { return state == TSiteState::Building; }
  bool Standing() const { return state == TSiteState::Standing; }
  // Building centre and chimney in village coordinates.
  float CenterX() const { return desc.x + desc.cx; }
  float CenterY() const { return desc.y + desc.cy; }
  bool HasChimney() const { return desc.px != 0 || desc.py != 0; }
  // True for the home classes (hut, hut2, hut3).
  bool IsHut() const { return IsHutClass(desc.type); }
  // Residents below capacity.
  bool HasRoom() const { return int(LivingCreatureList.size()) < capacity; }
  // The construction timer's count (10 .. 0), or -1 when none runs.
  int BlinkCount() const;
};

}  // namespace velmora
