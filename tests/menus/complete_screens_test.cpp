// Game over (retry, limited skip) and game complete (the campaign is marked
// finished before the progress starts over).
#include <filesystem>

#include "complete_fixture.h"
#include "menus/game_complete.h"
#include "menus/game_over.h"
#include "menus/scores.h"

using namespace velmora;

namespace {

using GameOverTest = CompleteTest;
using GameCompleteTest = CompleteTest;

}  // namespace

TEST_F(GameOverTest, SkipIsLockedWithoutSkipsOnTheGuardedLevelsAndOnCustomLevels) {
  struct Case {
    int level, skips, custom;
    bool locked;
  };
  const Case cases[] = {
      {5, 3, 0, false}, {5, 1, 0, false}, {5, 0, 0, true}, {31, 3, 0, true}, {67, 3, 0, true}, {5, 3, 1, true},
  };
  for (const auto& c : cases) {
    // The trace packs each case as level*100 + skips*10 + custom; for example {31, 3, 0} shows as
    // 3130.
    SCOPED_TRACE(c.level * 100 + c.skips * 10 + c.custom);
    // The manager is cleared for each case so the previous case's screen is not still listed.
    G_WidgetManager.Reset();
    G_Game->Level = c.level;
    G_Game->CustomLevel = c.custom;
    G_Player->Data->Skips = (uint8_t)c.skips;
    auto g = ShowGameOver();
    EXPECT_EQ(TGameOver::SkipLocked(), c.locked);
    EXPECT_EQ(g->BUTTON_SKIP->locked, c.locked ? 1 : 0);
    if (c.locked) {
      EXPECT_EQ(g->Text2, nullptr);
    }
    // A locked skip is refused.
    g->DePress(TGameOver::Button_SKIP_ID);
    EXPECT_EQ(g->PressedID, c.locked ? 0 : TGameOver::Button_SKIP_ID);
  }
}

TEST_F(GameOverTest, SlidesInWithItsButtonsAndSkipSpendsOneSkip) {
  G_Game->Level = 5;
  G_Player->Data->Skips = 2;
  auto g = ShowGameOver();
  // The screen starts 600 above the view and slides to 0. The loop waits for the Accel updater to
  // stop, with a cap of 300 frames.
  EXPECT_FLOAT_EQ(g->_y, -600);
  ASSERT_TRUE(InList(g->BUTTON_RETRY.get()));
  for (int i = 0; i < 300 && !(g->Updater->Accel && g->Updater->Accel->Stopped); ++i) Frames();
  EXPECT_NEAR(g->_y, 0, 1);
  // Buttons are placed relative to the panel: retry 200 to the right plus the canvas offset, skip
  // 486 down.
  EXPECT_FLOAT_EQ(g->BUTTON_RETRY->_x, g->_x + 200 + G_CanvasOffsetX);
  EXPECT_FLOAT_EQ(g->BUTTON_SKIP->_y, g->_y + 486);
  g->DePress(TGameOver::Button_SKIP_ID);
  // Once the screen leaves the list its buttons are gone as well. Exactly one skip is spent (2 to
  // 1), and the round is flagged as skipped and complete.
  for (int i = 0; i < 300 && InList(g.get()); ++i) Frames();
  EXPECT_FALSE(InList(g.get()));
  EXPECT_FALSE(InList(g->BUTTON_RETRY.get()));
  EXPECT_EQ(G_Player->Data->Skips, 1);
  EXPECT_EQ(G_Game->SkipRound, 1);
  EXPECT_EQ(G_Game->Complete, 1);
}

TEST_F(GameCompleteTest, TheFinishedCampaignIsMarkedBeforeProgressStartsOver) {
  // The profile starts on the last level with a score, is made current, and is saved so the later
  // reload has a file.
  auto p = TProfile::Create("Ann", true);
  ASSERT_NE(p, nullptr);
  p->SetUser();
  ASSERT_EQ(CurrentProfile(), p);
  p->data->Level = 67;
  p->data->Stage = 36;
  p->data->Scores = 123456;
  G_Game->Level = 67;
  G_Game->Stage = 36;
  G_Player->scores = 123456;
  G_Player->wallet.Set(900);
  ASSERT_TRUE(p->Save());

  auto g = ShowGameComplete();
  EXPECT_FLOAT_EQ(g->Fade->alpha, 1);  // fades in from black
  Frames(60);
  EXPECT_LE(g->Fade->alpha, 0);
  // The click goes through Update directly because Frames would clear Bt1Hit first.
  G_Mouse.Bt1Hit = 1;
  G_WidgetManager.Update(1);
  EXPECT_EQ(g->hiding, 1);
  // The fade-out adds 0.04 per frame, so it reaches black after 25 frames; 30 frames leave some
  // margin.
  Frames(30);  // 0.04 per frame: black after 25
  EXPECT_FALSE(InList(g.get()));

  // Score entered, campaign marked, progress erased, saved.
  TScores::ReadScores();
  EXPECT_EQ(G_ScoreTable.name[0][0], "Ann");
  EXPECT_EQ(G_ScoreTable.ScoreOf(0, 0), 123456);
  EXPECT_EQ(p->data->GameCompleted, 1);
  EXPECT_EQ(G_Player->scores, 0);
  EXPECT_EQ(G_Player->wallet.Coins(), 0);
  EXPECT_EQ(G_Game->Level, 1);
  // The flag is cleared in memory and reloaded from the header, which proves it was written to
  // disk.
  p->data->GameCompleted = 0;
  ASSERT_TRUE(p->LoadHeader());
  EXPECT_EQ(p->data->GameCompleted, 1);  // on disk too
  EXPECT_EQ(p->data->Scores, 0);
  EXPECT_EQ(p->data->Skips, 3);
}

// No profile is current, so the screen still closes, but no profile file is written.
TEST_F(GameCompleteTest, WithoutAPlayerNothingIsSavedAndTheCreditsStillFollow) {
  FinishCampaign();
  auto g = ShowGameComplete();
  // Alpha is forced to 0 so the test does not wait for the fade-in before the right-button hit.
  g->Fade->alpha = 0;
  G_Mouse.Bt2Hit = 1;
  G_WidgetManager.Update(1);
  Frames(30);
  EXPECT_FALSE(InList(g.get()));
  EXPECT_FALSE(std::filesystem::exists(File("Ann.dat")));
}
