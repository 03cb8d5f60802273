// The village model on a small fixture village: buying and building,
// replacement chains, the second-stage roads, connected children, the walk
// graph following each step, residents, hover picking and the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/stream.h"
#include "effects/building_progress.h"
#include "game/wallet.h"
#include "platform/image.h"
#include "platform/pixmap.h"
#include "platform/services.h"
#include "village/village_model.h"

namespace velmora {
namespace {

int g_clock = 1000;

// A picture of w x h: opaque, except a transparent left half when `holed`.
TUpgradeArt Art(int w = 40, int h = 30, bool holed = false) {
  auto p = TPixmap::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) p->WritePixel(x, y, holed && x < w / 2 ? 0u : PackARGB(255, 200, 100, 50));
  TUpgradeArt a;
  a.Image = TImage::FromPixmap(*p);
  return a;
}

TUpgradeDesc Site(std::string name, std::string type, std::string parent = "", int connected = 0, int cost = 100,
                  float x = 100, float y = 100) {
  TUpgradeDesc d;
  d.path = "data/img/villages/desert/" + name + ".png";
  d.name = std::move(name);
  d.type = std::move(type);
  d.parent = std::move(parent);
  d.connected = connected;
  d.cost = cost;
  d.x = x;
  d.y = y;
  d.cx = 20;
  d.cy = 15;
  return d;
}

class VillageModel : public ::testing::Test {
 protected:
  TVillage v;
  TWallet wallet;

  void SetUp() override {
    g_clock = 1000;
    SetServices({.Now = [] { return g_clock; }});
    wallet.Set(10000);
    // hut1 with its path, its chain (hut1_l2, hut1_l3), hut2 with its path,
    // the second-stage roads of both paths, a tavern.
    for (const TUpgradeDesc& d :
         {Site("hut1", "hut"), Site("path1", "road", "hut1", 1, 0), Site("hut1_l2", "hut2", "hut1", 0, 250),
          Site("hut1_l3", "hut3", "hut1_l2", 0, 400), Site("hut2", "hut", "", 0, 150, 300),
          Site("path2", "road", "hut2", 1, 0), Site("pave1", "road2", "path1", 0, 350),
          Site("pave2", "road2", "path2", 0, 350), Site("tavern", "tavern", "", 0, 400, 500)})
      v.Create(d, Art());
    v.FindParents();
    // The graph: plain 1 - path1 node 2 - hut1's door 3 (and the chain's
    // doors 4, 5); plain 1 - path2 node 6 - hut2's door 7; node 8 owned by
    // either path; the tavern's door 9 off plain node 1.
    for (auto [x, owner] : std::vector<std::pair<float, std::string>>{{0, ""}, {10, "path1"}, {20, "hut1_door"},
                                                                        {21, "hut1_l2_door"}, {22, "hut1_l3_door"},
                                                                        {30, "path2"}, {40, "hut2_door"},
                                                                        {50, "path1,path2"}, {60, "tavern_door"}})
      v.Graph.Create(x, 0, 8, 1, owner);
    for (auto [a, b] : std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {2, 4}, {2, 5}, {1, 6}, {6, 7}, {2, 8}, {6, 8}, {1, 9}})
      v.Graph.CreateConnection(a, b);
    v.UpdateGraph();
  }
  void TearDown() override { ResetServices(); }

  int Id(const char* name) { return v.FindUpgrade(name)->ID; }
  TUpgrade& At(const char* name) { return *v.FindUpgrade(name); }
  // Runs frames of 1/60 s until nothing is under construction (at most 30 s).
  int RunConstructions() {
    int frames = 0;
    auto busy = [&] { return std::any_of(v.Sites().begin(), v.Sites().end(), [](auto& u) { return u.Building(); }); };
    while (busy() && frames < 1800) {
      g_clock += 17;
      v.Update(1, g_clock, {});
      ++frames;
    }
    return frames;
  }
  std::string Walkable() {
    std::string s;
    for (const TNode& n : v.Graph.Nodes()) s += n.Unwalkable ? '.' : 'W';
    return s;
  }
  bool Has(const std::vector<TVillageEvent>& ev, TVillageEventKind k, int site = -1) {
    return std::any_of(ev.begin(), ev.end(), [&](auto& e) { return e.kind == k && (site < 0 || e.site == site); });
  }
};

TEST_F(VillageModel, BuyingRunsTimerBarAndFinish) {
  const int hut = Id("hut1");
  ASSERT_TRUE(v.Buy(hut, wallet, g_clock));
  EXPECT_EQ(wallet.Coins(), 9900);
  EXPECT_TRUE(At("hut1").Building());
  EXPECT_TRUE(At("path1").Building()) << "a connected child is built with its parent";
  auto ev = v.TakeEvents();
  EXPECT_TRUE(Has(ev, TVillageEventKind::HidePanel, hut));
  EXPECT_TRUE(Has(ev, TVillageEventKind::PriceLabel, hut));
  EXPECT_TRUE(Has(ev, TVillageEventKind::Score, hut));
  EXPECT_FALSE(Has(ev, TVillageEventKind::PriceLabel, Id("path1"))) << "roads show no price";
  // The bar only ever grows and is full before the finish.
  float last = -1;
  int frames = 0;
  while (At("hut1").Building() && frames < 1800) {
    ASSERT_TRUE(At("hut1").Progress);
    EXPECT_GE(At("hut1").Progress->Target, last);
    last = At("hut1").Progress->Target;
    EXPECT_EQ(At("hut1").alpha, 0) << "the building stays invisible while built";
    g_clock += 17;
    v.Update(1, g_clock, {});
    ++frames;
  }
  EXPECT_EQ(last, 100);
  // Ten fades of 40 frames and nine holds of 130 ms: about 8 s.
  EXPECT_GT(frames, 400);
  EXPECT_LT(frames, 520);
  EXPECT_TRUE(At("hut1").Standing());
  EXPECT_TRUE(At("path1").Standing());
  EXPECT_FALSE(At("hut1").Progress) << "the bar went to the visuals to fill up and go";
  ev = v.TakeEvents();
  EXPECT_TRUE(Has(ev, TVillageEventKind::ShowPanel, hut));
  EXPECT_TRUE(Has(ev, TVillageEventKind::Finished, hut));
  EXPECT_TRUE(Has(ev, TVillageEventKind::CelebrateHomeless, hut));
  EXPECT_EQ(v.BuildFinishCount, 2);  // the hut and its path
  // Bought once: a second purchase of a standing site is refused.
  EXPECT_FALSE(v.Buy(hut, wallet, g_clock));
  EXPECT_EQ(wallet.Coins(), 9900);
  TWallet poor;
  poor.Set(10);
  EXPECT_FALSE(v.Buy(Id("hut2"), poor, g_clock));
  EXPECT_EQ(poor.Coins(), 10);
  EXPECT_EQ(At("hut2").state, TSiteState::Hidden);
}

// A hut bought up its chain twice replaces its parent each time and keeps
// its residents and those inside; doors lead to the newest building.
TEST_F(VillageModel, ChainReplacesAndKeepsResidents) {
  v.Buy(Id("hut1"), wallet, g_clock);
  RunConstructions();
  ASSERT_TRUE(v.SettleCreature(7, Id("hut1")));
  ASSERT_TRUE(v.SettleCreature(8, Id("hut1")));
  v.AddCreature(7, Id("hut1"), g_clock);  // 7 is inside
  EXPECT_FALSE(At("hut1").HasRoom());
  for (const char* next : {"hut1_l2", "hut1_l3"}) {
    SCOPED_TRACE(next);
    const int prev = At(next).parent;
    ASSERT_TRUE(v.Buy(Id(next), wallet, g_clock));
    RunConstructions();
    EXPECT_TRUE(At(next).Standing());
    EXPECT_EQ(v.Search(prev)->state, TSiteState::Replaced);
    EXPECT_TRUE(v.Search(prev)->Built()) << "a replaced site still counts as built";
    EXPECT_EQ(v.HomeOf(7), Id(next));
    EXPECT_EQ(v.HomeOf(8), Id(next));
    EXPECT_EQ(v.HouseOf(7), Id(next)) << "the one inside is inside the new building";
    EXPECT_TRUE(At(next).HasRoom()) << "more room than the hut";
    EXPECT_EQ(v.FindDoorUpgrade("hut1"), Id(next));
    EXPECT_NE(v.FindDoorNode(Id(next)), 0);
  }
  // Leaving empties the building (and would stop its smoke).
  v.RemoveCreature(7);
  EXPECT_EQ(v.HouseOf(7), 0);
  EXPECT_TRUE(At("hut1_l3").CreatureList.empty());
  EXPECT_EQ(v.HomeOf(7), Id("hut1_l3"));
}

// Buying one second-stage road upgrades every standing road; a road built
// later gets its second stage at once.
TEST_F(VillageModel, SecondStageRoads) {
  v.Buy(Id("hut1"), wallet, g_clock);
  RunConstructions();
  const int coins = wallet.Coins();
  ASSERT_TRUE(v.Buy(Id("pave2"), wallet, g_clock)) << "any second-stage site buys them all";
  EXPECT_EQ(wallet.Coins(), coins - 350) << "paid once";
  EXPECT_EQ(v.Buildings[ROADS], 1);
  EXPECT_TRUE(At("pave1").Building()) << "path1 stands: its second stage starts";
  EXPECT_TRUE(At("pave2").Building()) << "the bought site starts even without its road";
  RunConstructions();
  EXPECT_TRUE(At("pave1").Standing());
  EXPECT_EQ(At("path1").state, TSiteState::Replaced);
  // hut2 brings path2; once path2 stands, pave2 (already standing) stays.
  // A fresh fixture shows the later road: buy the roads before hut2.
  TVillage w;
  for (const TUpgradeDesc& d : {Site("hut2", "hut"), Site("path2", "road", "hut2", 1, 0),
                                Site("pave2", "road2", "path2", 0, 350), Site("pave9", "road2", "", 0, 350)})
    w.Create(d, Art());
  w.FindParents();
  ASSERT_TRUE(w.Buy(w.FindUpgrade("pave9")->ID, wallet, g_clock));
  EXPECT_EQ(w.FindUpgrade("pave2")->state, TSiteState::Hidden) << "its road does not stand yet";
  ASSERT_TRUE(w.Buy(w.FindUpgrade("hut2")->ID, wallet, g_clock));
  for (int i = 0; i < 1800 && !w.FindUpgrade("pave2")->Built(); ++i) {
    g_clock += 17;
    w.Update(1, g_clock, {});
  }
  EXPECT_TRUE(w.FindUpgrade("pave2")->Standing()) << "the later road got its second stage at once";
  EXPECT_EQ(w.FindUpgrade("path2")->state, TSiteState::Replaced);
}

// Which graph nodes are walkable after each step.
// Nodes: plain, path1, hut1_door, hut1_l2_door, hut1_l3_door, path2,
// hut2_door, "path1,path2", tavern_door.
TEST_F(VillageModel, WalkableSetFollowsEachStep) {
  EXPECT_EQ(Walkable(), "W........");
  struct Step {
    const char* buy;
    const char* walkable;
  } steps[] = {
      {"hut1", "WWW....W."},     // hut1 and its path; the shared node opens with either path
      {"hut1_l2", "WWWW...W."},  // hut1 replaced: its door stays walkable
      {"hut2", "WWWW.WWW."},
      {"pave1", "WWWW.WWW."},    // second stage: path1 replaced, its nodes stay
      {"tavern", "WWWW.WWWW"},
  };
  for (const auto& s : steps) {
    const std::string before = Walkable();
    ASSERT_TRUE(v.Buy(Id(s.buy), wallet, g_clock)) << s.buy;
    EXPECT_EQ(Walkable(), before) << "nothing opens while " << s.buy << " is being built";
    RunConstructions();
    EXPECT_EQ(Walkable(), s.walkable) << "after " << s.buy;
  }
  // The tavern's flag and the way to its door.
  EXPECT_EQ(v.Buildings[TAVERN], 1);
  EXPECT_EQ(v.Graph.FindPath(3, 9).WaypointList, (std::vector<int>{3, 2, 1, 9}));
}

// Connected children of a built site stand at once, without a construction.
TEST_F(VillageModel, ConnectedChildrenStandWithTheirParent) {
  v.ApplySites({{"hut1", 0, {}, {5}}}, g_clock);
  EXPECT_TRUE(At("hut1").Standing());
  EXPECT_TRUE(At("path1").Standing()) << "restored with its parent";
  EXPECT_FALSE(At("path1").Building());
  EXPECT_EQ(Walkable(), "WWW....W.");
  EXPECT_EQ(v.HomeOf(5), Id("hut1"));
}

TEST_F(VillageModel, SaveRoundTrip) {
  v.Buy(Id("hut1"), wallet, g_clock);
  RunConstructions();
  v.SettleCreature(3, Id("hut1"));
  v.Buy(Id("hut1_l2"), wallet, g_clock);
  RunConstructions();
  v.AddCreature(3, Id("hut1_l2"), g_clock);
  v.Buy(Id("tavern"), wallet, g_clock);  // still being built when saved
  auto saved = v.CaptureSites();
  std::vector<std::string> names;
  for (auto& r : saved) names.push_back(r.upgrade_name + (r.Hide ? "(hidden)" : ""));
  EXPECT_EQ(names, (std::vector<std::string>{"hut1(hidden)", "path1", "hut1_l2", "tavern"}));

  TVillage back;
  for (const TUpgrade& u : v.Sites()) back.Create(u.desc, Art());
  back.FindParents();
  // Unknown names are skipped, a villager listed twice counts once.
  saved.push_back({"gone", 0, {}, {}});
  saved.push_back({"hut2", 0, {3}, {3}});
  back.ApplySites(saved, g_clock);
  EXPECT_EQ(back.FindUpgrade("hut1")->state, TSiteState::Replaced);
  EXPECT_TRUE(back.FindUpgrade("hut1_l2")->Standing());
  EXPECT_TRUE(back.FindUpgrade("tavern")->Standing());
  EXPECT_EQ(back.Buildings[TAVERN], 1);
  EXPECT_EQ(back.HomeOf(3), back.FindUpgrade("hut1_l2")->ID);
  EXPECT_EQ(back.HouseOf(3), back.FindUpgrade("hut1_l2")->ID);
  EXPECT_TRUE(back.FindUpgrade("hut2")->LivingCreatureList.empty());
}

// Hover picks the first standing building whose picture is opaque under
// the mouse; roads and unbuilt sites are never picked.
TEST_F(VillageModel, HoverByPictureAlpha) {
  TVillage w;
  w.Create(Site("road", "road", "", 0, 0, 0, 0), Art(100, 100));
  w.Create(Site("hole", "hut", "", 0, 0, 0, 0), Art(40, 30, true));  // left half transparent
  w.Create(Site("back", "hut", "", 0, 0, 0, 0), Art(40, 30));
  w.Create(Site("hidden", "hut", "", 0, 0, 50, 50), Art(40, 30));
  w.ApplySites({{"road", 0, {}, {}}, {"hole", 0, {}, {}}, {"back", 0, {}, {}}}, g_clock);
  struct Case {
    float x, y;
    bool allowed;
    const char* want;  // "" = none
  } cases[] = {
      {30, 10, true, "hole"},   // opaque half of the first hut
      {5, 10, true, "back"},    // through the hole to the one behind
      {45, 10, true, ""},       // outside both huts (the road is never picked)
      {60, 60, true, ""},       // not built
      {30, 10, false, ""},      // hovering not allowed now
  };
  for (const auto& c : cases) {
    w.HoveredUpgrade = 0;
    w.HoverUpgrade(c.x, c.y, c.allowed, g_clock);
    const TUpgrade* got = w.Search(w.HoveredUpgrade);
    EXPECT_EQ(got ? got->UpgradeName() : "", c.want) << c.x << "," << c.y;
  }
  // The highlight fades in to 0.35 while seen and the scroll opens; it goes
  // when the mouse leaves.
  for (int i = 0; i < 200; ++i) w.Update(1, g_clock += 17, {.mouseX = 30, .mouseY = 10});
  EXPECT_FLOAT_EQ(w.HoverAlpha, TVillage::kHoverAlpha);
  EXPECT_TRUE(w.FindUpgrade("hole")->ScrollOpen);
  for (int i = 0; i < 200; ++i) w.Update(1, g_clock += 17, {.mouseX = 300, .mouseY = 300});
  EXPECT_EQ(w.HoverAlpha, 0);
  EXPECT_EQ(w.HoveredUpgrade, 0);
  EXPECT_FALSE(w.FindUpgrade("hole")->ScrollOpen);
}

TEST_F(VillageModel, RentSignAndResidents) {
  v.ApplySites({{"hut1", 0, {}, {}}, {"tavern", 0, {}, {}}}, g_clock);
  EXPECT_FALSE(v.SettleCreature(1, Id("tavern"))) << "nobody lives in a tavern";
  EXPECT_FALSE(v.SettleCreature(1, Id("path1"))) << "nor on a road";
  EXPECT_EQ(v.SettleAllCreatures({1, 2, 3}), (std::vector<int>{1, 2})) << "two places in the hut";
  EXPECT_FALSE(At("hut1").HasRoom());
  v.ForgetCreature(2);
  EXPECT_TRUE(At("hut1").HasRoom());
  // A hut with room shows the pulsing sign; it keeps between 0.55 and 0.65.
  float lo = 1, hi = 0;
  for (int i = 0; i < 300; ++i) {
    v.Update(1, g_clock += 17, {});
    lo = std::min(lo, At("hut1").RentScale);
    hi = std::max(hi, At("hut1").RentScale);
  }
  EXPECT_FLOAT_EQ(lo, 0.55f);
  EXPECT_FLOAT_EQ(hi, 0.65f);
}

// Hiding the village mid-construction finishes it: nothing hangs and the
// coins paid are not lost.
TEST_F(VillageModel, HidingFinishesConstructions) {
  v.Buy(Id("hut1"), wallet, g_clock);
  for (int i = 0; i < 50; ++i) v.Update(1, g_clock += 17, {});
  v.FinishConstructions(g_clock);
  EXPECT_TRUE(At("hut1").Standing());
  EXPECT_TRUE(At("path1").Standing());
  EXPECT_FALSE(At("hut1").Blinker);
}

TEST_F(VillageModel, SiteListLoading) {
  std::string text = WriteUpgradesFile({Site("a", "hut"), Site("b", "road", "a", 1, 0)});
  TMemoryStream s(text.data(), text.size());
  TVillage w;
  ASSERT_TRUE(w.LoadSites(s, [](const std::string& path) { return path.find("/b.") == std::string::npos ? Art() : TUpgradeArt(); }));
  ASSERT_EQ(w.Sites().size(), 1u) << "a site without its picture is left out";
  EXPECT_EQ(w.Sites()[0].ID, 1);
  EXPECT_EQ(w.Sites()[0].name, "a.png");
  EXPECT_EQ(w.Sites()[0].capacity, 2);
  std::string bad = "<?xml version=\"1.0\"?>\n" + text;
  TMemoryStream b(bad.data(), bad.size());
  EXPECT_FALSE(w.LoadSites(b, [](const std::string&) { return Art(); }));
  EXPECT_EQ(w.Sites().size(), 1u) << "a refused file keeps the registry";
}

}  // namespace
}  // namespace velmora
