// TGameData: one player's saved progress, as the puzzle game reads and
// updates it. Profiles (reading, writing, listing) live with the menus; the
// game only sees the record of the current player through G_Player.
#pragma once

#include <cstdint>

namespace velmora {

struct TGameData {
  int Stage = 0;
  int Level = 0;
  int Island = 0;    // 1 desert, 2 snow (0 is treated as 1)
  int Scores = 0;
  int Money = 0;
  int DayTime = 0;
  float Skill = 0;   // maintained by the session
  int GameMode = 0;  // NORMAL / RELAXED
  int GameCompleted = 0;
  uint8_t Skips = 3;
  // Back to a new game's values; a finished campaign stays finished.
  void EraseData() {
    int completed = GameCompleted;
    *this = TGameData();
    GameCompleted = completed;
  }
};

}  // namespace velmora
