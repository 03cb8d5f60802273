// The water of a water stage: the wave step, a long frame, splashes and
// buoyancy on a fixture level.
#include <gtest/gtest.h>

#include <cmath>

#include "game/water.h"
#include "session_fixture.h"

namespace velmora::test {
namespace {

bool AllFinite(const TWater& w) {
  for (const auto* v : {&w.cH, &w.H0, &w.H, &w.H1})
    for (const auto& p : *v)
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  return true;
}

TEST(Water, ColumnsAndAStepOfTheWave) {
  auto cols = TWater::WaterArray(156, 29, 16);
  ASSERT_EQ(cols.size(), 17u);
  EXPECT_EQ(cols.front().x, 156);
  EXPECT_EQ(cols.back().x, 620);
  for (const auto& c : cols) EXPECT_TRUE(c.y >= -2 && c.y <= 2);
  EXPECT_EQ(TWater::Create(std::vector<TVector>(2), 400), nullptr);

  std::vector<TVector> flat;
  for (int i = 0; i < 5; ++i) flat.emplace_back(float(100 + 10 * i), 0.0f);
  auto w = TWater::Create(flat, 400);
  ASSERT_TRUE(w);
  w->WaveGen = 0;
  w->FishGenTime = 1 << 30;
  w->Set(2, -7);  // a disturbance of the middle column
  for (int i = 0; i < 9; ++i) w->Update(1);
  // One step ran: the neighbours answer the dip, the edges never move.
  EXPECT_FLOAT_EQ(w->H[1].y, (0 / 1.9f - 0) * 0.95f);
  EXPECT_FLOAT_EQ(w->H[2].y, (0 / 1.9f + 7) * 0.95f);
  EXPECT_EQ(w->H[0].y, 0);
  EXPECT_EQ(w->H[4].y, 0);
  EXPECT_EQ(w->steps, 10);
}

TEST(Water, ALongFrameGivesNoNaN) {
  auto w = TWater::Create(TWater::WaterArray(156, 29, 16), 420);
  ASSERT_TRUE(w);
  for (int i = 0; i < 20; ++i) w->Update(1);
  w->Update(12);  // a hitch of a fifth of a second
  EXPECT_GE(w->steps, 1);
  for (int i = 0; i < 200; ++i) w->Update(i % 7 == 0 ? 12.0f : 1.0f);
  EXPECT_TRUE(AllFinite(*w));
  for (int i = 0; i < w->Columns(); ++i) EXPECT_LE(std::fabs(w->SurfaceY(i) - 420), 60.0f);
  w->Draw();  // no pictures loaded: drawn plain, no crash
}

using WaterStage = SessionFixture;

TEST_F(WaterStage, BlockSplashesOnceAndFloatsNearTheSurface) {
  TLevelFilesDesc l = FixtureLevel(1, {});
  l.description.params.water = 1;
  l.description.params.waterlevel = 420;
  ASSERT_TRUE(LoadFixture(l));
  ASSERT_TRUE(G_World->Water);
  TWater& w = *G_World->Water;
  w.WaveGen = 0;
  auto b = Drop(1, 400, 300);
  int splashes = 0, lowest = 0;
  float deepest = 0;
  for (int i = 0; i < 900; ++i) {
    int before = 0;
    for (auto p = b->Group->frstp; p; p = p->nxt) before += p->WaterDrop;
    Frame();
    int after = 0;
    for (auto p = b->Group->frstp; p; p = p->nxt) after += p->WaterDrop;
    splashes += after - before;
    deepest = std::max(deepest, b->RenderY);
    if (i > 600) lowest = std::max(lowest, int(b->RenderY));
  }
  // Every particle marked once, never unmarked: the splash comes once.
  int particles = 0;
  for (auto p = b->Group->frstp; p; p = p->nxt) ++particles;
  EXPECT_EQ(splashes, particles);
  // The surface answered the splash.
  bool moved = false;
  for (int i = 1; i + 1 < w.Columns(); ++i) moved |= std::fabs(w.H[size_t(i)].y) > 0.5f || std::fabs(w.H0[size_t(i)].y) > 0.5f;
  EXPECT_TRUE(moved);
  // Afloat: held under the surface, well clear of where it would rest on
  // the floor without water.
  EXPECT_LT(lowest, kRestY - 40) << "deepest " << deepest;
  EXPECT_GT(lowest, 420);
  EXPECT_TRUE(AllFinite(w));
}

TEST_F(WaterStage, BuoyancyByDepth) {
  TLevelFilesDesc l = FixtureLevel(1, {});
  l.description.params.water = 1;
  l.description.params.waterlevel = 200;
  ASSERT_TRUE(LoadFixture(l));
  TWater& w = *G_World->Water;
  for (auto& c : w.cH) c = TVector(0, 0);
  auto b = Drop(1, 400, 100);
  auto p = b->Group->frstp;
  ASSERT_TRUE(p);
  p->WaterDrop = 1;  // no splash in the way
  struct Case {
    float depth;
    float lift;
  } cases[] = {{0, -0.027f * p->radius}, {360, -0.027f * p->radius + 0.216f}, {10, -0.027f * p->radius + 0.006f}};
  for (const Case& c : cases) {
    for (auto q = b->Group->frstp; q; q = q->nxt) {
      q->y = 50;  // the others stay dry
      q->WaterDrop = 1;
    }
    p->y = 200 + c.depth;
    w.ApplyToBlocks();
    EXPECT_NEAR(p->y - (200 + c.depth), c.lift, 1e-4) << c.depth;
    EXPECT_EQ(p->underwater, 1);
    EXPECT_EQ(b->Group->frstp->nxt->underwater, 0);
  }
}

}  // namespace
}  // namespace velmora::test
