// Trolleys: order of arrival, the stay and its clock, leaving with the
// blocks or early when emptied, staying while the thermometer is full,
// relaxed stays, hiding parked trolleys' blocks from the physics world.
#include <gtest/gtest.h>

#include <vector>

#include "crane_fixture.h"
#include "game/trolley.h"

namespace velmora::test {
namespace {

class TrolleyTest : public CraneFixture {
 protected:
  std::vector<std::shared_ptr<TBlock>> blocks;

  // Trolleys with these stays, one block each sitting in the parked bin.
  void MakeTrolleys(const std::vector<int>& stays) {
    std::string f = "<trolleys>\n";
    for (size_t i = 0; i < stays.size(); ++i)
      f += "<trolley id=\"" + std::to_string(i + 1) + "\" time=\"" + std::to_string(stays[i]) + "\"/>\n";
    ASSERT_TRUE(TTrolley::LoadTrolley(TextStream(f)));
    for (size_t i = 0; i < stays.size(); ++i) {
      auto b = TBlock::Create(-24, 520, 0, 0);
      b->Released = 1;
      TTrolley::AddTrolleyBlock(int(i + 1), b);
      blocks.push_back(b);
    }
  }
  void Step() {
    Tick();
    TTrolley::UpdateTrolley(1);
  }
};

TEST_F(TrolleyTest, ReadsTheFileAndRefusesOneWithoutTheTrolleysTag) {
  EXPECT_FALSE(TTrolley::LoadTrolley(TextStream("<trolley id=\"1\" time=\"5\"/>\n")));
  EXPECT_FALSE(TTrolley::LoadTrolley(nullptr));
  EXPECT_TRUE(G_Trolleys.Empty());
  ASSERT_TRUE(TTrolley::LoadTrolley(
      TextStream("<trolleys>\n<trolley id=\"1\" time=\"7000\"/>\n<trolley id=\"2\" time=\"9000\"/>\n<blocks>\n"
                 "<trolley id=\"3\" time=\"1\"/>\n")));
  ASSERT_EQ(G_Trolleys.Count(), 2u);  // any other tag ends the file
  EXPECT_EQ(TTrolley::Search(1)->StayTime, 7000);
  EXPECT_EQ(TTrolley::Search(2)->StayTime, 9000);
  // The bin: bottom, two walls, relative to (-400, -20).
  auto t = TTrolley::Search(1);
  EXPECT_FLOAT_EQ(t->TrolleyFloor->x1, -185);
  EXPECT_FLOAT_EQ(t->TrolleyFloor->y1, 545);
  EXPECT_FLOAT_EQ(t->TrolleyFloor->x2, 137);
  EXPECT_EQ(t->Static.Count(), 3u);
  EXPECT_EQ(t->state, -1);
  // Relaxed mode doubles every stay.
  TTrolley::Clear();
  G_Game->GameMode = RELAXED;
  ASSERT_TRUE(TTrolley::LoadTrolley(TextStream("<trolleys>\n<trolley id=\"1\" time=\"7000\"/>\n")));
  EXPECT_EQ(TTrolley::Search(1)->StayTime, 14000);
}

TEST_F(TrolleyTest, TrolleysArriveInOrderThenCopiesOfTheSecondToTheLastRepeat) {
  MakeTrolleys({10000, 11000, 12000});
  TTrolley::Reset();
  EXPECT_EQ(G_Trolleys.Count(), 5u);  // 1, 2, 3, copies of 2 and 3
  // Parked trolleys' blocks are out of the world; the first one's are back.
  EXPECT_TRUE(blocks[0]->Group->InWorld());
  EXPECT_EQ(blocks[0]->hided, 0);
  EXPECT_FALSE(blocks[1]->Group->InWorld());
  EXPECT_EQ(blocks[1]->hided, 1);
  std::vector<int> arrivals;
  std::vector<std::shared_ptr<TTrolley>> standing;
  for (int f = 0; f < 60 * 120 && arrivals.size() < 6; ++f) {
    Step();
    for (auto it = G_Trolleys.begin(); it.Valid(); it.Next())
      if (it->state == 1 && std::find(standing.begin(), standing.end(), it.Value()) == standing.end()) {
        standing.push_back(it.Value());
        arrivals.push_back(it->StayTime);
      }
  }
  ASSERT_GE(arrivals.size(), 5u);
  EXPECT_EQ(std::vector<int>(arrivals.begin(), arrivals.begin() + 5),
            (std::vector<int>{10000, 11000, 12000, 11000, 12000}));
  // The second trolley's block came back into the world when it rolled in.
  EXPECT_EQ(blocks[1]->hided, 0);
}

TEST_F(TrolleyTest, RollsInStandsItsTimeAndLeavesWithItsBlocks) {
  MakeTrolleys({10000, 10000});
  TTrolley::Reset();
  auto t = TTrolley::Search(1);
  ASSERT_EQ(t->state, 0);
  while (t->state == 0) Step();
  // It stopped after 405 px, with the block riding along.
  EXPECT_GE(t->x, 405);
  EXPECT_NEAR(blocks[0]->Center->x, -24 + t->x, 0.01);
  const int in = t->InTime;
  EXPECT_EQ(TTrolley::Current(), t);
  G_Player->ReleasedCreatures = 1;
  // The warning light comes 5000 ms before the end of the stay.
  while (G_Now + 17 < in + 5000) Step();
  EXPECT_FALSE(t->ClockLight);
  while (G_Now < in + 5010) Step();
  EXPECT_TRUE(t->ClockLight);
  EXPECT_NEAR(t->ClockAngle, 360.0f * 5010 / 10000, 3);
  while (G_Now + 17 < in + 10000) Step();
  EXPECT_EQ(t->state, 1);
  while (G_Now <= in + 10010) Step();
  EXPECT_EQ(t->state, 2);
  EXPECT_EQ(TTrolley::Search(2)->state, 0);  // the next one comes
  // Rolling out, its block is taken away at x > 600: 0.05 of a creature lost.
  while (G_Blocks.Contains(blocks[0])) Step();
  EXPECT_FLOAT_EQ(G_Player->ReleasedCreatures, 0.95f);
  while (G_Trolleys.Contains(t)) Step();
  EXPECT_GE(t->x, 800);
  EXPECT_EQ(TTrolley::Search(1)->StayTime, 10000);  // the second, renumbered
}

TEST_F(TrolleyTest, AnEmptiedTrolleyLeavesAtOnce) {
  MakeTrolleys({10000, 10000});
  TTrolley::Reset();
  auto t = TTrolley::Search(1);
  while (t->state != 1) Step();
  const int in = t->InTime;
  while (G_Now < in + 3000) Step();
  EXPECT_EQ(t->state, 1);
  // The player cleared the bin.
  TBlock::Remove(blocks[0]);
  Step();
  EXPECT_EQ(t->state, 2);
  EXPECT_LT(G_Now - in, 3100);
}

TEST_F(TrolleyTest, AFullThermometerKeepsStandingTrolleysInPlace) {
  MakeTrolleys({10000});
  TTrolley::Reset();
  auto t = TTrolley::Search(1);
  while (t->state != 1) Step();
  const int in = t->InTime;
  G_Thermometer->percent = 309;
  while (G_Now < in + 20000) Step();
  EXPECT_EQ(t->state, 1);
  EXPECT_FALSE(t->ClockLight);  // no warning while full
  TBlock::Remove(blocks[0]);
  Step();
  EXPECT_EQ(t->state, 1);  // not even when emptied
  G_Thermometer->percent = 308;
  Step();
  EXPECT_EQ(t->state, 2);
}

// A stay counts play alone, however a 17-s pause falls: during the stay
// while the stage is still updated (a story dialog), during the stay while
// it is held (a modal menu), or before the trolley is in place (the start
// pause, during which the first trolley rolls in).
TEST_F(TrolleyTest, PausedTimeDoesNotCountTowardsTheStay) {
  enum When { kStayUpdated, kStayHeld, kBeforeArrival };
  for (When when : {kStayUpdated, kStayHeld, kBeforeArrival}) {
    SCOPED_TRACE(when);
    TTrolley::Clear();
    TBlock::ClearBlocks();
    blocks.clear();
    MakeTrolleys({10000});
    TTrolley::Reset();
    auto t = TTrolley::Search(1);
    if (when == kBeforeArrival) G_Game->Pause(1);
    while (t->state != 1) Step();
    int played = 0;  // frames of play while it stands
    if (when != kBeforeArrival) {
      for (; played < 60 * 4; ++played) Step();
      G_Game->Pause(1);
    }
    if (when == kStayHeld) {
      Wait(17000);
    } else {
      for (int i = 0; i < 60 * 17; ++i) Step();
      EXPECT_EQ(t->state, 1);
      EXPECT_FALSE(t->ClockLight) << "no warning while paused";
    }
    G_Game->Pause(0);
    while (t->state == 1 && played < 60 * 60) {
      Step();
      ++played;
    }
    EXPECT_NEAR(played * 1000.0 / 60, 10000, 20);
  }
}

TEST_F(TrolleyTest, AReleasedCreatureJoinsTheUnloadingTrolley) {
  MakeTrolleys({10000});
  TTrolley::Reset();
  G_Player->Load();
  G_Player->Init();
  auto carried = G_Player->Handle->ElectroBlock;
  Wait(700);
  Frame(0, 1);
  EXPECT_EQ(TTrolley::TrolleyBlock(carried), 1);
  EXPECT_EQ(TTrolley::TrolleyBlock(blocks[0]), 1);
  EXPECT_EQ(TTrolley::TrolleyBlock(nullptr), 0);
}

}  // namespace
}  // namespace velmora::test
