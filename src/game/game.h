// TGame: the session screen that runs a level from its start to its win or
// loss (one instance, G_Game).
#pragma once

#include <memory>

#include "shell/widget.h"

namespace velmora {

class TAlarm;

class TGame : public TWidget {
 public:
  int GameMode = 0;  // NORMAL / RELAXED
  int SkipRound = 0;
  int Combos = 0;
  int MaxCombo = 0;
  int OrbicsReleased = 0;
  float BonusTime = 0;
  int LevelMoney = 0;
  int GenTime = 0;
  int parazite = 0;
  int FlushFlag = 0;
  int Over = 0;
  int GameType = 1;
  int Paused = 0;
  int PauseTime = 0;
  int PausedTime = 0;
  int Level = 1, Stage = 1;
  int PlayTime = 0;
  int TotalTime = 0;
  int Tick = 0;
  int Complete = 0;
  int Timer = 0;
  std::shared_ptr<TWidget> CompleteForm;  // the level-complete form (menus)
  int started = 0;
  int TimeWarning20 = 0, TimeWarning10 = 0;
  int LevelLengthTime = 0;
  int CompleteText = 0;
  int DialogEnd = 0;
  int Round = 1;
  int music = 0;
  std::shared_ptr<TAlarm> Alarm;
  std::shared_ptr<TWidget> Dialog;  // the story dialog of the level (story)
  int PauseState = 0;
  int CustomLevel = 0;
  int TimeFreeze = 0;
  int LevelCompleted = 0;

  // Begins the current level (Level, Stage, GameMode set by the caller).
  void Start();
  void Update(float dt) override;
  void Draw() override;
  void Pause(int p);
  void FadeCheck();
  void TimeCheck();
  void CompleteCheck();
  void LevelCompleteForm();
  void LevelComplete();
  void Clear();
  void Restart();
  void Skip();
  void StartText();
  void EndText();
  void DePress(int id) override;
};

// Entry point for the menus: shows the session screen and starts `level` in
// `mode` (NORMAL / RELAXED); a custom level never changes the saved campaign.
void StartLevel(int level, int mode, bool custom);

}  // namespace velmora
