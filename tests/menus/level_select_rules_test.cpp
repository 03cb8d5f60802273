// The level select's rules: which levels are open, the pages, the random
// pick, and the panel's record text.
#include <gtest/gtest.h>

#include "game/game.h"
#include "game/game_data.h"
#include "game/game_state.h"
#include "menus/level_select.h"
#include "menus/menus_install.h"
#include "platform/random.h"
#include "shell/globals.h"

namespace velmora {
namespace {

constexpr int kCount = 68;  // 67 level files found

struct Profile {
  const char* what;
  bool hasData;
  int level;  // the next level to play
  int completed;
  int openUpTo;  // highest open level (0: none)
  int random;    // levels the random pick chooses from
};

const Profile kProfiles[] = {
    {"no player", false, 0, 0, 0, 0},
    {"first start", true, 1, 0, 0, 0},
    {"after level 1", true, 2, 0, 1, 1},
    {"mid-campaign", true, 5, 0, 4, 4},
    {"last level to go", true, 67, 0, 66, 66},
    {"finished campaign", true, 68, 1, 67, 67},
    {"finished, saved level reset", true, 1, 1, 67, 67},
    {"saved level beyond the data", true, 200, 0, 67, 67},
};

TEST(LevelSelectRules, UnlockingOverProfiles) {
  for (const auto& p : kProfiles) {
    TGameData d;
    d.Level = p.level;
    d.GameCompleted = p.completed;
    const TGameData* data = p.hasData ? &d : nullptr;
    for (int id = 0; id <= 71; ++id) {
      const bool open = id >= 1 && id <= p.openUpTo;
      EXPECT_EQ(LevelUnlocked(id, data, kCount), open) << p.what << ", level " << id;
    }
    EXPECT_EQ(RandomLevelRange(data, kCount), p.random) << p.what;
  }
}

TEST(LevelSelectRules, SevenPagesForSixtySevenLevels) {
  EXPECT_EQ(LevelPages(kCount), 6);  // pages 0..6
  // The last page shows 61..67 and hides the three cells of 68..70.
  EXPECT_EQ(IconLevel(6, 0), 61);
  EXPECT_EQ(IconLevel(6, 6), 67);
  EXPECT_EQ(IconLevel(6, 9), 70);
  EXPECT_EQ(IconCell(9), 11);
  TGameData done;
  done.GameCompleted = 1;
  for (int k = 7; k < 10; ++k) EXPECT_FALSE(LevelUnlocked(IconLevel(6, k), &done, kCount));
  // With fewer levels shipped, a finished campaign never opens a missing one.
  EXPECT_FALSE(LevelUnlocked(31, &done, 31));
  EXPECT_TRUE(LevelUnlocked(30, &done, 31));
  EXPECT_EQ(RandomLevelRange(&done, 31), 30);
}

TEST(LevelSelectRules, RandomNeverPicksALockedLevel) {
  for (const auto& p : kProfiles) {
    TGameData d;
    d.Level = p.level;
    d.GameCompleted = p.completed;
    const TGameData* data = p.hasData ? &d : nullptr;
    const int n = RandomLevelRange(data, kCount);
    SeedRnd(7);
    for (int i = 0; i < 200 && n > 0; ++i) {
      const int pick = Rand(1, n);
      EXPECT_TRUE(LevelUnlocked(pick, data, kCount)) << p.what << " picked " << pick;
    }
  }
}

TEST(LevelSelectRules, PicturePaths) {
  EXPECT_EQ(LevelPicturePath(7), "data/img/gui/level_select/007.jpg");
  EXPECT_EQ(LevelPicturePath(67), "data/img/gui/level_select/067.jpg");
}

// The panel's record text follows the mode box.
TEST(LevelSelectRules, RecordFollowsTheMode) {
  ResetGameState();
  auto ls = std::make_shared<TLevelSelect>();
  auto icon = std::make_shared<TLevelIcon>();
  icon->id = 3;
  icon->Locked = 0;
  icon->NormalRecord.names[0] = "Ann";
  icon->NormalRecord.scores[0] = 12345;
  icon->RelaxedRecord.names[0] = "Bob";
  icon->RelaxedRecord.scores[0] = 500;
  G_Game->GameMode = NORMAL;
  ls->IconPressed(icon);
  EXPECT_EQ(ls->SelectedID, 3);
  EXPECT_EQ(ls->NamesText.substr(0, 6), "1. Ann");
  EXPECT_EQ(ls->ScoresText.substr(0, 6), "12,345");
  ls->CheckBoxChecked(TLevelSelect::CB_RELAXED_ID, 1);
  EXPECT_EQ(G_Game->GameMode, RELAXED);
  EXPECT_EQ(ls->NamesText.substr(0, 6), "1. Bob");
  EXPECT_EQ(ls->ScoresText.substr(0, 3), "500");
  // PLAY is refused for a locked level.
  icon->Locked = 1;
  ls->DePress(TLevelSelect::BUTTON_PLAY_ID);
  EXPECT_EQ(ls->PressedID, 0);
}

}  // namespace
}  // namespace velmora
