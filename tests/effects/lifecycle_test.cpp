// Life cycle of every visual member: born into the list, advanced by dt,
// dead and dropped (by itself, or by its owner for the ones that live on).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>

#include "effects/banners.h"
#include "effects/blink.h"
#include "effects/block_smoke.h"
#include "effects/box_explode.h"
#include "effects/building_progress.h"
#include "effects/camp_fire.h"
#include "effects/cloud.h"
#include "effects/count.h"
#include "effects/creature.h"
#include "effects/fade2.h"
#include "effects/fish.h"
#include "effects/fx_random.h"
#include "effects/geysir.h"
#include "effects/message_label.h"
#include "effects/resizer.h"
#include "effects/ring.h"
#include "effects/scroll.h"
#include "effects/stone.h"
#include "platform/services.h"

namespace velmora {
namespace {

// Stub block at (100, 200) with a settable scale `s`, so resizers, pulsers and rings can be
// watched through `s`. Its text is a title line, a newline, then a description; the scroll test
// expects "Mill" as the title.
struct Target : TVisualTarget {
  float x = 100, y = 200, s = 1;
  float TargetX() const override { return x; }
  float TargetY() const override { return y; }
  float TargetScale() const override { return s; }
  void SetTargetScale(float v) override { s = v; }
  std::string TargetText() const override { return "Mill\nGrinds the grain of the village into flour."; }
};

class LifecycleTest : public ::testing::Test {
 protected:
  // Each test starts with an empty list and a fresh environment, and the clock reads the fixture's
  // `now`, so time moves only when a test adds to `now`. A small effect loaded from inline XML is
  // returned for every resource id, so members that spawn emitters always get a loaded effect.
  void SetUp() override {
    ResetEffects();
    G_EffectsEnv = {};
    SetServices({.Now = [this] { return now; }});
    G_EffectResources = {};
    const char* xml = R"(<e><GenSpeed value="50"/><LifeTime min="200" max="200"/></e>)";
    fx = TEffect::LoadBytes(xml, std::strlen(xml));
    G_EffectResources.Effect = [this](const std::string&) { return fx; };
  }
  // Static hooks and globals are cleared so that nothing set by one test reaches the next.
  void TearDown() override {
    SetEffectsRandomSource(nullptr);
    ResetEffects();
    G_EffectsEnv = {};
    ResetServices();
    G_EffectResources = {};
  }
  // Frames of `ms` and dt until v leaves the list; -1 when it outlives `limit`.
  int FramesToDeath(const TVisualsRef& v, float dt, int ms, int limit) {
    // `n` starts at 1, so a member gone after its first update returns 1. The three draw passes
    // run every frame while the member lives, and membership is tested only after them.
    for (int n = 1; n <= limit; ++n) {
      now += ms;
      TVisuals::UpdateVisuals(dt);
      TVisuals::DrawVisuals();
      TVisuals::DrawVisuals_Under();
      TVisuals::DrawVisuals_Over();
      if (!G_VisualsList.Contains(v)) return n;
    }
    return -1;
  }
  // Starting clock; every frame of FramesToDeath adds `ms` to it.
  int now = 1000;
  TEffectRef fx;
};

// Each case builds one member in an emptied list. The test expects it to leave after between `lo`
// and `hi` frames of 16 ms, with Death set to 1.
TEST_F(LifecycleTest, SelfEndingMembers) {
  auto block = std::make_shared<Target>();
  struct Case {
    const char* name;
    std::function<TVisualsRef()> make;
    // Passed to every update. Box explode takes 40–41 frames at dt 1 and 20–21 at dt 2, which
    // shows that its progress scales with dt.
    float dt;
    int lo, hi;  // frames (of 16 ms) until it is gone
  } cases[] = {
      {"box explode", [] { return TBoxExplode::Create(10, 10); }, 1, 40, 41},
      {"box explode, dt 2", [] { return TBoxExplode::Create(10, 10); }, 2, 20, 21},
      {"creature", [] { return TCreature::Create(nullptr, 100, 500); }, 1, 20, 200},
      {"static ring", [] { return TStaticRing::Create(5, 5, 0.01f, 0.01f); }, 1, 100, 101},
      {"ring on a block", [&] { return TRing::Create(block, 0.02f, 0.05f); }, 1, 20, 21},
      {"resizer", [&] { return TResizer::Create(block, 0.004f, 0.2f); }, 1, 50, 51},
      {"stone", [] { return TStone::Create(nullptr, 0, 0, 300, 0, 6, 100000); }, 1, 50, 120},
      {"fish", [] { return TFish::Create(60, 500, 1); }, 1, 40, 120},
      {"label", [] { return TAdvancedMessageLabel::CreateLabel2("+10", 5, 5, nullptr, nullptr, 0.4f, 0.9f, 0.008f); },
       1, 100, 200},
      {"time freeze", [] { return TTimeFreeze::Create(1000); }, 1, 70, 90},
      {"show brownie", [] { return TShowBrownie::Create(); }, 1, 57, 57},
      {"building progress",
       [] {
         // The state is set to 100 before the first frame; from there the bar is expected to leave
         // after 417 or 418 frames.
         auto p = TBuildingProgress::Create(0, 0);
         p->SetState(100);
         return p;
       },
       1, 417, 418},
      {"cloud", [] { return TCloud::Create(1100, 50, 1, 1); }, 1, 200, 500},
      {"quake (story steps forced)",
       [] {
         // StoryHook is static and is called with the effect and a step number. Here it forces
         // `state` at steps 4, 8 and 9, so the quake reaches its end within 500 to 900 frames.
         auto q = TQuakeEffect::Create();
         TQuakeEffect::StoryHook = [](TQuakeEffect& e, int step) {
           if (step == 4) e.state = 5;    // conversation 2024 closed at once
           if (step == 8) e.state = 9;    // the invasion is over
           if (step == 9) e.state = 11;   // conversation 2027 closed
         };
         return q;
       },
       1, 500, 900},
  };
  for (auto& c : cases) {
    // The list is emptied and the shared block is set back to scale 1 before every case, because
    // the ring and resizer cases change it.
    ResetEffects();
    block->s = 1;
    auto v = c.make();
    // make() is expected to put the member into the list by itself.
    ASSERT_TRUE(G_VisualsList.Contains(v)) << c.name;
    // The 5000-frame limit stops a member that never ends. It would return -1 and then fail
    // EXPECT_GE.
    int n = FramesToDeath(v, c.dt, 16, 5000);
    EXPECT_GE(n, c.lo) << c.name;
    EXPECT_LE(n, c.hi) << c.name;
    EXPECT_EQ(v->Death, 1) << c.name;
  }
  // The hook is static, so it would otherwise stay set for later tests.
  TQuakeEffect::StoryHook = nullptr;
  EXPECT_NEAR(block->s, 1.0f, 1e-6);  // the resizer ran on an earlier reset block
}

// A resizer with step 0.004 and amount 0.2 leaves the scale at 1 - 0.2 = 0.8. That takes 0.2 /
// 0.004 = 50 steps at dt 1, which matches the 50–51 frames expected above.
TEST_F(LifecycleTest, ResizerShrinksItsBlockAndStopsWithIt) {
  auto block = std::make_shared<Target>();
  auto r = TResizer::Create(block, 0.004f, 0.2f);
  FramesToDeath(r, 1, 16, 1000);
  EXPECT_NEAR(block->s, 0.8f, 1e-5);
  // A pulser on the same block changes its scale while it runs. Stop is expected to put back the
  // scale it found (0.8) at once, with no further update.
  auto pulse = TPulser::Create(block, 0.02f, 0.1f);
  for (int i = 0; i < 13; ++i) TVisuals::UpdateVisuals(1);
  EXPECT_NE(block->s, 0.8f);
  pulse->Stop();
  EXPECT_NEAR(block->s, 0.8f, 1e-6);
  auto gone = std::make_shared<Target>();
  // Only `gone` owned this block, so resetting it destroys the block unless the resizer keeps it
  // alive. The resizer is expected to leave in its first frame.
  auto r2 = TResizer::Create(gone, 0.004f, 0.2f);
  gone.reset();
  EXPECT_EQ(FramesToDeath(r2, 1, 16, 5), 1);  // its block went away
}

TEST_F(LifecycleTest, BlinkerCountsDownAndDrivesTheBar) {
  // Ten fades of 40 frames and nine holds of 130 ms: about 8 seconds.
  auto b = TBlinker::Create("house", 100, 100, 1, 10, 0.02f);
  // A "house" blinker gets a Progress bar; the "road2" one below gets none.
  ASSERT_TRUE(b->Progress);
  int frames = FramesToDeath(b, 1, 16, 2000);
  EXPECT_NEAR(frames * 16, 8000, 400);
  // When the blinker ends, the bar's target has reached 100.
  EXPECT_FLOAT_EQ(b->Progress->Target, 100);
  auto road = TBlinker::Create("road2", 0, 0, 1, 10, 0.02f);
  EXPECT_FALSE(road->Progress);
  // road2 starts at count 9 of max 10, one step short of the maximum.
  EXPECT_EQ(road->count, 9);
  EXPECT_EQ(road->max_count, 10);
  int roadFrames = FramesToDeath(road, 1, 16, 2000);
  EXPECT_LT(roadFrames, frames / 2);  // the second-stage road speeds up
}

// Each member must survive 300 untouched frames. Only after its `end` action runs is it expected
// to leave, within `lo` to `hi` frames.
TEST_F(LifecycleTest, MembersThatLiveUntilTheirOwnerEndsThem) {
  auto block = std::make_shared<Target>();
  // An empty emitter list handed to the village smoke.
  TList<TEmitter> village;
  struct Case {
    const char* name;
    std::function<TVisualsRef()> make;
    std::function<void(const TVisualsRef&)> end;
    int lo, hi;  // frames after the end until gone
  } cases[] = {
      {"blink", [] { return TBlink::Create(5, 5); }, [](const TVisualsRef& v) { v->Death = 1; }, 1, 1},
      {"pulser", [&] { return TPulser::Create(block, 0.01f, 0.1f); },
       [](const TVisualsRef& v) { std::static_pointer_cast<TPulser>(v)->Stop(); }, 1, 1},
      {"evil smoke", [&] { return TEvilSmoke::Create(block); },
       [](const TVisualsRef& v) { std::static_pointer_cast<TEvilSmoke>(v)->Kill(); }, 1, 20},
      {"freeze", [&] { return TFreezeEffect::Create(block); },
       [&](const TVisualsRef&) { block.reset(); }, 1, 20},
      {"village smoke", [&] { return TVillageEvilSmoke::Create(std::make_shared<Target>(), village); },
       [](const TVisualsRef&) {}, 1, 1},  // its villager is already gone
      {"geyser", [] { return TGeysir::Create(10, 10, 100, 200); }, [](const TVisualsRef& v) { v->Death = 1; }, 1, 1},
      {"count", [] { return TCount::CreateCount(0, 0, 0, 50, TBMFontRef(), 10, 1, 0, 0); },
       [](const TVisualsRef& v) { v->Death = 1; }, 1, 1},
      {"hurry", [] { return THurry::Create(); }, [](const TVisualsRef&) {}, 600, 760},  // leaves after 10 s
      {"skip banner", [] { return TSkipMove::Create(); },
       [](const TVisualsRef&) { TSkipMove::WalkRunning = [] { return false; }; }, 1, 1},
      {"scroll", [&] { return TScroll::Create(block); },
       [](const TVisualsRef& v) { std::static_pointer_cast<TScroll>(v)->Close(); }, 2, 10},
  };
  for (auto& c : cases) {
    ResetEffects();
    // A new block is made for every case, because the freeze case leaves `block` empty.
    block = std::make_shared<Target>();
    auto v = c.make();
    ASSERT_TRUE(G_VisualsList.Contains(v)) << c.name;
    // These two skip the 300-frame survival check. Hurry leaves by itself after 600–760 frames,
    // about 9.6 to 12.2 s at 16 ms a frame. The village smoke's villager is a temporary that is
    // destroyed right after Create.
    if (std::string(c.name) != "hurry" && std::string(c.name) != "village smoke") {
      EXPECT_EQ(FramesToDeath(v, 1, 16, 300), -1) << c.name << " ended by itself";
    }
    // `end` runs after the 300 quiet frames, or at once for the two skipped cases.
    c.end(v);
    int n = FramesToDeath(v, 1, 16, 2000);
    EXPECT_GE(n, c.lo) << c.name;
    EXPECT_LE(n, c.hi) << c.name;
  }
  // The WalkRunning hook set by the skip-banner case is static and is cleared here.
  TSkipMove::WalkRunning = nullptr;
}

TEST_F(LifecycleTest, CountReachesItsTargetAndWaitsWhenFlagged) {
  // A new count is expected to start with Drawable 0.
  auto c = TCount::CreateCount(60, 34, 100, 100, TBMFontRef(), 10, 1, 0, 0);
  EXPECT_EQ(c->Drawable, 0);
  c->SetTarget(1100);
  // While `flag` is 1, one update leaves the value at 100 even though the target is 1100.
  c->flag = 1;
  TVisuals::UpdateVisuals(1);
  EXPECT_EQ(c->Value(), 100);
  c->flag = 0;
  for (int i = 0; i < 5; ++i) TVisuals::UpdateVisuals(1);
  // With the flag cleared, 5 updates move the value part of the way. 100 more bring it exactly to
  // 1100, and a lower target is followed downward in the same way.
  EXPECT_GT(c->Value(), 100);
  EXPECT_LT(c->Value(), 1100);
  for (int i = 0; i < 100; ++i) TVisuals::UpdateVisuals(1);
  EXPECT_EQ(c->Value(), 1100);
  c->SetTarget(1000);
  for (int i = 0; i < 100; ++i) TVisuals::UpdateVisuals(1);
  EXPECT_EQ(c->Value(), 1000);
}

TEST_F(LifecycleTest, CloudsDriftSortAndAreDrawnOnlyByTheirScreen) {
  // Two back clouds (third argument 0) and one front cloud (third argument 1).
  auto back = TCloud::Create(0, 10, 0, 1);
  auto front = TCloud::Create(0, 10, 1, 1);
  auto back2 = TCloud::Create(0, 10, 0, 0);
  EXPECT_EQ(back->Drawable, 0);
  // After sorting, a back cloud comes first and the front cloud last.
  TCloud::SortClouds();
  ASSERT_EQ(TCloud::CountClouds(), 3);
  auto first = std::dynamic_pointer_cast<TCloud>(G_VisualsList.First());
  auto last = std::dynamic_pointer_cast<TCloud>(G_VisualsList.Last());
  EXPECT_EQ(first->front, 0);
  EXPECT_EQ(last, front);
  float x0 = front->x;
  // One update with dt 2 moves the front cloud to the right. The back cloud's shadow stays within
  // the field's shadowFrom..shadowTo range.
  TVisuals::UpdateVisuals(2);
  EXPECT_GT(front->x, x0);
  EXPECT_GE(back->shadow_y, G_CloudField.shadowFrom);
  EXPECT_LE(back->shadow_y, G_CloudField.shadowTo);
  auto tint = TColor::Create(10, 20, 30);
  // The tint is expected to reach back2 as well.
  TCloud::SetCloudsColor(tint);
  EXPECT_EQ(back2->Color, tint);
}

TEST_F(LifecycleTest, CampFireIsKeptByTheVillageAndGoesOut) {
  // The camp fire is not added to the visuals list, so the test drives Update directly and
  // advances the clock itself.
  auto f = TCampFire::Create(470, 390);
  EXPECT_FALSE(G_VisualsList.Contains(TVisualsRef(f)));
  ASSERT_TRUE(f->Body);
  for (int i = 0; i < 30; ++i) {
    now += 16;
    f->Update(1);
  }
  EXPECT_GT(f->Body->Particles.size(), 0u);
  // After state 0 and 60 frames, alpha is expected at 0 and the body emitter paused. Kill then
  // sets Death and stops the body's generation.
  f->SetState(0);
  for (int i = 0; i < 60; ++i) {
    now += 16;
    f->Update(1);
  }
  EXPECT_EQ(f->alpha, 0);
  EXPECT_EQ(f->Body->Pause, 1);
  f->Kill();
  EXPECT_EQ(f->Death, 1);
  EXPECT_EQ(f->Body->GenerationStop, 1);
}

TEST_F(LifecycleTest, ScrollUnrollsToItsTextThenRollsUp) {
  auto t = std::make_shared<Target>();
  // The target sits at y 200, so a scroll at y 100 is 100 above it.
  auto s = TCreatureScroll::Create(t, nullptr);
  EXPECT_FLOAT_EQ(s->y, 100);  // 100 above the villager
  EXPECT_EQ(s->title, "Mill");
  EXPECT_GT(s->target_length, 0);
  // State 1 means unrolling: length grows until it equals target_length, then state becomes 2. The
  // 100-update bound keeps a stuck scroll from looping forever.
  for (int i = 0; i < 100 && s->state == 1; ++i) TVisuals::UpdateVisuals(1);
  EXPECT_EQ(s->state, 2);
  EXPECT_FLOAT_EQ(s->length, s->target_length);
  s->Close();
  // After Close, the list is expected to be empty in the same update that sets Death.
  for (int i = 0; i < 100 && !s->Death; ++i) TVisuals::UpdateVisuals(1);
  EXPECT_TRUE(G_VisualsList.Empty());
}

TEST_F(LifecycleTest, Fade2RampsWithinItsBounds) {
  TFade2 f;
  // 50 updates of 0.004 give 0.2. 150 updates would give 0.6, but alpha stops at the bound 0.4.
  f.Init(0, 0.004f, 0.4f);
  for (int i = 0; i < 50; ++i) f.Update(1);
  EXPECT_NEAR(f.alpha, 0.2f, 1e-5);
  for (int i = 0; i < 100; ++i) f.Update(1);
  EXPECT_FLOAT_EQ(f.alpha, 0.4f);
  // Falling at 0.003 a step for 200 steps would go 0.6 down from 0.4, so alpha stops at 0.
  f.Init(0.4f, -0.003f, 1.0f);
  for (int i = 0; i < 200; ++i) f.Update(1);
  EXPECT_FLOAT_EQ(f.alpha, 0);
}

}  // namespace
}  // namespace velmora
