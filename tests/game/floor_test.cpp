// The moving floor: lines chosen by exact end points, steady rise, the sink
// after each removal, relaxed speed, a bad file.
#include <gtest/gtest.h>

#include "crane_fixture.h"
#include "game/moving_floor.h"

namespace velmora::test {
namespace {

class FloorTest : public CraneFixture {
 protected:
  TPhysStaticRef a, b, other;
  void SetUp() override {
    CraneFixture::SetUp();
    TPhysEngine* e = G_World->Physics.get();
    a = TPhysEngine_Static::Create(200, 590, 600, 590, 1, 4, 1, e);
    b = TPhysEngine_Static::Create(200, 590, 200, 400, 1, 4, 1, e);
    other = TPhysEngine_Static::Create(200, 590.5f, 600, 590, 1, 4, 1, e);
  }
  static std::string File(const char* dy) {
    return std::string("<floor dy=\"") + dy +
           "\">\n<element x1=\"200\" y1=\"590\" x2=\"600\" y2=\"590\"/>\n"
           "<element x1=\"200\" y1=\"590\" x2=\"200\" y2=\"400\" friction=\"0.5\" radius=\"4\"/>\n";
  }
};

TEST_F(FloorTest, JoinsOnlyLinesWithExactlyTheListedEndPoints) {
  auto f = TFloor::Load(TextStream(File("-0.05")));
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Static.Count(), 2u);
  EXPECT_TRUE(f->Static.Contains(a));
  EXPECT_TRUE(f->Static.Contains(b));
  EXPECT_FALSE(f->Static.Contains(other));
  EXPECT_FLOAT_EQ(f->dy, -0.05f);
  EXPECT_FALSE(TFloor::Load(TextStream("<floors dy=\"1\">\n")));
  EXPECT_FALSE(TFloor::Load(nullptr));
  G_Game->GameMode = RELAXED;
  EXPECT_FLOAT_EQ(TFloor::Load(TextStream(File("-0.05")))->dy, -0.1f);
}

TEST_F(FloorTest, RisesSteadilyAndSinksForOneSecondAfterEachRemoval) {
  auto f = TFloor::Load(TextStream(File("-0.05")));
  ASSERT_TRUE(f);
  for (int i = 0; i < 100; ++i) {
    Tick();
    f->Update(1);
  }
  EXPECT_NEAR(a->y1, 585, 5e-3);  // 100 frames at -0.05
  EXPECT_NEAR(b->y2, 395, 5e-3);
  EXPECT_FLOAT_EQ(other->y1, 590.5f);  // not part of the floor
  // A removal: sinking at 0.03 for 1000 ms.
  f->SlowDown(0, 0.03f);
  const float y0 = a->y1;
  const int t0 = G_Now;
  int frames = 0;
  while (G_Now - t0 <= 1000) {
    Tick();
    f->Update(1);
    ++frames;
  }
  // The frame that passes 1000 ms already moves at the normal speed again.
  EXPECT_NEAR(a->y1, y0 + 0.03f * (frames - 1) - 0.05f, 5e-3);
  EXPECT_EQ(f->Slow, 0);
  EXPECT_FLOAT_EQ(f->dy, -0.05f);
  // An enemy's removal sinks faster; a weaker push does not slow it again.
  f->SlowDown(0, 0.05f);
  f->SlowDown(0, 0.03f);
  EXPECT_FLOAT_EQ(f->dy, 0.05f);
  // While paused the floor stands still.
  G_Game->Paused = 1;
  const float yp = a->y1;
  Tick();
  f->Update(1);
  EXPECT_FLOAT_EQ(a->y1, yp);
}

}  // namespace
}  // namespace velmora::test
