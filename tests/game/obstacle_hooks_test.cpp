// Breakable obstacles on a fixture stage with the game's own hooks: debris
// emitters, the screen shake, the debris chosen by level, the floor height
// for floor-riding damage frames; the session's end and clicks for effects.
#include <algorithm>
#include <cmath>
#include <map>

#include "effects/alarm.h"
#include "effects/effect.h"
#include "effects/effects_env.h"
#include "effects/emitter.h"
#include "effects/screen_shake.h"
#include "game/game_install.h"
#include "game/moving_floor.h"
#include "physics/obstacle.h"
#include "physics/physics_hooks.h"
#include "shell/mouse.h"
#include "stage_fixture.h"

namespace velmora::test {
namespace {

// Replaces the effect lookup so every requested id is recorded in order. Each created TEffect is
// mapped back to its id, which lets the tests tell which stage emitters carry debris.
class ObstacleHooksTest : public StageFixture {
 protected:
  std::vector<std::string> asked;  // effect ids looked up, in order
  std::map<const TEffect*, std::string> names;
  std::function<TEffectRef(const std::string&)> oldEffect;

  void SetUp() override {
    StageFixture::SetUp();
    TVisuals::ClearVisuals();
    oldEffect = G_EffectResources.Effect;
    G_EffectResources.Effect = [this](const std::string& id) {
      asked.push_back(id);
      auto fx = std::make_shared<TEffect>();
      names[fx.get()] = id;
      return fx;
    };
    // The recording lookup is installed before the stage hooks are.
    InstallStageHooks();
  }
  // Every hook is cleared and the old lookup restored, because the lambda captures this fixture
  // and would dangle in later tests.
  void TearDown() override {
    G_ObstacleEffectHook = nullptr;
    G_ObstacleShakeHook = nullptr;
    G_ObstacleLevelHook = nullptr;
    G_ObstacleFloorHook = nullptr;
    G_EffectsEnv.GameOver = nullptr;
    G_EffectsEnv.MouseClicked = nullptr;
    G_EffectResources.Effect = oldEffect;
    G_Mouse.Bt1Hit = G_Mouse.Bt2Hit = 0;
    TVisuals::ClearVisuals();
    G_ShakeX = G_ShakeY = 0;
    StageFixture::TearDown();
  }

  // Three reds on the floor under a one-hit ledge (obstacle `id`).
  TLevelFilesDesc LedgeLevel(int num, int id, int parazite = 0) {
    // The ledge has hp 1, so one hit breaks it and the test needs no damage frames.
    TLevelFilesDesc l = FixtureLevel(num, {Block(1, 250), Block(1, 305), Block(1, 360)});
    TStaticDesc ledge{290, 525, 320, 525, 0.5, 2};
    ledge.obstacle = id;
    ledge.hp = 1;
    ledge.parazite = parazite;
    l.world.statics.push_back(ledge);
    return l;
  }
  bool StartLedge(int num, int id, int parazite = 0) {
    // The level number is set before loading because the debris effect depends on it.
    TLevel::SetLevel(num);
    return LoadFixture(LedgeLevel(num, id, parazite));
  }
  std::vector<std::string> Debris() const {
    std::vector<std::string> d;
    for (auto& a : asked)
      if (a.rfind("EFFECT_BRICK", 0) == 0) d.push_back(a);
    return d;
  }
  int StageDebrisEmitters() const {
    int n = 0;
    for (auto it = G_StageEmitters.begin(); it.Valid(); it.Next())
      if (it->Config && names.count(it->Config.get()) && names.at(it->Config.get()).rfind("EFFECT_BRICK", 0) == 0)
        ++n;
    return n;
  }
  std::shared_ptr<TScreenShake> RunningShake() const {
    for (auto it = G_VisualsList.begin(); it.Valid(); it.Next())
      if (auto s = std::dynamic_pointer_cast<TScreenShake>(it.Value()); s && !s->Death) return s;
    return nullptr;
  }
};

TEST_F(ObstacleHooksTest, ClearedCluster_BreaksTheLedgeWithDebrisAndShake) {
  ASSERT_TRUE(StartLedge(5, 1));
  ASSERT_EQ(TObstacle::Count(), 1);
  const size_t staticsBefore = G_World->Physics->Statics.Count();
  // Clearing the three reds within 60 frames hits the ledge above them.
  Frames(60);
  ASSERT_EQ(G_Blocks.Count(), 0u);
  EXPECT_EQ(TObstacle::Count(), 0);
  EXPECT_EQ(G_World->Physics->Statics.Count(), staticsBefore - 1) << "the ledge leaves the world";
  // One crossing piece of debris from the hit, then the midpoint and both ends.
  const auto debris = Debris();
  EXPECT_GE(debris.size(), 4u);
  EXPECT_TRUE(std::all_of(debris.begin(), debris.end(), [](auto& e) { return e == "EFFECT_BRICK2"; }));
  EXPECT_GE(StageDebrisEmitters(), 4) << "debris lives in the stage's emitters";
  auto shake = RunningShake();
  ASSERT_TRUE(shake);
  EXPECT_EQ(shake->Ammount, 4);
  EXPECT_FLOAT_EQ(shake->attenuation_coef, 0.5f);
  TVisuals::UpdateVisuals(1);
  // A single visuals update with amount 4 already moves both shake offsets off zero.
  EXPECT_NE(G_ShakeX, 0.0f);
  EXPECT_NE(G_ShakeY, 0.0f);
}

TEST_F(ObstacleHooksTest, DebrisFollowsTheLevelBeingPlayed) {
  struct Case {
    int level, id, parazite;
    const char* effect;
  };
  // Debris depends on level, obstacle id and parazite together. Id 6 gives BRICK1 on level 60 but
  // BRICK2 on level 21, and parazite 1 turns it into BRICK3.
  const Case cases[] = {
      {60, 6, 0, "EFFECT_BRICK1"}, {60, 5, 0, "EFFECT_BRICK2"}, {66, 2, 0, "EFFECT_BRICK1"},
      {21, 6, 0, "EFFECT_BRICK2"}, {60, 6, 1, "EFFECT_BRICK3"},
  };
  for (const Case& c : cases) {
    // The trace number packs a case, for example 6061 for level 60, id 6, parazite 1.
    SCOPED_TRACE(c.level * 100 + c.id * 10 + c.parazite);
    // Each case loads a fresh stage, so game state and the recorded ids start empty.
    ResetGameState();
    G_Game->Paused = 0;
    asked.clear();
    ASSERT_TRUE(StartLedge(c.level, c.id, c.parazite));
    TObstacle::Hit(305, 540, 40, 1);
    EXPECT_EQ(TObstacle::Count(), 0);
    const auto debris = Debris();
    ASSERT_FALSE(debris.empty());
    EXPECT_TRUE(std::all_of(debris.begin(), debris.end(), [&](auto& e) { return e == c.effect; }));
  }
}

TEST_F(ObstacleHooksTest, FloorHookReadsTheMovingFloorsFirstLine) {
  float y = -1;
  ASSERT_TRUE(StartLedge(5, 1));
  // Without a moving floor the hook returns false.
  EXPECT_FALSE(G_ObstacleFloorHook(y)) << "no moving floor on this stage";

  TLevelFilesDesc l = LedgeLevel(7, 1);
  // The line slopes from 580 to 584. The hook reports 584, the larger y of its ends.
  TStaticDesc tilted{150, 580, 650, 584, 0.6, 4};
  l.world.statics.push_back(tilted);
  l.has_floor = true;
  l.floor.dy = -0.5;
  l.floor.elements.push_back(tilted);
  TLevel::SetLevel(7);
  ASSERT_TRUE(LoadFixture(l));
  ASSERT_TRUE(G_World->MovingFloor);
  ASSERT_TRUE(G_ObstacleFloorHook(y));
  EXPECT_FLOAT_EQ(y, 584);
  G_World->MovingFloor->Move(0, -10);
  ASSERT_TRUE(G_ObstacleFloorHook(y));
  EXPECT_FLOAT_EQ(y, 574) << "the height follows the floor as it rises";
}

TEST_F(ObstacleHooksTest, SessionEndSilencesTheAlarmAndClicksReachBanners) {
  // EffectsGameOver follows G_Game->Over.
  EXPECT_FALSE(EffectsGameOver());
  G_Game->Over = 1;
  EXPECT_TRUE(EffectsGameOver());
  auto alarm = TAlarm::Create(1, 0.1f);
  alarm->Pause(0);
  alarm->Update(1);
  EXPECT_EQ(alarm->off, 1) << "the alarm stops once the session is over";

  ASSERT_TRUE(G_EffectsEnv.MouseClicked);
  // Either button's hit makes the click check true; with neither it is false.
  EXPECT_FALSE(G_EffectsEnv.MouseClicked());
  G_Mouse.Bt1Hit = 1;
  EXPECT_TRUE(G_EffectsEnv.MouseClicked());
  G_Mouse.Bt1Hit = 0;
  G_Mouse.Bt2Hit = 1;
  EXPECT_TRUE(G_EffectsEnv.MouseClicked());
}

}  // namespace
}  // namespace velmora::test
