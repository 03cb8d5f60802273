// The specified visual members: screen shake, alarm, light, flying text,
// arcs and chain lights.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/alarm.h"
#include "effects/chain_lights.h"
#include "effects/electro.h"
#include "effects/flash.h"
#include "effects/flying_char.h"
#include "effects/fx_random.h"
#include "effects/light.h"
#include "effects/screen_shake.h"
#include "platform/services.h"

namespace velmora {
namespace {

class MembersTest : public ::testing::Test {
 protected:
  // The clock service reads the fixture's `now`, which only Frames or the test itself moves
  // forward.
  void SetUp() override {
    ResetEffects();
    G_EffectsEnv = {};
    SetServices({.Now = [this] { return now; }});
  }
  void TearDown() override {
    SetEffectsRandomSource(nullptr);
    ResetEffects();
    G_EffectsEnv = {};
    ResetServices();
  }
  // Moves the clock by `ms`, then runs one update with `dt`; there are no draw passes.
  void Frames(int n, float dt = 1.0f, int ms = 16) {
    for (int i = 0; i < n; ++i) {
      now += ms;
      TVisuals::UpdateVisuals(dt);
    }
  }
  int now = 1000;
};

// Stub block at the origin with a settable scale.
struct Target : TVisualTarget {
  float x = 0, y = 0, s = 1;
  float TargetX() const override { return x; }
  float TargetY() const override { return y; }
  float TargetScale() const override { return s; }
  void SetTargetScale(float v) override { s = v; }
};

TEST_F(MembersTest, ScreenShakeOffsetsFollowTheDampedCosine) {
  // With every random draw at 0.9, both offsets start at +1.
  SetEffectsRandomSource([] { return 0.9; });  // both directions +1
  auto s = TScreenShake::CreateScreenShake(10, 0.5f);
  ASSERT_EQ(s->x, 1);
  ASSERT_EQ(s->y, 1);
  for (int n = 0; n < 30; ++n) {
    double t = 0.15 * n;
    // The expected offset is 10·cos(πt)·e^(−0.5t), cut toward zero. The first update uses t = 0:
    // expected 10 there, then t goes up by 0.15 per update. At t = 0.15 (n = 1): 10 × 0.891 ×
    // 0.928 = 8.27, giving 8. The loop breaks at n = 20, where t = 3.0 and 3.0 + 0.15 passes π.
    int expect = static_cast<int>(std::cos(M_PI * t) * std::exp(-0.5 * t) * 10);
    TVisuals::UpdateVisuals(1);
    if (t + 0.15 > M_PI) {  // the update that passes pi ends it
      EXPECT_EQ(G_ShakeX, 0);
      EXPECT_EQ(s->Death, 1);
      break;
    }
    EXPECT_EQ(G_ShakeX, expect) << n;
    EXPECT_EQ(G_ShakeY, expect) << n;
  }
  EXPECT_TRUE(G_VisualsList.Empty());
}

TEST_F(MembersTest, SecondShakeEndsTheFirstAtOnce) {
  // The second shake is expected to end the first at the moment it is created and to zero the
  // offsets.
  auto a = TScreenShake::CreateScreenShake(4, 0.5f);
  TVisuals::UpdateVisuals(1);
  EXPECT_NE(G_ShakeX, 0);
  SetEffectsRandomSource([] { return 0.1; });  // both directions -1
  auto b = TScreenShake::CreateScreenShake(2, 0.5f);
  EXPECT_EQ(a->Death, 1);
  EXPECT_EQ(G_ShakeX, 0);
  TVisuals::UpdateVisuals(1);
  // -2 is the new shake's strength 2 times direction −1 at t = 0. A count of 1 shows the first
  // shake has left the list.
  EXPECT_EQ(G_ShakeX, -2);  // only the new one drives the offsets
  EXPECT_EQ(G_ShakeY, -2);
  EXPECT_EQ(G_VisualsList.Count(), 1u);
}

TEST_F(MembersTest, AlarmStateMachine) {
  // A new alarm is in the Over layer and off. Alpha stays 0 until Pause(0) is called.
  auto a = TAlarm::Create(1, 0.1f);
  EXPECT_EQ(a->Over, 1);
  EXPECT_EQ(a->off, 1);
  Frames(10);
  EXPECT_EQ(a->alpha, 0);  // off until un-paused
  a->Pause(0);
  struct Step {
    int frames, ms, state;
    float alpha;
  } steps[] = {
      {3, 16, 1, 0.3f},   // rising 0.1 a frame
      {2, 16, 2, 0.4f},   // held at 0.4
      {8, 16, 2, 0.4f},   // 128 ms: still holding
      {1, 16, 3, 0.4f},   // 130 ms reached
      {1, 16, 3, 0.3f},   // falling
      {3, 16, 3, 0.0f},
      {1, 16, 4, 0.0f},   // below 0: resting
      {9, 16, 1, 0.0f},   // 130 ms later: rising again
  };
  // Frame counts in the table add up. After each row, the test checks the state and alpha reached
  // so far.
  for (const auto& s : steps) {
    for (int i = 0; i < s.frames; ++i) {
      a->Pause(0);  // called every frame by the game: no restart
      Frames(1, 1.0f, s.ms);
    }
    EXPECT_EQ(a->state, s.state);
    EXPECT_NEAR(a->alpha, s.alpha, 1e-4);
  }
}

TEST_F(MembersTest, AlarmPausedWhileRisingFadesOutAndSwitchesOff) {
  auto a = TAlarm::Create(1, 0.1f);
  // Two rising frames give 0.2. Pause(1) switches to falling (state 3) at once, and the
  // 0.1-a-frame fall goes on.
  a->Pause(0);
  Frames(2);
  EXPECT_NEAR(a->alpha, 0.2f, 1e-5);
  a->Pause(1);
  EXPECT_EQ(a->state, 3);
  Frames(1);
  EXPECT_NEAR(a->alpha, 0.1f, 1e-5);
  // When alpha reaches 0 the alarm is off again, with state back at 1.
  Frames(2);
  EXPECT_EQ(a->off, 1);
  EXPECT_EQ(a->state, 1);
  EXPECT_EQ(a->alpha, 0);
  a->Pause(1);  // already off: stays off
  EXPECT_EQ(a->off, 1);
  // A game over switches it off too.
  bool over = false;
  // Once GameOver returns true, the next update switches the alarm off even though Pause(0) was
  // called.
  G_EffectsEnv.GameOver = [&] { return over; };
  a->Pause(0);
  Frames(1);
  over = true;
  Frames(1);
  EXPECT_EQ(a->off, 1);
  // Remove takes it out of the list at once, with no update needed.
  a->Remove();
  EXPECT_TRUE(G_VisualsList.Empty());
}

TEST_F(MembersTest, LightPulsesBetweenTwoThirdsAndFullScale) {
  auto l = TLight::Create();
  // Init2 with a last argument of 1 is expected to make the light stationary. Over 400 updates its
  // scale sweeps between 2.0 and 3.0, two thirds and all of the given 3.0.
  l->Init2(10, 20, nullptr, 3.0f, 1);
  EXPECT_EQ(l->Stationary, 1);
  float lo = 10, hi = 0;
  for (int i = 0; i < 400; ++i) {
    l->Update(1);
    lo = std::min(lo, l->CurrentScale);
    hi = std::max(hi, l->CurrentScale);
  }
  EXPECT_NEAR(lo, 2.0f, 0.011f);
  EXPECT_NEAR(hi, 3.0f, 0.011f);
  auto still = TLight::Create();
  // With a last argument of 0 the scale stays at 5 even for an update with dt 10.
  still->Init2(0, 0, nullptr, 5.0f, 0);
  still->Update(10);
  EXPECT_EQ(still->CurrentScale, 5.0f);
  auto block = std::make_shared<Target>();
  block->x = 40;
  auto follow = TLight::Create();
  // Init takes its x from the block. Remove is expected to drop the color and the block reference.
  follow->Init(block, TColor::Create(1, 2, 3));
  EXPECT_EQ(follow->x, 40);
  follow->Remove();
  EXPECT_FALSE(follow->Color);
  EXPECT_TRUE(follow->Block.expired());
}

TEST_F(MembersTest, FlyingTextMakesOneCharacterEachThatRisesHangsAndDies) {
  SetEffectsRandomSource([] { return 0.0; });  // jitter -2 px, time -300 / -100 ms
  std::string played;
  // This replaces the fixture's services but keeps Now on `now`, and it records the id of the last
  // sound played.
  SetServices({.Now = [this] { return now; }, .PlaySound = [&](const std::string& id, float, int) { played = id; }});
  TFlyingChar::CreateFlyingText("GO!", 100, 200, 1000, 1.0f, nullptr, 0, 0, 1);
  EXPECT_EQ(played, "SOUND_FLYING_TEXT");
  // One member per character: "GO!" gives 3. The first, "G", is at (100 − 2, 200 − 2) with time
  // 1000 − 300.
  ASSERT_EQ(G_VisualsList.Count(), 3u);
  auto first = std::dynamic_pointer_cast<TFlyingChar>(G_VisualsList.First());
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Char, "G");
  EXPECT_EQ(first->x, 98);
  EXPECT_EQ(first->y, 198);
  EXPECT_EQ(first->time, 700);
  TFlyingChar::CreateFlyingText("A", 0, 0, 1000, 1.0f, nullptr, 1, 0, 0);
  EXPECT_EQ(std::dynamic_pointer_cast<TFlyingChar>(G_VisualsList.Last())->time, 900);
  // After 10 frames (160 ms) the first character has reached state 1.
  Frames(10);
  EXPECT_EQ(first->state, 1);
  Frames(60);  // about 960 ms: past the hang time
  EXPECT_EQ(first->state, 2);
  // 200 more frames are expected to remove every character and anything they spawned.
  Frames(200);
  EXPECT_TRUE(G_VisualsList.Empty());  // characters and their bounces are gone
}

TEST_F(MembersTest, RemoveAllFlyingCharsDuringAWalk) {
  TFlyingChar::CreateFlyingText("ABC", 0, 0, 1000, 1, nullptr, 0, 0, 0);
  // An impulse that is not a flying character, kept to show that RemoveAll leaves other members in
  // place.
  auto keep = TImpulse::CreateImpulse(1, 1, 0.01f, 1);
  TFlyingChar::RemoveAll();
  ASSERT_EQ(G_VisualsList.Count(), 1u);
  EXPECT_EQ(G_VisualsList.First(), TVisualsRef(keep));
}

TEST_F(MembersTest, FlashFadesAndDies) {
  struct Case {
    float speed;
    int fading;
    int frames;  // updates until it dies
  } cases[] = {{12, 0, 9}, {2, 1, 75}, {1, 0, 100}};
  for (const auto& c : cases) {
    ResetEffects();
    auto f = TFlash::CreateFlash(5, 5, 2, 0.3f, nullptr, c.speed, c.fading);
    int n = 0;
    // The 1000-update bound stops a flash that never dies.
    while (!G_VisualsList.Empty() && n < 1000) {
      Frames(1);
      ++n;
    }
    EXPECT_NEAR(n, c.frames, 1) << c.speed;
  }
}

TEST_F(MembersTest, BlockArcFollowsBothBlocksAndEndsWithEither) {
  auto a = std::make_shared<Target>(), b = std::make_shared<Target>();
  a->x = 0;
  b->x = 120;
  b->y = 60;
  // Creating the arc registers one entry in TElectro::List.
  auto arc = TBlockElectro::Create(a, b, 0);
  ASSERT_EQ(TElectro::List().size(), 1u);
  b->x = 200;
  // After b moves, the arc's vertices run from a's x to b's new position (200, 60).
  Frames(3, 1, 50);
  const auto& v = arc->Electro->Vertices;
  ASSERT_GE(v.size(), 3u);
  EXPECT_FLOAT_EQ(v.front().x, 0);
  EXPECT_FLOAT_EQ(v.back().x, 200);
  EXPECT_FLOAT_EQ(v.back().y, 60);
  // When either block is destroyed, the next update is expected to remove both the arc and its
  // TElectro entry.
  b.reset();
  Frames(1);
  EXPECT_TRUE(G_VisualsList.Empty());
  EXPECT_TRUE(TElectro::List().empty());
}

TEST_F(MembersTest, ChainLightRunsAlongTheChainAndStops) {
  // Ten lights from (715, 17) to (715, 200); the last one sits at the end point. A count of 0
  // creates nothing and returns null.
  auto first = TChainLights::CreateChain(715, 17, 715, 200, 10, 5);
  ASSERT_TRUE(first);
  ASSERT_EQ(TChainLights::List().size(), 10u);
  EXPECT_EQ(TChainLights::List().back()->y, 200);
  EXPECT_FALSE(TChainLights::CreateChain(0, 0, 1, 1, 0, 5));
  // Returns the ID of the single lit light, -1 when none is lit, and -1 − count when several are
  // lit.
  auto lit = [] {
    int id = -1, count = 0;
    for (auto& l : TChainLights::List())
      if (l->ON) {
        id = l->ID;
        ++count;
      }
    return count == 1 ? id : -1 - count;  // -1: none lit
  };
  // Every update 50 ms after the last lights the next light, wrapping after 10. Step 12, for
  // example, expects ID 2.
  for (int step = 0; step < 25; ++step) {
    TVisuals::UpdateVisuals(1);
    EXPECT_EQ(lit(), step % 10) << step;
    now += 50;
  }
  // Stop turns every light off at the next update. Go starts again from ID 0.
  TChainLights::Stop();
  TVisuals::UpdateVisuals(1);
  EXPECT_EQ(lit(), -1);
  TChainLights::Go();
  TVisuals::UpdateVisuals(1);
  EXPECT_EQ(lit(), 0);
  // ClearVisuals is expected to empty the chain's own list too.
  TVisuals::ClearVisuals();
  EXPECT_TRUE(TChainLights::List().empty());
}

}  // namespace
}  // namespace velmora
