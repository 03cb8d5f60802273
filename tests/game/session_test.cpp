// The game session: level length and skill, the clock through pauses and
// freezes, the warnings, the flow of rounds, loss, retry and skip, and the
// rule that a level is never both won and lost.
#include <gtest/gtest.h>

#include "effects/light.h"
#include "game/trolley.h"
#include "shell/widget.h"
#include "session_fixture.h"

namespace velmora::test {
namespace {

TEST(SessionLength, SkillAdjustsTheLevelLength) {
  struct Case {
    float skill;
    int length;
  } cases[] = {{0.0f, 90000}, {0.4f, 67500}, {0.8f, 90000}, {0.9f, 112500}, {1.0f, 90000}, {-1.0f, 90000},
               {2.0f, 90000}};
  for (const Case& c : cases) EXPECT_EQ(TGame::AdjustLength(90000, c.skill), c.length) << c.skill;
}

TEST(SessionLength, DialogTablesFollowStageAndRound) {
  EXPECT_EQ(TGame::StartDialogFor(1, 1, NORMAL), 1004);
  EXPECT_EQ(TGame::StartDialogFor(26, 2, NORMAL), 2036);
  EXPECT_EQ(TGame::StartDialogFor(26, 2, RELAXED), 0);  // normal mode only
  EXPECT_EQ(TGame::StartDialogFor(3, 1, NORMAL), 0);
  EXPECT_EQ(TGame::EndDialogFor(11, 1), 1034);
  EXPECT_EQ(TGame::EndDialogFor(1, 1), 0);
}

using Session = SessionFixture;

TEST_F(Session, StartAppliesSkillAndWaitsForTheRedLine) {
  WriteStages({1}, true);
  G_Player->Data->Skill = 0.4f;
  Begin(1);
  EXPECT_EQ(G_Game->LevelLengthTime, 67500);
  EXPECT_EQ(G_Game->Paused, 1);
  EXPECT_EQ(G_Game->PauseState, 1);
  // Unpausing is refused while the start pause holds.
  G_Game->Pause(0);
  EXPECT_EQ(G_Game->Paused, 1);
  ASSERT_TRUE(PlayStarts());
  EXPECT_EQ(G_RedLine->state, 3);
  EXPECT_TRUE(G_RedLine->InPlace());
  // The wait before play does not count against the clock.
  EXPECT_LT(G_Game->ElapsedPlayTime(), 100);
}

TEST_F(Session, MenuPauseFreezeAndTrolleysKeepTheClock) {
  WriteStages({1}, true);
  Begin(1);
  ASSERT_TRUE(PlayStarts());
  GameFrames(60);
  int before = G_Game->ElapsedPlayTime();
  auto trolley = TTrolley::Create();
  trolley->InTime = G_Game->PlayNow();
  const int stood = G_Game->PlayNow() - trolley->InTime;

  // A minute in the menu: the clock is not charged, the trolley's stay grows.
  G_Game->OpenMenu();
  EXPECT_EQ(G_Game->Paused, 1);
  EXPECT_EQ(G_Game->MenuOpen, 1);
  Wait(60000);
  G_Game->DePress(TGameMenu::Button_RESUME_ID);
  EXPECT_EQ(G_Game->Paused, 0);
  EXPECT_EQ(G_Game->MenuOpen, 0);
  EXPECT_EQ(G_Game->ElapsedPlayTime(), before);
  EXPECT_EQ(G_Game->PlayNow() - trolley->InTime, stood) << "the trolley's stay stood still";

  // A time freeze of ten seconds does not count either.
  G_Game->TimeFreeze = 1;
  GameFrame();
  int frozenAt = G_Game->ElapsedPlayTime();
  for (int i = 0; i < 600; ++i) GameFrame();
  EXPECT_EQ(G_Game->ElapsedPlayTime(), frozenAt);
  // A pause inside the freeze is not counted twice.
  G_Game->Pause(1);
  Wait(5000);
  G_Game->Pause(0);
  G_Game->TimeFreeze = 0;
  GameFrame();
  EXPECT_NEAR(G_Game->ElapsedPlayTime(), frozenAt, 40);
  GameFrames(60);
  EXPECT_NEAR(G_Game->ElapsedPlayTime(), frozenAt + 1000, 40);
}

TEST_F(Session, WarningsComeOnceAndTimeRunsOut) {
  WriteStages({1}, true, 30000);
  Begin(1);
  ASSERT_TRUE(PlayStarts());
  ASSERT_TRUE(RunUntil([] { return G_Game->TimeWarning20 == 1; }));
  EXPECT_LE(G_Game->TimeLeft(), 25000);
  EXPECT_GT(G_Game->TimeLeft(), 24900);
  EXPECT_TRUE(G_InGameInterface->ClockLight != nullptr);
  EXPECT_EQ(G_Game->TimeWarning10, 0);
  ASSERT_TRUE(RunUntil([] { return G_Game->TimeWarning10 == 1; }));
  EXPECT_LE(G_Game->TimeLeft(), 15000);
  // Added time (the debug key) does not arm the warnings again.
  G_Game->LevelLengthTime += 20000;
  GameFrames(10);
  EXPECT_EQ(G_Game->TimeWarning20, 1);
  EXPECT_EQ(G_Game->TimeWarning10, 1);
  ASSERT_TRUE(RunUntil([] { return G_Game->Over == 1; }, 4000));
  EXPECT_EQ(G_Game->Complete, 0);
  EXPECT_EQ(G_Player->enabled, 0);
  EXPECT_NE(LogText().find("Out of time"), std::string::npos);
  EXPECT_EQ(G_InGameInterface->ClockTime, 0);
}

TEST_F(Session, RelaxedModeNeverRunsOutOfTime) {
  WriteStages({1}, true, 3000);
  Begin(1, RELAXED);
  ASSERT_TRUE(PlayStarts());
  GameFrames(900);
  EXPECT_EQ(G_Game->Over, 0);
  EXPECT_EQ(G_Game->TimeWarning10, 0);
  EXPECT_EQ(G_InGameInterface->ClockAngle, 0);
}

TEST_F(Session, RoundsFollowOneAnotherThenTheForm) {
  WriteStages({1, 1, 1, 2});
  int forms = 0, islands = 0;
  G_GameHooks.OnStageWon = [&] { ++forms; };
  G_GameHooks.GoToIsland = [&] { ++islands; };
  Begin(1);
  std::vector<int> rounds;
  for (int r = 1; r <= 3; ++r) {
    ASSERT_TRUE(RunUntil([] { return G_Game->Complete == 1; })) << r;
    rounds.push_back(G_Game->Round);
    EXPECT_EQ(forms, 0);
    if (r < 3) {
      ASSERT_TRUE(RunUntil([r] { return G_Game->Round == r + 1 && G_Game->Complete == 0; })) << r;
    }
  }
  EXPECT_EQ(rounds, (std::vector<int>{1, 2, 3}));
  // The last round of the stage opens the form (once) and waits for it.
  ASSERT_TRUE(RunUntil([&] { return forms > 0; }));
  GameFrames(600);
  EXPECT_EQ(forms, 1);
  EXPECT_EQ(G_Game->Level, 3);
  // The form moves on: the next stage goes to the island.
  G_Game->LevelComplete();
  EXPECT_EQ(islands, 1);
  EXPECT_EQ(G_Game->Level, 4);
  EXPECT_EQ(G_Player->Data->Level, 4);
}

TEST_F(Session, ClosingTheFormMovesTheStageOnWithTheWholeBonusShown) {
  WriteStages({1, 2});
  float bonusWhenShown = -1;
  int islands = 0;
  G_GameHooks.OnStageWon = [&] {
    bonusWhenShown = G_Game->BonusTime;  // what the form tallies
    auto form = std::make_shared<TWidget>();
    G_WidgetManager.AddWidget(form);
    G_Game->CompleteForm = form;
  };
  G_GameHooks.GoToIsland = [&] { ++islands; };
  Begin(1);
  ASSERT_TRUE(RunUntil([] { return G_Game->CompleteForm != nullptr; }));
  EXPECT_GT(bonusWhenShown, 0) << "the round's time is booked before the form opens";
  GameFrames(300);
  EXPECT_EQ(islands, 0) << "the stage waits while the form is up";
  G_WidgetManager.RemoveWidget(G_Game->CompleteForm);
  ASSERT_TRUE(RunUntil([&] { return islands > 0; }, 600));
  EXPECT_EQ(G_Game->Level, 2);
  EXPECT_FLOAT_EQ(G_Game->BonusTime, bonusWhenShown) << "booked once";
}

TEST_F(Session, WithoutMenusTheNextStageStartsItself) {
  WriteStages({1, 2});
  Begin(1);
  ASSERT_TRUE(RunUntil([] { return G_Game->Level == 2 && G_Game->Complete == 0; }));
  EXPECT_EQ(G_Game->Round, 1);
  EXPECT_EQ(G_Game->Stage, 2);
  EXPECT_NE(LogText().find("Level 1 Round 1 Time: 0 min"), std::string::npos);
}

TEST_F(Session, LossLeadsToGameOverAndRetryRestoresTheMoney) {
  WriteStages({1, 1}, true, 4000);
  int lost = 0;
  G_GameHooks.OnLevelLost = [&] { ++lost; };
  G_Player->Data->Money = 100;
  Begin(1);
  EXPECT_EQ(G_Player->wallet.StageStart(), 100);
  ASSERT_TRUE(PlayStarts());
  G_Player->wallet.Earn(50);  // coins earned in the level
  ASSERT_TRUE(RunUntil([] { return G_Game->Over == 1; }));
  ASSERT_TRUE(RunUntil([&] { return lost > 0; }, 600));
  GameFrames(100);
  EXPECT_EQ(lost, 1);
  // Retry: the stage starts again with the money of its start.
  G_Game->Clear();
  G_Game->Restart();
  EXPECT_EQ(G_Player->wallet.Coins(), 100);
  EXPECT_EQ(G_Game->Over, 0);
  EXPECT_EQ(G_Game->Round, 1);
  EXPECT_EQ(G_Game->Level, 1);
  ASSERT_TRUE(PlayStarts());
}

TEST_F(Session, SkipIsRefusedWhereItMayNotBeUsed) {
  WriteStages({1, 1}, true, 4000);
  Begin(1, NORMAL, true);
  EXPECT_FALSE(G_Game->CanSkip());  // custom level
  EXPECT_FALSE(G_Game->Skip());
  EXPECT_EQ(G_Game->Complete, 0);
  G_Game->CustomLevel = 0;
  G_Player->Data->Skips = 0;
  EXPECT_FALSE(G_Game->Skip());
  G_Player->Data->Skips = 2;
  G_Game->Level = 31;
  EXPECT_FALSE(G_Game->CanSkip());
  G_Game->Level = 67;
  EXPECT_FALSE(G_Game->CanSkip());
  G_Game->Level = 1;
  EXPECT_TRUE(G_Game->CanSkip());

  // A skipped round counts as won and goes on to the next round.
  ASSERT_TRUE(PlayStarts());
  ASSERT_TRUE(RunUntil([] { return G_Game->Over == 1; }));
  EXPECT_TRUE(G_Game->Skip());
  EXPECT_EQ(G_Game->Over, 0);
  EXPECT_EQ(G_Game->Complete, 1);
  ASSERT_TRUE(RunUntil([] { return G_Game->Level == 2; }));
  EXPECT_NE(LogText().find("Skipped level 1 Round 1"), std::string::npos);
  EXPECT_EQ(G_Game->SkipRound, 0);
  EXPECT_EQ(G_Game->BonusTime, 1.0f);
}

TEST_F(Session, ALevelIsNeverBothWonAndLost) {
  WriteStages({1, 1}, true, 4000);
  Begin(1);
  ASSERT_TRUE(PlayStarts());
  // Lost first, then the stage empties (a pending removal takes the last
  // block): it stays lost.
  G_Game->Over = 1;
  G_Game->Timer = G_Now;
  TBlock::ClearBlocks();
  G_ReleasedBlockCount = 0;
  GameFrames(30);
  EXPECT_EQ(G_Game->Over, 1);
  EXPECT_EQ(G_Game->Complete, 0);

  // Won first, then a loss arrives (the critical line, the clock): it stays won.
  G_Game->Clear();
  G_Game->Restart();
  ASSERT_TRUE(PlayStarts());
  G_Game->Complete = 1;
  G_Game->Timer = G_Now;
  GameFrame();
  G_Game->Over = 1;
  GameFrame();
  EXPECT_EQ(G_Game->Complete, 1);
  EXPECT_EQ(G_Game->Over, 0);
  // And the clock running out after a win changes nothing.
  G_Game->LevelLengthTime = 1;
  GameFrames(5);
  EXPECT_EQ(G_Game->Over, 0);
}

TEST_F(Session, StartDialogDelaysTheRedLine) {
  WriteStages({1}, true);
  std::function<void()> close;
  int shown = 0;
  G_GameHooks.ShowStoryDialog = [&](int id, std::function<void()> onClosed) {
    EXPECT_EQ(id, 1004);
    ++shown;
    close = std::move(onClosed);
    return true;
  };
  Begin(1);
  GameFrames(600);  // the dialog is open: no sweep, no play
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(G_RedLine->state, 0);
  EXPECT_EQ(G_Game->Paused, 1);
  close();
  ASSERT_TRUE(PlayStarts());
  EXPECT_LT(G_Game->ElapsedPlayTime(), 100);
}

TEST_F(Session, EscapeMenuConfirmationsReopenTheMenu) {
  WriteStages({1}, true);
  Begin(1);
  ASSERT_TRUE(PlayStarts());
  G_Game->OpenMenu();
  ASSERT_TRUE(G_Game->Menu != nullptr);
  EXPECT_TRUE(G_WidgetManager.Contains(G_Game->Menu.get()));
  // "Main menu" asks first; "no" brings the menu back; the game stays paused.
  G_Game->DePress(TGameMenu::Button_MAINMENU_ID);
  EXPECT_EQ(G_Game->Paused, 1);
  G_Game->DePress(15002);
  EXPECT_TRUE(G_Game->Menu != nullptr);
  EXPECT_EQ(G_Game->MenuOpen, 1);
  // Confirmed without a main menu installed: the level goes on.
  int mainMenu = 0;
  G_GameHooks.GoToMainMenu = [&] { ++mainMenu; };
  G_Game->DePress(15001);
  EXPECT_EQ(mainMenu, 1);
  EXPECT_EQ(G_Game->MenuOpen, 0);
}

}  // namespace
}  // namespace velmora::test
