// The visuals list, the fade and the impulse.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/visuals.h"
#include "platform/services.h"

namespace velmora {
namespace {

class VisualsTest : public ::testing::Test {
 protected:
  // The clock reads `now`, which stays 0 unless a test changes it.
  void SetUp() override {
    ResetEffects();
    G_EffectsEnv = {};
    SetServices({.Now = [this] { return now; }});
  }
  void TearDown() override {
    ResetEffects();
    G_EffectsEnv = {};
    ResetServices();
  }
  int now = 0;
};

// A visual that counts its calls and dies after a given number of updates.
struct Probe : TVisuals {
  // `life` is the number of updates before Death is set, so Probe(1) dies at its first update.
  int updates = 0, draws = 0, life;
  explicit Probe(int l) : life(l) {}
  void Update(float) override {
    if (++updates >= life) Death = 1;
  }
  void Draw() override { ++draws; }
};

TEST_F(VisualsTest, ImpulseFollowsDampedCosineAndDiesPastPi) {
  // For example, n = 3 gives t = 1.0, and 2 × e^(−0.5) × cos(π) = −1.213.
  auto imp = TImpulse::CreateImpulse(2.0f, 0.5f, 0.5f, 1);
  ASSERT_EQ(G_VisualsList.Count(), 1u);
  // Update n outputs the value at t = 0.5 * (n - 1); t passes pi at the 7th update.
  for (int n = 1; n <= 7; ++n) {
    TVisuals::UpdateVisuals(1.0f);
    double t = 0.5 * (n - 1);
    EXPECT_NEAR(imp->impulse_strength, 2.0 * std::exp(-0.5 * t) * std::cos(M_PI * t), 1e-5) << n;
    EXPECT_EQ(imp->Death, n == 7 ? 1 : 0) << n;
  }
  EXPECT_TRUE(G_VisualsList.Empty());
}

TEST_F(VisualsTest, ImpulseScalesWithDtAndHeldImpulseNeverMoves) {
  // Update n works from t = (n − 1) × step scaled by dt. One update at dt 2.5 with step 0.12
  // leaves impulse_t at 0.3.
  auto a = TImpulse::CreateImpulse(1.0f, 1.0f, 0.12f, 1);
  // With a last argument of 0 the impulse is not started: its t and strength stay 0 and it never
  // dies. Once `started` is set, the next update gives the full 1.5, the value at t = 0.
  auto held = TImpulse::CreateImpulse(1.5f, 0.8f, 0.12f, 0);
  TVisuals::UpdateVisuals(2.5f);
  EXPECT_NEAR(a->impulse_t, 0.3f, 1e-6);
  for (int i = 0; i < 1000; ++i) TVisuals::UpdateVisuals(1.0f);
  EXPECT_EQ(held->impulse_t, 0.0f);
  EXPECT_EQ(held->impulse_strength, 0.0f);
  EXPECT_EQ(held->Death, 0);
  EXPECT_TRUE(G_VisualsList.Contains(TVisualsRef(held)));
  EXPECT_FALSE(G_VisualsList.Contains(TVisualsRef(a)));
  held->started = 1;  // the owner starts it later
  TVisuals::UpdateVisuals(1.0f);
  EXPECT_FLOAT_EQ(held->impulse_strength, 1.5f);
}

TEST_F(VisualsTest, FadeRampsAndClampsBothWays) {
  struct Case {
    float alpha, speed, max, dt;
    int steps;
    float expect;
  } cases[] = {
      {0.0f, 0.08f, 0.7f, 1.0f, 5, 0.4f},   // rising
      {0.0f, 0.08f, 0.7f, 1.0f, 20, 0.7f},  // stops at max_alpha
      {1.0f, -0.04f, 1.0f, 2.0f, 5, 0.6f},  // falling, dt scales
      {0.3f, -0.1f, 1.0f, 1.0f, 10, 0.0f},  // never below 0
  };
  for (const auto& c : cases) {
    auto f = TFade::Create(c.alpha, c.speed, c.max);
    for (int i = 0; i < c.steps; ++i) f->Update(c.dt);
    EXPECT_NEAR(f->alpha, c.expect, 1e-5);
    EXPECT_EQ(f->Over, 1);
    EXPECT_EQ(f->set, 1);
    EXPECT_EQ(f->Death, 0);  // a fade never ends by itself
  }
}

TEST_F(VisualsTest, FadeTakesVeilSizeAtInit) {
  // The width comes from the VirtualWidth hook; the height of 600 does not come from any hook.
  G_EffectsEnv.VirtualWidth = [] { return 1066; };
  auto f = TFade::Create(0, 0, 1);
  EXPECT_EQ(f->width, 1066);
  EXPECT_EQ(f->height, 600);
}

TEST_F(VisualsTest, FadeSetPausedSavesOnceAndRestores) {
  auto f = TFade::Create(0.25f, 0.01f, 0.9f);
  // The first SetPaused(1) saves alpha, speed and max_alpha, and the fade is then reused with
  // other values. A second SetPaused(1) keeps the first saved copy, so SetPaused(0) restores 0.25,
  // 0.01 and 0.9.
  f->SetPaused(1);
  f->Init(0.0f, 0.08f, 0.7f);  // borrowed for the pause overlay
  f->Update(1);
  f->SetPaused(1);  // a second pause must not overwrite the saved values
  f->Update(1);
  f->SetPaused(0);
  EXPECT_FLOAT_EQ(f->alpha, 0.25f);
  EXPECT_FLOAT_EQ(f->speed, 0.01f);
  EXPECT_FLOAT_EQ(f->max_alpha, 0.9f);
  EXPECT_EQ(f->paused, 0);
  // With nothing saved, a second SetPaused(0) leaves the values alone.
  f->SetPaused(0);  // again: nothing
  EXPECT_FLOAT_EQ(f->alpha, 0.25f);
}

TEST_F(VisualsTest, PausedFadeHoldsStill) {
  auto f = TFade::Create(0.5f, 0.1f, 1.0f);
  // `pause`, a field separate from `paused`, makes Update leave alpha where it is.
  f->pause = 1;
  f->Update(3);
  EXPECT_FLOAT_EQ(f->alpha, 0.5f);
}

TEST_F(VisualsTest, ListLifecycleRemovalDuringWalkAndLayers) {
  auto a = std::make_shared<Probe>(1);  // dies at its first update
  auto b = std::make_shared<Probe>(3);
  auto c = std::make_shared<Probe>(100);
  auto under = std::make_shared<Probe>(100);
  under->Under = 1;
  auto over = std::make_shared<Probe>(100);
  over->Over = 1;
  auto both = std::make_shared<Probe>(100);
  both->Under = both->Over = 1;
  auto hidden = std::make_shared<Probe>(100);
  hidden->Drawable = 0;
  hidden->Over = 1;
  for (auto& v : {a, b, c, under, over, both, hidden}) AddVisual(v);
  // A null member is ignored, so the count stays at 7.
  AddVisual(nullptr);
  EXPECT_EQ(G_VisualsList.Count(), 7u);

  // `a` sets Death during this pass and is gone after it, while every other member, hidden ones
  // included, is updated once.
  TVisuals::UpdateVisuals(1);
  EXPECT_EQ(G_VisualsList.Count(), 6u);  // a is gone, everyone else updated once
  EXPECT_EQ(b->updates, 1);
  EXPECT_EQ(hidden->updates, 1);
  TVisuals::UpdateVisuals(1);
  TVisuals::UpdateVisuals(1);
  EXPECT_FALSE(G_VisualsList.Contains(TVisualsRef(b)));
  EXPECT_EQ(c->updates, 3);

  // DrawVisuals draws members with neither flag; the Under pass and the Over pass draw members
  // with only that flag. Members with both flags, or with Drawable 0, are drawn by none of the
  // three.
  TVisuals::DrawVisuals();
  TVisuals::DrawVisuals_Under();
  TVisuals::DrawVisuals_Over();
  EXPECT_EQ(c->draws, 1);
  EXPECT_EQ(under->draws, 1);
  EXPECT_EQ(over->draws, 1);
  EXPECT_EQ(both->draws, 0);
  EXPECT_EQ(hidden->draws, 0);
}

TEST_F(VisualsTest, VisualCreatedDuringUpdateIsUpdatedInTheSamePass) {
  struct Spawner : TVisuals {
    std::shared_ptr<Probe> child;
    void Update(float) override {
      if (!child) {
        child = std::make_shared<Probe>(100);
        // The child is added to the list while the walk is running.
        AddVisual(child);
      }
    }
    void Draw() override {}
  };
  auto s = std::make_shared<Spawner>();
  AddVisual(s);
  TVisuals::UpdateVisuals(1);
  ASSERT_TRUE(s->child);
  // The child was updated in the same pass that added it, so members added during a walk are
  // reached by it.
  EXPECT_EQ(s->child->updates, 1);
}

TEST_F(VisualsTest, ClearVisualsKeepsOnlyConstant) {
  auto fade = TFade::Create(0, 0, 1);
  fade->Constant = 1;
  TImpulse::CreateImpulse(1, 1, 1, 1);
  AddVisual(std::make_shared<Probe>(5));
  // Only the member marked Constant survives ClearVisuals; ResetEffects removes it too.
  TVisuals::ClearVisuals();
  ASSERT_EQ(G_VisualsList.Count(), 1u);
  EXPECT_EQ(G_VisualsList.First(), TVisualsRef(fade));
  ResetEffects();
  EXPECT_TRUE(G_VisualsList.Empty());
}

}  // namespace
}  // namespace velmora
