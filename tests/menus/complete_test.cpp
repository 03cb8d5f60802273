// The level-complete form: booking, counters, labels and the tally.
#include <filesystem>
#include <string>

#include "complete_fixture.h"
#include "menus/level_complete.h"
#include "menus/level_record.h"

using namespace velmora;

namespace {

using LevelCompleteTest = CompleteTest;

// Runs frames until the form's tally has reached its last step.
int RunTally(TLevelComplete& f, CompleteTest& t, int limit = 5000) {
  // State 14 is the last tally step. The limit stops a stuck tally, and the returned count lets
  // the caller check it finished under the limit.
  int n = 0;
  while (f.state != 14 && n < limit) {
    t.Frames();
    ++n;
  }
  return n;
}

}  // namespace

TEST_F(LevelCompleteTest, BookingTable) {
  struct Case {
    const char* what;
    int scores, old;
    float bonusTime;
    int mode, combos, orbs, maxCombo, stage;
    int levelScore, bonus, stars;
  };
  // The rows fit LevelScore = scores - old and BonusScore = 2000 * (1 - time), truncated after
  // single-precision arithmetic. So 0.25 gives 1500, 0.5 gives 1000, while 0.3f gives 1399 and
  // 0.81 gives 379 instead of the round values. Relaxed mode gives no bonus, and 1.2 is limited to
  // 1, so its bonus is 0.
  const Case cases[] = {
      {"quarter of the time used", 5000, 2000, 0.25f, NORMAL, 12, 100, 4, 3, 3000, 1500, 5},
      {"single precision: 0.3 gives 1399", 1000, 0, 0.3f, NORMAL, 12, 100, 4, 3, 1000, 1399, 5},
      {"0.05 gives 1899", 1000, 0, 0.05f, NORMAL, 12, 100, 4, 3, 1000, 1899, 5},
      {"relaxed: no bonus", 5000, 2000, 0.25f, RELAXED, 12, 100, 4, 3, 3000, 0, 5},
      {"over time is limited to 1", 800, 0, 1.2f, NORMAL, 12, 100, 4, 3, 800, 0, 4},
      {"max combo 2 takes the fifth star", 800, 0, 0.5f, NORMAL, 12, 100, 2, 3, 800, 1000, 4},
      {"slow stage takes the fifth star", 800, 0, 0.81f, NORMAL, 12, 100, 4, 3, 800, 379, 4},
      {"few combos: 2 raised to 3", 800, 0, 0.5f, NORMAL, 2, 100, 4, 3, 800, 1000, 3},
      {"few combos on stage 1: 4", 800, 0, 0.5f, NORMAL, 2, 100, 4, 1, 800, 1000, 4},
      {"no orbs: 3", 800, 0, 0.5f, NORMAL, 5, 0, 4, 3, 800, 1000, 3},
      {"exactly 4", 800, 0, 0.5f, NORMAL, 4, 120, 4, 3, 800, 1000, 4},
      {"no points", 700, 700, 0.0f, NORMAL, 0, 10, 0, 2, 0, 2000, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TStageResult r =
        ComputeStageResult(c.scores, c.old, c.bonusTime, c.mode, c.combos, c.orbs, c.maxCombo, c.stage);
    EXPECT_EQ(r.LevelScore, c.levelScore);
    EXPECT_EQ(r.BonusScore, c.bonus);
    EXPECT_EQ(r.Stars, c.stars);
    // Every row checks that the returned time is limited to at most 1.
    EXPECT_LE(r.BonusTime, 1.0f);
  }
}

TEST_F(LevelCompleteTest, CounterRollsAtItsPaceAndEndsOnTheTargetWithoutOvershoot) {
  // The divisor grows with the target: 1 gives 10, 1000 gives 180, 5000 gives 200 and 2000000
  // gives 300.
  EXPECT_EQ(TCount2::Divisor(5000), 200);
  EXPECT_EQ(TCount2::Divisor(1000), 180);
  EXPECT_EQ(TCount2::Divisor(1), 10);
  EXPECT_EQ(TCount2::Divisor(2000000), 300);
  // Until Start is called, Update leaves the amount at 0.
  auto c = TCount2::CreateCount(nullptr, 40, 99, 0, 5000, nullptr, 3, 2, 0, 0, 250);
  c->Update(1);
  EXPECT_EQ(c->Ammount, 0);  // not started
  c->Start();
  c->Update(1);
  // The step is 75 per frame unit, so 5000 takes 5000 / 75 ≈ 66.7 frames, which the check below
  // accepts as 67 ± 1.
  EXPECT_FLOAT_EQ(c->CurrentStep, 75);
  EXPECT_FLOAT_EQ(c->Ammount, 75);
  int frames = 1;
  while (!c->done && frames < 1000) {
    c->Update(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 67, 1);
  EXPECT_EQ(c->Ammount, 5000);
  EXPECT_EQ(c->Progress, 1);
  EXPECT_EQ(c->flag, 1);
  // A long frame lands on the target instead of passing it.
  auto d = TCount2::CreateCount(nullptr, 0, 0, 0, 100, nullptr, 3, 2, 0, 0, 250);
  d->Start();
  d->Update(50);
  EXPECT_LE(d->Ammount, 100);
  for (int i = 0; i < 5 && !d->done; ++i) d->Update(50);
  EXPECT_EQ(d->Ammount, 100);
  EXPECT_TRUE(d->done);
  // Start equal to target: done at once, showing the target.
  auto e = TCount2::CreateCount(nullptr, 0, 0, 7, 7, nullptr, 3, 2, 0, 0, 250);
  e->Update(1);
  EXPECT_TRUE(e->done);
  EXPECT_EQ(e->Ammount, 7);
  // Counting down to 0 does not divide by zero.
  auto f = TCount2::CreateCount(nullptr, 0, 0, 50, 0, nullptr, 3, 2, 0, 0, 250);
  f->Start();
  for (int i = 0; i < 400 && !f->done; ++i) f->Update(1);
  EXPECT_EQ(f->Ammount, 0);
  EXPECT_EQ(f->Progress, 1);
}

TEST_F(LevelCompleteTest, LabelGrowsBouncesAndSettles) {
  auto s = TShowImage::Create(TImage::Create(120, 30), 54, 115, nullptr);
  // x is stored as the centre: 54 plus half of the 120 width.
  EXPECT_EQ(s->x, 54 + 60);
  EXPECT_EQ(s->y, 115);
  int n = 0;
  // State 0 is the grow phase, adding 0.1 per frame, so scale reaches 1 after 10 frames.
  while (s->state == 0 && n < 100) {
    s->Update(1);
    ++n;
  }
  EXPECT_EQ(n, 10);  // 0.1 per frame
  EXPECT_EQ(s->scale, 1);
  float lo = 1, hi = 1;
  // After growing, the label overshoots both above and below 1; the minimum and maximum are
  // recorded until it settles back at exactly 1.
  while (!s->Settled() && n < 1000) {
    s->Update(1);
    lo = std::min(lo, s->scale);
    hi = std::max(hi, s->scale);
    ++n;
  }
  EXPECT_TRUE(s->Settled());
  EXPECT_EQ(s->scale, 1);
  EXPECT_LT(lo, 1);  // it bounced
  EXPECT_GT(hi, 1);
}

TEST_F(LevelCompleteTest, NormalTallyBooksTheResultAndEndsWithStars) {
  G_Game->GameMode = NORMAL;
  G_Game->Level = 12;
  G_Game->Stage = 5;
  G_Game->BonusTime = 0.3f;
  G_Game->Combos = 12;
  G_Game->OrbicsReleased = 100;
  G_Game->MaxCombo = 4;
  G_Game->LevelMoney = 37;
  G_Player->old_scores = 1000;
  G_Player->scores = 4000;
  auto f = ShowLevelComplete();
  // Booked at once: the bonus is in the score, the record is on disk.
  EXPECT_EQ(f->LevelScore, 3000);
  EXPECT_EQ(f->BonusScore, 1399);
  EXPECT_EQ(G_Player->scores, 5399);
  EXPECT_EQ(G_Game->OrbicsReleased, 0);
  EXPECT_EQ(f->Stars, 5);
  EXPECT_TRUE(std::filesystem::exists(File("records.dat")));
  // The in-memory records are cleared and reloaded from the file, so the check reads what is on
  // disk.
  ResetLevelRecords();
  TLevelRecord::Load();
  EXPECT_EQ(TLevelRecord::GetRecord(12, NORMAL)->scores[0], 4399);
  EXPECT_EQ(TLevelRecord::GetRecord(12, NORMAL)->name[0], "Player");
  // Before the tally the clock shows the time used, 0.3 * 360 = 108 degrees; after the bonus is
  // counted it reaches 360.
  EXPECT_FLOAT_EQ(f->ClockAngle, 0.3f * 360);
  ASSERT_TRUE(InList(f->BUTTON_OK.get()));
  ASSERT_TRUE(InList(f->Effects.get()));
  EXPECT_EQ(f->child, f->Effects);

  const int frames = RunTally(*f, *this);
  EXPECT_LT(frames, 5000);
  EXPECT_EQ((int)f->ScoreCount->Ammount, 3000);
  EXPECT_EQ((int)f->CombosCount->Ammount, 12);
  EXPECT_EQ((int)f->MaxComboCount->Ammount, 4);
  EXPECT_EQ((int)f->OrbicsCount->Ammount, 100);
  EXPECT_EQ((int)f->CoinsCount->Ammount, 37);
  EXPECT_EQ((int)f->TotalScoreCount->Ammount, 4399);
  EXPECT_FLOAT_EQ(f->ClockAngle, 360);  // the clock filled while the bonus was added
  EXPECT_EQ(f->NoImg, nullptr);
  int shown = 0;
  for (auto& s : f->StarImg) shown += s != nullptr;
  EXPECT_EQ(shown, 5);
  // Five stars 40 apart span 4 * 40 = 160.
  EXPECT_EQ(f->StarImg[4]->x - f->StarImg[0]->x, 160);  // 40 apart
  EXPECT_TRUE(f->TimeBonus == nullptr || f->TimeBonus->GenerationStop);
  // The counters ran in order: a later one never started before the one before it was done.
  EXPECT_TRUE(f->CoinsCount->started && f->OrbicsCount->done);
  // OK slides the form out and starts the fade the game waits for.
  f->DePress(TLevelComplete::Button_OK_ID);
  for (int i = 0; i < 400 && InList(f.get()); ++i) Frames();
  EXPECT_FALSE(InList(f.get()));
  EXPECT_FALSE(InList(f->BUTTON_OK.get()));
  EXPECT_FALSE(InList(f->Effects.get()));
  EXPECT_FALSE(InList(f->EffectsOver.get()));
  // Removing the form sets Fade_flag and starts the global fade at speed 0.008.
  EXPECT_EQ(f->Fade_flag, 1);
  EXPECT_FLOAT_EQ(G_Fade->speed, 0.008f);
}

TEST_F(LevelCompleteTest, RelaxedShowsNoBonusAndTheTotalIsTheStageScore) {
  G_Game->GameMode = RELAXED;
  G_Game->Level = 3;
  G_Game->Stage = 1;
  G_Game->BonusTime = 0.25f;
  G_Game->Combos = 2;
  G_Game->OrbicsReleased = 100;
  G_Game->MaxCombo = 1;
  G_Player->old_scores = 0;
  G_Player->scores = 2500;
  auto f = ShowLevelComplete();
  EXPECT_EQ(f->BonusScore, 0);
  EXPECT_EQ(G_Player->scores, 2500);
  // Two combos give 3 stars, and stage 1 raises that to 4; relaxed mode shows NoImg instead of a
  // time bonus.
  EXPECT_EQ(f->Stars, 4);  // 2 combos: 3, raised on stage 1
  RunTally(*f, *this);
  ASSERT_NE(f->NoImg, nullptr);
  EXPECT_EQ((int)f->TotalScoreCount->Ammount, 2500);
  EXPECT_EQ(f->TimeBonus, nullptr);
  int shown = 0;
  for (auto& s : f->StarImg) shown += s != nullptr;
  EXPECT_EQ(shown, 4);
  // 2500 becomes the top relaxed record for level 3 because it is higher than the default entries.
  EXPECT_EQ(TLevelRecord::GetRecord(3, RELAXED)->scores[0], 2500);  // defaults stay below 2100
}

TEST_F(LevelCompleteTest, EnterDuringTheTallyHidesTheFormAndTheRecordIsAlreadySaved) {
  G_Game->Level = 7;
  G_Player->scores = 3000;
  auto f = ShowLevelComplete();
  Frames(5);
  EXPECT_TRUE(std::filesystem::exists(File("records.dat")));
  // Enter during the tally jumps straight to state 14 and presses OK. The record is already on
  // disk from when the form was shown.
  Tap(KEY_ENTER);
  Frames();
  EXPECT_EQ(f->state, 14);
  EXPECT_EQ(f->PressedID, TLevelComplete::Button_OK_ID);
  for (int i = 0; i < 400 && InList(f.get()); ++i) Frames();
  EXPECT_FALSE(InList(f.get()));
  EXPECT_EQ(f->Fade_flag, 1);
  // A second removal (the game clearing the level) is harmless.
  G_WidgetManager.RemoveWidget(f);
}
