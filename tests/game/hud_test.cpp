// The gauges of the in-game interface: the thermometer's fill, the counters
// rolling up, the red line's sweep and warning, the swing.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/count.h"
#include "session_fixture.h"

namespace velmora::test {
namespace {

using Hud = SessionFixture;

TEST_F(Hud, ThermometerFillsTowardTheReleasedShare) {
  struct Case {
    float toRelease, released, percent;
  } cases[] = {{20, 10, 154.5f}, {20, 20, 309}, {20, 30, 309}, {0, 0, 309}, {-1, 0, 309}, {4, 0, 0}};
  for (const Case& c : cases) {
    G_Thermometer->Init();
    G_World->CreaturesToRelease = c.toRelease;
    G_Player->ReleasedCreatures = c.released;
    for (int i = 0; i < 400; ++i) G_Thermometer->Update(1);
    EXPECT_FLOAT_EQ(G_Thermometer->percent, c.percent) << c.toRelease << " " << c.released;
    EXPECT_TRUE(std::isfinite(G_Thermometer->percent));
  }
  // It lags: 0.1 per frame unit.
  G_Thermometer->Init();
  G_World->CreaturesToRelease = 10;
  G_Player->ReleasedCreatures = 5;
  G_Thermometer->Update(1);
  EXPECT_NEAR(G_Thermometer->CurValue, 0.1f, 1e-5);
  G_Thermometer->Update(std::nanf(""));
  EXPECT_TRUE(std::isfinite(G_Thermometer->percent));
}

TEST_F(Hud, CountersRollUpToThePlayersValues) {
  G_InGameInterface->Load();
  G_Player->scores = 0;
  G_Player->wallet.Set(0);
  G_InGameInterface->ResetCounters();
  G_Player->scores = 1500;
  G_Player->wallet.Set(40);
  G_InGameInterface->Update(1);
  int first = G_InGameInterface->Points->Value();
  EXPECT_GT(first, 0);
  EXPECT_LT(first, 1500);
  for (int i = 0; i < 300; ++i) G_InGameInterface->Update(1);
  EXPECT_EQ(G_InGameInterface->Points->Value(), 1500);
  EXPECT_EQ(G_InGameInterface->Money->Value(), 40);
}

// A chest opened in play: its coins fly for 1.5 s while the coin counter
// waits, then the counter rolls up to the player's coins.
TEST_F(Hud, CoinCounterWaitsForTheCoinBurst) {
  TBlockDesc chest = Block(9, 360);
  chest.bonus_class = TBlock::CHEST_01;
  chest.money = 50;
  WriteLevelFile(FixtureLevel(1, {Block(1, 250), Block(1, 305), chest}));
  TLevel::CountLevels();
  G_InGameInterface->Load();
  G_Player->wallet.Set(0);
  Begin(1);
  ASSERT_TRUE(PlayStarts());
  Drop(1, 195, float(kRestY));
  ASSERT_TRUE(RunUntil([] { return TBlock::CoinBurstUntil != 0; }, 120));
  const int shown = G_InGameInterface->Money->Value();
  EXPECT_EQ(G_Player->wallet.Coins(), shown + 50);
  int frames = 0;
  while (TBlock::CoinBurstUntil != 0 && frames < 600) {
    GameFrame();
    ++frames;
    if (TBlock::CoinBurstUntil != 0) {
      ASSERT_EQ(G_InGameInterface->Money->Value(), shown) << "frame " << frames;
    }
  }
  EXPECT_NEAR(frames * 1000.0 / 60, 1500, 20);
  EXPECT_TRUE(RunUntil([] { return G_InGameInterface->Money->Value() == G_Player->wallet.Coins(); }, 300));
}

TEST_F(Hud, RedLineSweepsOnceAndWarns) {
  G_RedLine->Reset();
  G_RedLine->Start(2000);
  EXPECT_EQ(G_RedLine->state, 1);
  int frames = 0;
  while (!G_RedLine->InPlace() && frames < 1000) {
    clock += 1000.0 / 60;
    G_Now = int(clock);
    G_RedLine->Update(1);
    ++frames;
  }
  ASSERT_TRUE(G_RedLine->InPlace());
  // About two seconds of waiting, then a sweep of about a second.
  EXPECT_GT(frames, 120);
  EXPECT_LT(frames, 240);
  EXPECT_EQ(G_RedLine->Length, TRedLine::END_LENGTH);
  // In place the beam lies along the critical line, pointing left.
  EXPECT_NEAR(G_RedLine->currentY, float(G_World->CriticalLine), 0.5f);
  EXPECT_LT(G_RedLine->currentX, 160);
  // Starting again does not restart a line in place.
  G_RedLine->Start(0);
  EXPECT_EQ(G_RedLine->state, 3);
  // A block standing above the line makes the holder warn; none, and it calms.
  auto b = Drop(1, 400, 150);
  b->CriticalTime = G_Now;
  G_RedLine->Update(1);
  EXPECT_EQ(G_RedLine->starting, 1);
  b->CriticalTime = 0;
  G_RedLine->Update(1);
  EXPECT_EQ(G_RedLine->starting, 0);
  G_RedLine->StartWarning();
  int t = G_RedLine->timeout;
  G_Now += 500;
  G_RedLine->StartWarning();
  EXPECT_EQ(G_RedLine->timeout, t);  // the first call records the time
  G_RedLine->ResetWarning();
  EXPECT_EQ(G_RedLine->starting, 0);
}

TEST_F(Hud, SwingAndGearsStayFiniteAtAnyFrameLength) {
  G_InGameInterface->Load();
  G_Game->Paused = 0;
  for (float dt : {1.0f, 0.2f, 12.0f, 60.0f, 1.0f}) {
    for (int i = 0; i < 200; ++i) G_InGameInterface->Update(dt);
    auto& s = *G_InGameInterface->SwingTop;
    EXPECT_TRUE(std::isfinite(s.c1_jump_h) && std::isfinite(s.c2_jump_h) && std::isfinite(s.ly) &&
                std::isfinite(s.ry))
        << dt;
    EXPECT_GE(s.c1_jump_h, 0);
    EXPECT_LE(std::fabs(s.Tilt()), 14.0f);
  }
  EXPECT_EQ(G_InGameInterface->SwingTop->state, 1);
  G_Game->Paused = 1;
  G_InGameInterface->Update(1);
  EXPECT_EQ(G_InGameInterface->SwingTop->state, 0);
}

}  // namespace
}  // namespace velmora::test
