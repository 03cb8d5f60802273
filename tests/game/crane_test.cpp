// The crane under the player's hand: speed, decay, limits, release, respawn,
// swapping and the ray, against values worked out by hand.
#include <gtest/gtest.h>

#include "crane_fixture.h"
#include "game/ray.h"

namespace velmora::test {
namespace {

class CraneTest : public CraneFixture {};

TEST_F(CraneTest, LoadsAtItsStartPlaceWithACreatureInTheClaws) {
  LoadCrane();
  auto h = G_Player->Handle;
  EXPECT_FLOAT_EQ(ConnectorX(), 390);  // 270 + 120
  EXPECT_EQ(G_Player->maxSpeed, 14);
  EXPECT_EQ(G_Player->MinX, 238);
  EXPECT_EQ(G_Player->MaxX, 540);
  ASSERT_TRUE(h->ElectroBlock);
  EXPECT_EQ(G_Player->respawned, 1);
  EXPECT_EQ(G_Player->box, h->ElectroBlock);
  EXPECT_TRUE(G_Blocks.Contains(h->ElectroBlock));
  EXPECT_EQ(h->ElectroBlock->class_, G_Player->CurrentBlockClass);
  EXPECT_NE(G_Player->NextBlockClass, 0);
  // Pinned: centre 80 below the claws' midpoint, upper corners 60 below
  // and 12 inside each claw.
  Frame();
  auto b = h->ElectroBlock;
  EXPECT_TRUE(b->Center->static_);
  EXPECT_FLOAT_EQ(b->Center->x, float(int((h->LeftClaw->x + h->RightClaw->x) / 2)));
  EXPECT_FLOAT_EQ(b->UpLeft->x, h->LeftClaw->x + 12);
  EXPECT_FLOAT_EQ(b->UpLeft->y, h->LeftClaw->y + 60);
  EXPECT_FLOAT_EQ(b->UpRight->x, h->RightClaw->x - 12);
  // The cable's right end rides on the connector, its left end at (200, 0).
  EXPECT_FLOAT_EQ(h->RightCablePart->x, h->Connector->x);
  EXPECT_FLOAT_EQ(h->LeftCablePart->x, 200);
  EXPECT_FLOAT_EQ(h->LeftCablePart->y, 0);
}

TEST_F(CraneTest, SpeedGrowsWithThePointerDecaysWhenItRestsAndIsLimited) {
  LoadCrane();
  Frame(10);  // 0 + 10 / 5
  EXPECT_FLOAT_EQ(G_Player->speed, 2);
  EXPECT_FLOAT_EQ(ConnectorX(), 392);
  Frame(0);  // decays: 2 / 1.6
  EXPECT_FLOAT_EQ(G_Player->speed, 1.25f);
  EXPECT_FLOAT_EQ(ConnectorX(), 393.25f);
  Frame(0);
  EXPECT_FLOAT_EQ(G_Player->speed, 0.78125f);
  Frame(100);  // 0.78 + 20 is over the limit
  EXPECT_FLOAT_EQ(G_Player->speed, 14);
  Frame(-300);  // 14 - 60
  EXPECT_FLOAT_EQ(G_Player->speed, -14);
  // A tiny motion (less than 0.01 of speed) counts as none: decay.
  G_Player->speed = 3.2f;
  Frame(0.04f);
  EXPECT_FLOAT_EQ(G_Player->speed, 2.0f);
}

TEST_F(CraneTest, DirectModeFollowsThePointerUpToOneAndAHalfTimesTheLimit) {
  LoadCrane();
  G_Player->Controlls = 0;
  Frame(10);
  EXPECT_FLOAT_EQ(G_Player->speed, 10);
  Frame(40);
  EXPECT_FLOAT_EQ(G_Player->speed, 21);
  Frame(0);
  EXPECT_FLOAT_EQ(G_Player->speed, 0);
}

TEST_F(CraneTest, TheConnectorStaysWithinItsTravelLimits) {
  struct Case {
    float start, pointer, end;
  } cases[] = {
      {538, 25, 538},  // 538 + 5 > 540: no move
      {535, 25, 540},  // 535 + 5 = 540: allowed
      {240, -25, 240},  // 240 - 5 < 238
      {243, -25, 238},
  };
  LoadCrane();
  for (const Case& c : cases) {
    PlaceConnector(c.start);
    G_Player->speed = 0;
    Frame(c.pointer);
    EXPECT_FLOAT_EQ(ConnectorX(), c.end) << "from " << c.start << " pointer " << c.pointer;
  }
}

TEST_F(CraneTest, WithoutControlTheHandleReturnsToTheMiddleAndStops) {
  LoadCrane();
  PlaceConnector(300);
  G_Player->enabled = 0;
  Frame(50);  // the pointer does nothing now
  EXPECT_FLOAT_EQ(ConnectorX(), 303);
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_FLOAT_EQ(ConnectorX(), 390);
  EXPECT_FLOAT_EQ(G_Player->speed, 0);
  PlaceConnector(470);
  Frame();
  EXPECT_FLOAT_EQ(ConnectorX(), 467);
  // A click does nothing either.
  Wait(1000);
  auto carried = G_Player->Handle->ElectroBlock;
  Frame(0, 1);
  EXPECT_EQ(G_Player->Handle->ElectroBlock, carried);
}

TEST_F(CraneTest, AReleasedCreatureFliesWithAQuarterOfTheHandleSpeed) {
  LoadCrane();
  Wait(700);
  for (int i = 0; i < 3; ++i) Frame(100);
  ASSERT_FLOAT_EQ(G_Player->speed, 14);
  auto b = G_Player->Handle->ElectroBlock;
  Frame(100, 1);
  EXPECT_FALSE(G_Player->Handle->ElectroBlock);
  EXPECT_EQ(G_Player->respawned, 0);
  EXPECT_EQ(G_Player->time, G_Now);
  EXPECT_EQ(b->Released, 1);
  EXPECT_EQ(b->ReleaseTime, G_Now);
  EXPECT_EQ(b->Blur, 1);
  EXPECT_FLOAT_EQ(b->BlurAlpha, 0.7f);
  for (auto* p : {b->Center.get(), b->UpLeft.get(), b->UpRight.get(), b->DownLeft.get()}) {
    EXPECT_EQ(p->static_, 0);
    EXPECT_FLOAT_EQ(p->x - p->ox, 3.5f);  // 14 / 4
    EXPECT_FLOAT_EQ(p->y - p->oy, 5);
  }
  EXPECT_FLOAT_EQ(b->UpLeft->mass, 1);
  EXPECT_FLOAT_EQ(b->Center->mass, 0.8f);
}

TEST_F(CraneTest, ReleaseCoolsDownFor600msAndTheNextCreatureComesAfter500ms) {
  LoadCrane();
  Wait(700);
  const size_t before = G_Blocks.Count();
  Frame(0, 1);
  const int released = G_Now;
  EXPECT_FALSE(G_Player->Handle->ElectroBlock);
  // Respawn exactly after 500 ms.
  while (G_Now + 17 <= released + 500) Frame();
  EXPECT_FALSE(G_Player->Handle->ElectroBlock);
  Wait(500 - (G_Now - released));  // now - time == 500: still nothing
  G_Player->Update(1);
  EXPECT_FALSE(G_Player->Handle->ElectroBlock);
  Frame();
  ASSERT_TRUE(G_Player->Handle->ElectroBlock);
  EXPECT_EQ(G_Blocks.Count(), before + 1);
  // A click within 600 ms of the release does nothing.
  Frame(0, 1);
  EXPECT_TRUE(G_Player->Handle->ElectroBlock);
  while (G_Now - released <= 600) Frame();
  Frame(0, 1);
  EXPECT_FALSE(G_Player->Handle->ElectroBlock);
}

TEST_F(CraneTest, RightClickSwapsColoursAndReleaseConsumesTheOneCarried) {
  LoadCrane();
  G_Player->CurrentBlockClass = TBlock::RED;
  G_Player->NextBlockClass = TBlock::BLUE;
  auto b = G_Player->Handle->ElectroBlock;
  b->class_ = TBlock::RED;
  Frame(0, 0, 1);
  EXPECT_EQ(b->class_, TBlock::BLUE);
  EXPECT_EQ(b->Group->class_, TBlock::BLUE);
  int r, g, bl;
  BlockClassColour(TBlock::RED, r, g, bl);
  EXPECT_EQ(G_Player->Handle->Color.r, r);  // the light shows the one not carried
  Frame(0, 0, 1);
  EXPECT_EQ(b->class_, TBlock::RED);
  Frame(0, 0, 1);
  ASSERT_EQ(b->class_, TBlock::BLUE);
  // Releasing the blue one consumes the preview; the next creature is red.
  Wait(700);
  Frame(0, 1);
  EXPECT_EQ(G_Player->NextBlockClass, 0);
  EXPECT_EQ(G_Player->CurrentBlockClass, TBlock::RED);
  Wait(600);
  Frame();
  ASSERT_TRUE(G_Player->Handle->ElectroBlock);
  EXPECT_EQ(G_Player->Handle->ElectroBlock->class_, TBlock::RED);
  EXPECT_EQ(G_Player->CurrentBlockClass, TBlock::RED);
  EXPECT_NE(G_Player->NextBlockClass, 0);
  // Releasing without a swap consumes the current class.
  Wait(700);
  Frame(0, 1);
  EXPECT_EQ(G_Player->CurrentBlockClass, 0);
}

TEST_F(CraneTest, ANewCreatureMustBeReleasedTooWhileBlocksLieOnTheStage) {
  LoadCrane();
  G_World->CreaturesToRelease = 4;
  G_ReleasedBlockCount = 3;
  Wait(700);
  Frame(0, 1);
  Wait(600);
  Frame();
  EXPECT_FLOAT_EQ(G_World->CreaturesToRelease, 5);
  // Not in a wave game.
  G_Game->GameType = 2;
  Wait(700);
  Frame(0, 1);
  Wait(600);
  Frame();
  EXPECT_FLOAT_EQ(G_World->CreaturesToRelease, 5);
}

TEST_F(CraneTest, TheRayTakesTheCreatureChargesFiresAndBurnsTheBlockBelow) {
  LoadCrane();
  auto carried = G_Player->Handle->ElectroBlock;
  const float before = G_Player->ReleasedCreatures;
  auto ray = TRay::Create();
  ASSERT_TRUE(ray);
  EXPECT_FALSE(G_Blocks.Contains(carried));
  EXPECT_FLOAT_EQ(G_Player->ReleasedCreatures, before + 1);
  EXPECT_FALSE(G_Player->Handle->ElectroBlock);
  // A block right under the connector, one off to the side.
  auto under = TBlock::Create(395, 400, 0, 0);
  auto aside = TBlock::Create(420, 300, 0, 0);
  under->Released = aside->Released = 1;
  Wait(1000);
  Frame(0, 1, 0, 1);  // press and hold
  EXPECT_EQ(ray->state, 1);
  int frames = 0;
  while (ray->state != 2 && frames++ < 100) Frame(0, 0, 0, 1);
  ASSERT_EQ(ray->state, 2);
  EXPECT_FALSE(G_Player->Handle->ElectroBlock);  // no respawn while the ray lasts
  const int start = G_Now;
  while (G_Blocks.Contains(under) && G_Now - start < 2000) Frame(0, 0, 0, 1);
  EXPECT_FALSE(G_Blocks.Contains(under));
  EXPECT_GT(G_Now - start, 500);
  EXPECT_LT(G_Now - start, 600);
  EXPECT_TRUE(G_Blocks.Contains(aside));
  // Button up: the ray stops.
  Frame(0, 0, 0, 0);
  EXPECT_EQ(ray->state, 0);
  // Its firing time runs out after 30 s of firing; then the crane is back.
  ray->RayTime = 29990;
  Frame(0, 1, 0, 1);
  while (G_Player->Handle->Ray && frames++ < 300) Frame(0, 0, 0, 1);
  EXPECT_FALSE(G_Player->Handle->Ray);
  Wait(600);
  Frame();
  EXPECT_TRUE(G_Player->Handle->ElectroBlock);
}

}  // namespace
}  // namespace velmora::test
