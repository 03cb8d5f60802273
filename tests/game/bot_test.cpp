// The automatic player's decisions on a small stage: steering toward a
// target, releasing over the matching creature, swapping when the preview
// matches, and nothing at all for the idle player.
#include <gtest/gtest.h>

#include <cmath>

#include "crane_fixture.h"
#include "game/bot.h"

namespace velmora::test {
namespace {

class BotTest : public CraneFixture {
 protected:
  void SetUp() override {
    CraneFixture::SetUp();
    BotReset();
    LoadCrane();
  }
  std::shared_ptr<TBlock> Lying(int cls, float x) {
    auto b = TBlock::Create(x, 560, 0, 0);
    b->class_ = cls;
    b->Released = 1;
    return b;
  }
  // One frame driven by the bot; true when it released.
  bool BotFrame(const std::string& strategy) {
    TBotInput in = BotDecide(strategy);
    auto before = G_Player->Handle->ElectroBlock;
    Frame(float(in.dx), in.press1, in.press2, in.press1 || in.hold1);
    return before && !G_Player->Handle->ElectroBlock;
  }
};

TEST_F(BotTest, SteeringAsksForTheSpeedThatClosesTheGap) {
  struct Case {
    float x, v, t;
    int dx;
  } cases[] = {
      {300, 0, 400, 60},    // 0.15 * 100 = 15, capped at 12
      {390, 2, 400, -3},    // wants 1.5: 5 * (1.5 - 2) = -2.5
      {400, 0, 400, 0},
      {500, -12, 300, 0},   // already at -12
      {538, 5, 540, -24},   // 0.3 wanted
  };
  for (const Case& c : cases) EXPECT_EQ(BotSteer(c.x, c.v, c.t), c.dx) << c.x << " " << c.v << " " << c.t;
}

TEST_F(BotTest, TheWinningPlayerDropsOverTheMatchingCreature) {
  auto carried = G_Player->Handle->ElectroBlock;
  carried->class_ = TBlock::RED;
  G_Player->CurrentBlockClass = TBlock::RED;
  G_Player->NextBlockClass = TBlock::RED;
  Lying(TBlock::BLUE, 480);
  Lying(TBlock::RED, 300);
  Wait(700);
  int frames = 0;
  while (!BotFrame("win") && frames++ < 300) {
  }
  ASSERT_LT(frames, 300);
  EXPECT_NEAR(ConnectorX(), 300, 3);
  EXPECT_LT(std::fabs(G_Player->speed), 1.0f);  // nearly still when it let go
}

TEST_F(BotTest, ItSwapsWhenOnlyThePreviewColourMatches) {
  auto carried = G_Player->Handle->ElectroBlock;
  carried->class_ = TBlock::RED;
  G_Player->CurrentBlockClass = TBlock::RED;
  G_Player->NextBlockClass = TBlock::BLUE;
  Lying(TBlock::BLUE, 450);
  Wait(700);
  TBotInput in = BotDecide("win");
  EXPECT_EQ(in.press2, 1);
  Frame(float(in.dx), 0, 1);
  EXPECT_EQ(carried->class_, TBlock::BLUE);
  // Once only for this creature.
  EXPECT_EQ(BotDecide("win").press2, 0);
  int frames = 0;
  while (!BotFrame("win") && frames++ < 300) {
  }
  EXPECT_NEAR(ConnectorX(), 450, 3);
}

TEST_F(BotTest, TheIdlePlayerNeverTouchesAnything) {
  Lying(TBlock::RED, 300);
  Wait(700);
  for (int i = 0; i < 200; ++i) {
    TBotInput in = BotDecide("idle");
    EXPECT_EQ(in.dx, 0);
    EXPECT_EQ(in.press1 + in.press2 + in.hold1, 0);
    Frame();
  }
  EXPECT_TRUE(G_Player->Handle->ElectroBlock);
}

TEST_F(BotTest, NoInputWhilePausedOrDisabled) {
  Lying(TBlock::RED, 300);
  Wait(700);
  G_Game->Paused = 1;
  EXPECT_EQ(BotDecide("win").dx, 0);
  G_Game->Paused = 0;
  G_Player->enabled = 0;
  EXPECT_EQ(BotDecide("win").press1, 0);
}

}  // namespace
}  // namespace velmora::test
