// TGame: the session screen that runs a level from its start to its win or
// loss (one instance, G_Game).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/widget.h"

namespace velmora {

class TAlarm;
class TGameMenu;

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
  int PausedTime = 0;  // paused and frozen time of this level, ms (the running stretch not yet in)
  int HeldTime = 0;    // paused time alone of this level, ms (the running pause not yet in)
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

  // --- the session's own bookkeeping ---
  // The in-level menu (or one of its confirmations, options, help) is open:
  // the game stays paused, and the red line's sweep waits.
  int MenuOpen = 0;
  std::shared_ptr<TGameMenu> Menu;
  // Start of the running time freeze (counted only while not paused).
  int FreezeStart = 0;
  int FreezeTracked = 0;
  // Black veil of the level's fades (1 = black).
  float FadeAlpha = 0;
  int FadingOut = 0;
  // The level could not be loaded (the stage stays empty).
  int LoadFailed = 0;
  // Story dialog of the level: waiting to open (StartDialogAt > 0), open,
  // finished (time it closed).
  int StartDialogId = 0, StartDialogAt = 0;
  int EndDialogId = 0, EndDialogAt = 0;
  int DialogOpen = 0;
  int DialogEndTime = 0;
  int HadDialog = 0;
  // The level-complete form (or game over) was handed to the menus.
  int FormShown = 0;
  int RoundBooked = 0;  // this round's time went into BonusTime, the skill and the totals
  int GameOverShown = 0;
  // The level's outcome as first seen: 0 open, 1 won, 2 lost. A level never
  // ends both ways: ResolveOutcome drops the later one.
  int Outcome = 0;
  void ResolveOutcome();
  // dt of the current update (the checks without an argument use it).
  float LastDt = 1;

  // Texts that fly in after a delay (start and end texts).
  struct TTimedText {
    int at = 0;
    std::string text;
    float x = 0, y = 0;
    int time = 0;
  };
  std::vector<TTimedText> TimedTexts;

  TGame();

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
  // Books this round's play time once: bonus share, skill, totals, log line.
  void BookRoundTime();
  void Clear();
  void Restart();
  // Skips the round (after a loss); false when skipping is refused here.
  bool Skip();
  void StartText();
  void EndText();
  void DePress(int id) override;
  void SetHided(int h) override;
  void AddedToManager() override;

  // The red line's opening sweep ended: the start pause ends (unless a
  // menu holds the game).
  void RedLineInPlace();
  // Level time used so far, without paused and frozen time (ms).
  int ElapsedPlayTime() const;
  // Clocks of the stage (ms, moving with G_Now otherwise). PlayNow stands
  // still while the game is paused or frozen: the level clock and the
  // trolleys' stays run on it. UnpausedNow stands still only while paused:
  // the contact timers of the stage's physics (a parasite's hold, the
  // yeti's frost) run on it, so a pause never counts toward a capture.
  int PlayNow() const;
  int UnpausedNow() const;
  // Level time left (ms; 0 when out of time; the length in relaxed mode).
  int TimeLeft() const;
  // Opens the in-level menu (Escape); ReopenMenu after a sub-dialog.
  void OpenMenu();
  void ReopenMenu();
  // The moving floor stops (won or skipped).
  void StopFloor();
  // Game over may offer a skip: not on levels 31 and 67, not on a custom
  // level, and not without skips left.
  bool CanSkip() const;
  // True when the level being played is the last round of its stage.
  bool LastRoundOfStage() const;
  // A story dialog opened / closed over the level (pauses the clock).
  void DialogOpened();
  void DialogClosed();
  // Start / end dialog of a stage and round (0 when none).
  static int StartDialogFor(int stage, int round, int mode);
  static int EndDialogFor(int stage, int round);
  // Shows a flying text centred on x at y for `time` ms, after `delay` ms.
  void FlyText(const std::string& text, float x, float y, int time, int delay);
  // Skill adjustment of a level length for the skill s.
  static int AdjustLength(int length, float skill);
};

// Entry point for the menus: shows the session screen and starts `level` in
// `mode` (NORMAL / RELAXED); a custom level never changes the saved campaign.
void StartLevel(int level, int mode, bool custom);

}  // namespace velmora
