// Waves at the chute and the pusher's stroke, over several minutes of game
// time.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "crane_fixture.h"
#include "effects/chain_lights.h"
#include "game/pusher.h"

namespace velmora::test {
namespace {

// Each RunWaves call works off two edge-triggered records: made collects every block seen for the
// first time, and announced collects every moment Generate switches on. The tests pair them up by
// index.
class WaveTest : public CraneFixture {
 protected:
  // One entry per new block, taken on the first frame it is seen: the frame time, its start point
  // (ox, oy), its first vertical step (y minus oy) and its class.
  struct Made {
    int time;
    float x, y, vy;
    int cls;
  };
  std::vector<Made> made;
  std::vector<int> announced;
  std::set<TBlock*> seen;

  void RunWaves(int minutes, const std::function<void()>& perFrame = nullptr) {
    G_Player->Load();
    G_Player->Init();
    TPusher::Create();
    // Every block present before the run, the carried one included, is seeded here so that only
    // blocks created during the run get recorded.
    for (auto it = G_Blocks.begin(); it.Valid(); it.Next()) seen.insert(it.Value().get());
    int wasGen = 0;
    // The loop runs 60 frames a second, so 5 minutes is 18000 frames.
    for (int f = 0; f < minutes * 60 * 60; ++f) {
      Frame();
      TPusher::UpdatePusher(1);
      // Recorded only on the frame Generate turns nonzero, so each announcement counts once.
      if (G_Player->Generate && !wasGen) announced.push_back(G_Player->GenerateTime);
      wasGen = G_Player->Generate;
      for (auto it = G_Blocks.begin(); it.Valid(); it.Next()) {
        TBlock* b = it.Value().get();
        // insert().second is true only the first time a block appears; the crane's ElectroBlock is
        // excluded even if it turns up later.
        if (seen.insert(b).second && b != G_Player->Handle->ElectroBlock.get())
          made.push_back({G_Now, b->Center->ox, b->Center->oy, b->Center->y - b->Center->oy, b->class_});
      }
      if (perFrame) perFrame();
    }
  }
};

TEST_F(WaveTest, BlocksDropAtTheChuteNoSoonerThanTheIntervalAllows) {
  G_Game->GameType = 2;
  G_Game->GenTime = 3000;
  RunWaves(5);
  // About one block per 3000 + 1500 (1 in 90 a frame) + 3000 ms.
  ASSERT_GE(made.size(), 25u);
  ASSERT_LE(made.size(), 60u);
  for (size_t i = 0; i < made.size(); ++i) {
    EXPECT_NEAR(made[i].x, 650, 0.5) << i;
    EXPECT_NEAR(made[i].y, 20, 0.5) << i;
    EXPECT_GE(made[i].vy, 1) << i;
    EXPECT_LE(made[i].vy, 2) << i;
    EXPECT_GE(made[i].cls, 1);
    EXPECT_LE(made[i].cls, 5);
    if (i > 0) {
      EXPECT_GE(made[i].time - made[i - 1].time, 3000) << i;
    }
  }
  // Each block comes GenTime after its announcement.
  ASSERT_GE(announced.size(), made.size());
  for (size_t i = 0; i < made.size(); ++i) {
    // announced[i] pairs with made[i] by order. A block may come up to one 17 ms frame after
    // GenTime has run out.
    EXPECT_GE(made[i].time - announced[i], 3000);
    EXPECT_LT(made[i].time - announced[i], 3000 + 17);
  }
}

TEST_F(WaveTest, ColoursAndParasitesFollowTheGameType) {
  G_Game->GameType = 200;
  G_Game->GenTime = 500;
  G_Game->parazite = 1;
  RunWaves(3);
  std::set<int> classes;
  for (auto& m : made) classes.insert(m.cls);
  EXPECT_TRUE(classes.count(TBlock::PARAZITE));
  EXPECT_TRUE(classes.count(7));
  for (int c : classes) EXPECT_TRUE((c >= 1 && c <= 7) || c == TBlock::PARAZITE) << c;
}

TEST_F(WaveTest, NoWavesInOtherGameTypes) {
  G_Game->GameType = 1;
  G_Game->GenTime = 100;
  RunWaves(1);
  EXPECT_TRUE(made.empty());
}

TEST_F(WaveTest, ThePusherShovesEachNewBlockAndComesBack) {
  G_Game->GameType = 2;
  G_Game->GenTime = 3000;
  std::shared_ptr<TPusher> p;
  float minX = 0;
  int pushStart = 0, ready = 0, strokes = 0, readyTime = 0;
  RunWaves(1, [&] {
    // The pusher is made inside RunWaves, so it is fetched on the first frame.
    if (!p) p = TPusher::List().First();
    if (p->Ready && !ready) readyTime = G_Now;
    if (p->State == 1 && !pushStart) {
      pushStart = G_Now;
      // The stroke starts about 530 ms after Ready switches on, with 40 ms of slack for frame
      // steps.
      EXPECT_GT(G_Now - readyTime, 530);
      EXPECT_LT(G_Now - readyTime, 530 + 40);
    }
    if (p->State != 0) minX = std::min(minX, p->x);
    // Ready falling marks the end of a stroke. The pusher must be back at x 0, having reached
    // exactly -60; both trackers then reset for the next stroke.
    if (ready && !p->Ready) {
      ++strokes;
      EXPECT_FLOAT_EQ(p->x, 0);
      EXPECT_FLOAT_EQ(minX, -60);  // pushed exactly to -60
      pushStart = 0;
      minX = 0;
    }
    ready = p->Ready;
  });
  EXPECT_GE(strokes, 3);
  // Its lines are back at rest: arm (680, 172)-(820, 172), paddle at x 680.
  auto arm = p->Static.First();
  EXPECT_FLOAT_EQ(arm->x1, 680);
  EXPECT_FLOAT_EQ(arm->y1, 172);
  EXPECT_FLOAT_EQ(arm->x2, 820);
  EXPECT_FLOAT_EQ(p->Static.Last()->x1, 680);
}

}  // namespace
}  // namespace velmora::test
