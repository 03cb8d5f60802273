// The block rules on small fixture levels: clusters, tickets, scores,
// combos, bonuses, armour, parasites and the critical line.
#include "stage_fixture.h"

namespace velmora::test {
namespace {

using RulesTest = StageFixture;

TEST_F(RulesTest, ChainOfThreeIsRemovedWithItsScore) {
  // A touches B, B touches C, A and C are apart.
  ASSERT_TRUE(LoadFixture(FixtureLevel(1, {Block(1, 250), Block(1, 305), Block(1, 360)})));
  ASSERT_EQ(G_Blocks.Count(), 3u);
  Frames(5);
  int ticketed = 0;
  for (auto it = G_Blocks.begin(); it.Valid(); it.Next()) ticketed += it->Ticket;
  EXPECT_EQ(ticketed, 3);
  Frames(40);  // 300..400 ms of tickets
  EXPECT_EQ(G_Blocks.Count(), 0u);
  EXPECT_EQ(G_Player->scores, 30);
  EXPECT_FLOAT_EQ(G_Player->ReleasedCreatures, 3);
}

TEST_F(RulesTest, TwoOfAColourStayAndAThirdTakesTheBonusAlong) {
  TBlockDesc chest = Block(9, 360);
  chest.bonus_class = TBlock::CHEST_01;
  chest.money = 50;
  ASSERT_TRUE(LoadFixture(FixtureLevel(2, {Block(1, 250), Block(1, 305), chest})));
  Frames(60);
  EXPECT_EQ(G_Blocks.Count(), 3u) << "two reds and a chest are no cluster";
  Drop(1, 195, float(kRestY));
  Frames(60);
  EXPECT_EQ(G_Blocks.Count(), 0u);
  EXPECT_EQ(G_Player->wallet.Coins(), 50);
  EXPECT_EQ(G_Game->LevelMoney, 50);
  EXPECT_EQ(G_Player->scores, 30) << "the chest scores nothing";
}

TEST_F(RulesTest, LongComboScoresByItsMultiplier) {
  std::vector<TBlockDesc> row;
  for (int i = 0; i < 7; ++i) row.push_back(Block(2, 190 + 55 * i));
  ASSERT_TRUE(LoadFixture(FixtureLevel(3, row)));
  Frames(45);
  EXPECT_EQ(G_Blocks.Count(), 0u);
  // 10 10 10, then 20 20 20 (ceil(4/3) .. ceil(6/3)), then 30.
  EXPECT_EQ(G_Player->scores, 120);
  EXPECT_EQ(G_Game->MaxCombo, 3);
  Frames(60);  // the combo ends 900 ms after its last ticket
  EXPECT_EQ(G_Game->Combos, 1);
  EXPECT_EQ(TBlock::ComboCount, 0);
}

TEST_F(RulesTest, ArmourStepsDownAndScoresEachTime) {
  // The middle block is blue with armour 2 (class 300).
  ASSERT_TRUE(LoadFixture(FixtureLevel(4, {Block(3, 250), Block(300, 305), Block(3, 360)})));
  std::shared_ptr<TBlock> armoured;
  for (auto it = G_Blocks.begin(); it.Valid(); it.Next())
    if (it->armor) armoured = it.Value();
  ASSERT_TRUE(armoured);
  EXPECT_EQ(armoured->class_, TBlock::BLUE);
  EXPECT_EQ(armoured->armor, 2);
  Frames(45);
  EXPECT_EQ(G_Blocks.Count(), 1u);
  EXPECT_EQ(armoured->armor, 1);
  EXPECT_FALSE(armoured->Deleted);
  EXPECT_EQ(G_Player->scores, 30);
  EXPECT_FLOAT_EQ(G_Player->ReleasedCreatures, 2) << "the survivor is not released";
}

TEST_F(RulesTest, ParasiteTouchingAClusterGoesWithItAndScoresNothing) {
  ASSERT_TRUE(LoadFixture(FixtureLevel(5, {Block(3, 250), Block(3, 305), Block(3, 360), Block(8, 415)})));
  Frames(45);
  EXPECT_EQ(G_Blocks.Count(), 0u);
  EXPECT_EQ(G_Player->scores, 30);
}

TEST_F(RulesTest, ParasiteConvertsItsNeighbourAfterFifteenSeconds) {
  ASSERT_TRUE(LoadFixture(FixtureLevel(6, {Block(4, 300), Block(8, 355)})));
  std::shared_ptr<TBlock> victim = G_Blocks.First();
  ASSERT_EQ(victim->class_, TBlock::ORANGE);
  Frames(60 * 14);
  EXPECT_EQ(victim->class_, TBlock::ORANGE);
  EXPECT_EQ(victim->State, TBlock::OUCH);
  EXPECT_TRUE(victim->EvilSmoke) << "smoke while held";
  Frames(60 * 2);
  EXPECT_EQ(victim->class_, TBlock::PARAZITE);
  EXPECT_EQ(victim->Group->class_, TBlock::PARAZITE) << "the body follows the class";
  EXPECT_EQ(CountClass(TBlock::PARAZITE), 2);
}

// Only play counts toward a capture: a pause during which the stage is
// still updated (a story dialog, the start pause) and one during which it is
// held (a modal menu) both leave the parasite's hold where it was.
TEST_F(RulesTest, PausedTimeNeverCountsTowardACapture) {
  ASSERT_TRUE(LoadFixture(FixtureLevel(6, {Block(4, 300), Block(8, 355)})));
  std::shared_ptr<TBlock> victim = G_Blocks.First();
  ASSERT_EQ(victim->class_, TBlock::ORANGE);
  Frames(60 * 5);
  G_Game->Pause(1);
  Frames(60 * 17);  // updated while paused
  G_Game->Pause(0);
  Frames(60 * 4);
  G_Game->Pause(1);
  clock += 17000;  // held while paused
  G_Now = int(clock);
  G_Game->Pause(0);
  Frames(60 * 5);  // 14 s of play
  EXPECT_EQ(victim->class_, TBlock::ORANGE) << "held for " << victim->Group->ParaziteOnBoardTime << " ms";
  EXPECT_NEAR(victim->Group->ParaziteOnBoardTime, 14000, 100);
  EXPECT_TRUE(victim->EvilSmoke) << "the hold goes on after the pauses";
  Frames(60 * 2);
  EXPECT_EQ(victim->class_, TBlock::PARAZITE);
}

TEST_F(RulesTest, CriticalLineLosesAfterEightSecondsAndResetsBelow) {
  // A pinned block above the line (centre y 150 < 220).
  TBlockDesc high = Block(5, 400, 150);
  high.pinned = {1, 1, 1, 1, 1};
  ASSERT_TRUE(LoadFixture(FixtureLevel(7, {high})));
  auto b = G_Blocks.First();
  Frames(60 * 7);
  EXPECT_NE(b->CriticalTime, 0);
  EXPECT_EQ(G_Game->Over, 0);
  // Let it fall below the line: the period ends.
  for (auto* p : {&b->UpLeft, &b->UpRight, &b->DownLeft, &b->DownRight, &b->Center}) (*p)->static_ = 0;
  Frames(90);
  EXPECT_GT(b->RenderY, 220);
  EXPECT_EQ(b->CriticalTime, 0);
  EXPECT_EQ(G_Game->Over, 0);
  // Up again and held: lost at 8000 ms, not before.
  b->Position(400, 150, 1);
  for (auto* p : {&b->UpLeft, &b->UpRight, &b->DownLeft, &b->DownRight, &b->Center}) (*p)->static_ = 1;
  Frame();
  const int start = b->CriticalTime;
  while (G_Now + 17 - start < 8000 && !G_Game->Over) Frame();
  EXPECT_EQ(G_Game->Over, 0) << "lost after " << G_Now - start << " ms";
  Frames(2);
  EXPECT_EQ(G_Game->Over, 1);
  EXPECT_EQ(G_Player->enabled, 0);
  EXPECT_NE(LogText().find("Player looses"), std::string::npos);
}

TEST_F(RulesTest, GenerateClassOffersOnlyColoursOnTheStage) {
  ASSERT_TRUE(LoadFixture(FixtureLevel(8, {Block(2, 250), Block(4, 400)})));
  G_Game->GameType = 1;
  TBlock::Census();
  for (int i = 0; i < 200; ++i) {
    int c = TBlock::GenerateClass();
    EXPECT_TRUE(c == 2 || c == 4) << c;
  }
  // Only colours outside the type's range left: no hang, any colour in range.
  TBlock::ClearBlocks();
  Drop(7, 300, float(kRestY));
  Drop(6, 400, float(kRestY));
  TBlock::Census();
  for (int i = 0; i < 50; ++i) {
    int c = TBlock::GenerateClass();
    EXPECT_GE(c, 1);
    EXPECT_LE(c, 5);
  }
}

TEST_F(RulesTest, ContactListsAreEmptiedEveryFrame) {
  std::vector<TBlockDesc> pile;
  for (int i = 0; i < 8; ++i) pile.push_back(Block(1 + i % 4, 180 + 55 * i));
  ASSERT_TRUE(LoadFixture(FixtureLevel(9, pile)));
  for (int f = 0; f < 120; ++f) {
    Frame();
    for (auto it = G_Blocks.begin(); it.Valid(); it.Next()) {
      ASSERT_TRUE(it->Group->CollideList.Empty());
      ASSERT_TRUE(it->Group->CollideList2.Empty());
      ASSERT_TRUE(it->Group->CollideList3.Empty());
      ASSERT_TRUE(it->Group->CollideListBonus.Empty());
    }
  }
}

TEST_F(RulesTest, ExplosionChainRemovesNeighboursSafely) {
  TBlockDesc bomb1 = Block(9, 360), bomb2 = Block(9, 470);
  bomb1.bonus_class = bomb2.bonus_class = TBlock::EXPLOSION;
  ASSERT_TRUE(LoadFixture(
      FixtureLevel(10, {Block(1, 195), Block(1, 250), Block(1, 305), bomb1, Block(2, 415), bomb2, Block(3, 525)})));
  Frames(120);
  // The cluster takes the first bomb; it takes the green and the second bomb,
  // which takes the blue.
  EXPECT_EQ(G_Blocks.Count(), 0u);
}

}  // namespace
}  // namespace velmora::test
