/*
 * Runs one level as a widget. Start resets the round's flags and clock, loads the level and holds
 * a start pause until the red line, or a story dialog before it, lets play begin. Each Update
 * steps blocks, bricks, player, interface and world and shows due texts and dialogs. TimeCheck,
 * FadeCheck and CompleteCheck then decide loss and win, and ResolveOutcome keeps only the first of
 * the two. A won round books its time, and LevelComplete moves on to the next round, stage or
 * menu. Menus, dialogs, the stage form and screen changes go through G_GameHooks, and the level
 * carries on where a hook is absent.
 */
#include "game/game.h"

#include <algorithm>
#include <cmath>

#include "content/bm_font.h"
#include "content/log.h"
#include "content/res_manager.h"
#include "content/text_tables.h"
#include "effects/alarm.h"
#include "effects/chain_lights.h"
#include "effects/flying_char.h"
#include "effects/visuals.h"
#include "game/block.h"
#include "game/brick.h"
#include "game/game_data.h"
#include "game/game_hooks.h"
#include "game/game_menu.h"
#include "game/game_state.h"
#include "game/ingame_interface.h"
#include "game/level.h"
#include "game/moving_floor.h"
#include "game/player.h"
#include "game/red_line.h"
#include "game/thermometer.h"
#include "game/trolley.h"
#include "game/world.h"
#include "game/world_image.h"
#include "physics/obstacle.h"
#include "gui/message_box.h"
#include "platform/graphics.h"
#include "platform/graphics_state.h"
#include "platform/input.h"
#include "shell/frame.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "shell/widget.h"
#include "shell/sound.h"

namespace velmora {

namespace {

// Fade steps per unit of dt: from full black the fade-in clears after 100 units, and the fade-out
// closes after 125.
constexpr float kFadeIn = 0.01f;
constexpr float kFadeOut = 0.008f;

const std::string& Text(int n) { return TableText(G_StringDat, n); }

// An empty table entry gives the English fallback.
std::string TextOr(int n, const char* fallback) {
  const std::string& s = Text(n);
  return s.empty() ? std::string(fallback) : s;
}

// Falls back to FONT_HI; null without a resource manager.
TBMFontRef InGameFont() {
  if (!G_ResManager) return nullptr;
  TBMFontRef f = G_ResManager->GetBMFont("FONT_INGAME");
  if (!f) f = G_ResManager->GetBMFont("FONT_HI");
  return f;
}

// Game types won by clearing the stage; CompleteCheck turns types 2, 20 and 200 into 1, 10 and
// 100.
bool ClearStageType(int t) { return t == 1 || t == 4 || t == 6 || t == 10 || t == 100; }

bool HasGameData() { return G_Player && G_Player->Data; }

void SetPlayerEnabled(int e) {
  if (G_Player) G_Player->enabled = e;
}

}  // namespace

TGame::TGame() {
  Clip = TClip::NONE;
  MouseSensetive = 0;
  Resize(0, 0, 800, 600);
}

// A skill s inside (0, 1) scales the clock; other values leave it unchanged. Up to 0.8 the change
// runs from half off to none: 120000 ms at s = 0.4 gives 120000 - 30000 = 90000. Above 0.8 it adds
// up to half: s = 0.9 gives 150000.
int TGame::AdjustLength(int length, float s) {
  if (!(s > 0 && s < 1)) return length;
  if (s <= 0.8f) return length + int(float(length) * (1.25f * s - 1) / 2);
  return length + int(float(length) * (5 * s - 4) / 2);
}

// The first entry matching stage and round gives the dialog id, and 0 means none. Dialog 2036 is
// only used in normal mode.
int TGame::StartDialogFor(int stage, int round, int mode) {
  struct E {
    int s, r, d;
  };
  static const E table[] = {{1, 1, 1004},  {1, 2, 1005},  {2, 1, 1009},  {4, 1, 1012},  {5, 1, 1017},
                            {6, 1, 1022},  {8, 1, 1026},  {11, 1, 1033}, {11, 2, 1035}, {12, 1, 1049},
                            {15, 2, 1039}, {16, 1, 1045}, {17, 1, 2006}, {17, 2, 2007}, {20, 1, 2012},
                            {22, 1, 2035}, {24, 2, 2015}, {26, 2, 2036}, {27, 1, 2037}, {29, 1, 2038},
                            {30, 2, 2039}, {33, 2, 2029}, {34, 1, 2030}};
  for (const auto& e : table) {
    if (e.s == stage && e.r == round) {
      if (e.d == 2036 && mode != NORMAL) return 0;
      return e.d;
    }
  }
  return 0;
}

// The same lookup for the dialog after a won round, without the mode rule.
int TGame::EndDialogFor(int stage, int round) {
  struct E {
    int s, r, d;
  };
  static const E table[] = {{1, 2, 1006},  {2, 2, 1010},  {3, 2, 1013},  {5, 2, 1018},  {6, 2, 1023},
                            {8, 2, 1027},  {11, 1, 1034}, {11, 2, 1036}, {12, 2, 1050}, {15, 2, 1040},
                            {16, 1, 1046}, {17, 2, 2008}, {34, 1, 2031}};
  for (const auto& e : table)
    if (e.s == stage && e.r == round) return e.d;
  return 0;
}

// Example: PlayTime 10000 at start, 3000 ms booked in PausedTime and G_Now 25000 give 22000, so
// ElapsedPlayTime reports 12000.
int TGame::PlayNow() const {
  int t = G_Now - PausedTime;
  // A running pause or freeze does not count (its time is booked when it ends).
  if (Paused) t -= G_Now - PauseTime;
  else if (FreezeTracked) t -= G_Now - FreezeStart;
  return t;
}

// Leaves out pauses only, so time spent in a freeze still counts here.
int TGame::UnpausedNow() const { return G_Now - HeldTime - (Paused ? G_Now - PauseTime : 0); }

int TGame::ElapsedPlayTime() const { return std::max(0, PlayNow() - PlayTime); }

// Relaxed mode and levels without a clock report the full length, never below 0.
int TGame::TimeLeft() const {
  if (GameMode != NORMAL || LevelLengthTime <= 0) return std::max(0, LevelLengthTime);
  return std::max(0, LevelLengthTime - ElapsedPlayTime());
}

// Custom levels, levels 31 and 67, and a profile with no skips left cannot skip; without game data
// skipping stays allowed.
bool TGame::CanSkip() const {
  if (CustomLevel) return false;
  if (Level == 31 || Level == 67) return false;
  if (HasGameData() && G_Player->Data->Skips == 0) return false;
  return true;
}

// True for custom levels, past the last level, and when the next level belongs to a later stage.
bool TGame::LastRoundOfStage() const {
  if (CustomLevel) return true;
  int next = Level + 1;
  if (next >= G_LevelCount) return true;
  return TLevel::GetInfo(next, 0) > Stage;
}

// Queued texts are shown by Update once G_Now reaches at. A negative delay counts as none, and an
// empty text is dropped.
void TGame::FlyText(const std::string& text, float x, float y, int time, int delay) {
  if (text.empty()) return;
  TTimedText t;
  t.at = G_Now + std::max(0, delay);
  t.text = text;
  t.x = x;
  t.y = y;
  t.time = time;
  TimedTexts.push_back(t);
}

// Level and round appear after 200 ms and Go! after 2000 ms, each centred on x = 400 by Update.
void TGame::StartText() {
  std::string level = TextOr(6, "Level") + " " + std::to_string(Level);
  FlyText(level, 400, 230, 1000, 200);
  if (!CustomLevel) FlyText(TextOr(61, "Round") + " " + std::to_string(Round), 400, 265, 1000, 200);
  FlyText(TextOr(8, "Go!"), 400, 230, 400, 2000);
  // The start text starts the red line; its sweep ends the start pause.
  if (G_RedLine) G_RedLine->Start(2000);
  if (G_Player) G_Player->enable_hover = 1;
}

void TGame::EndText() {
  std::string s = LastRoundOfStage() ? TextOr(62, "Level complete!") : TextOr(63, "Round complete!");
  FlyText(s, 400, 230, 1200, 200);
}

// Every round starts here. The outcome flags are cleared before the level loads, so nothing of the
// previous round's result carries over. The clock restarts at G_Now, and the start pause
// (PauseState 1) lasts until RedLineInPlace clears it. With a story dialog and its hook, StartText
// waits until the dialog closes, which opens 1500 ms after the start.
void TGame::Start() {
  if (G_Mouse.custom == 0) G_Mouse.Hide();
  FlushMouse();
  // The previous alarm is removed before a fresh, paused one replaces it.
  if (Alarm) Alarm->Remove();
  Alarm = TAlarm::Create(1, 0.01f);
  if (Alarm) Alarm->Pause(1);
  SetPlayerEnabled(1);
  music = 0;
  if (G_Thermometer) G_Thermometer->Init();
  if (G_RedLine) G_RedLine->Reset();
  if (G_InGameInterface) G_InGameInterface->Clear();
  // A new level is neither won nor lost; its clock starts from nothing.
  Complete = 0;
  Over = 0;
  Outcome = 0;
  SkipRound = 0;
  LevelCompleted = 0;
  DialogEnd = 0;
  CompleteText = 0;
  FormShown = 0;
  RoundBooked = 0;
  CompleteForm.reset();
  // The veil the level-complete form drew over the finished stage lifts.
  if (G_Fade) G_Fade->Init(0, 0, 1);
  GameOverShown = 0;
  TimeFreeze = 0;
  FreezeTracked = 0;
  MenuOpen = 0;
  Timer = 0;
  PausedTime = 0;
  HeldTime = 0;
  Paused = 0;
  TimedTexts.clear();
  FadingOut = 0;
  TBrick::Clear();

  LoadFailed = 0;
  // LoadFailed keeps Update and Draw away from blocks, bricks, player and world, and keeps
  // CompleteCheck from ever declaring a win.
  if (!G_Level || !G_Level->Load(Level)) {
    LoadFailed = 1;
    LogWrite("Level " + std::to_string(Level) + " could not be loaded" +
                 (G_Level && !G_Level->LastError.empty() ? ": " + G_Level->LastError : std::string()),
             LOG_ERROR, "ingame");
  }
  LevelLengthTime = G_Level ? G_Level->time : 0;
  // The profile's skill stretches or shortens the clock through AdjustLength.
  if (HasGameData()) LevelLengthTime = AdjustLength(LevelLengthTime, G_Player->Data->Skill);
  if (G_InGameInterface) {
    // Both spellings of the snow tileset pick village 2.
    G_InGameInterface->SetVillage(G_Level && (G_Level->tileset == "snow" || G_Level->tileset == "Snow") ? 2 : 1);
    G_InGameInterface->SetBack(Level);
    G_InGameInterface->ClockAngle = 0;
    // The clock shows whole seconds.
    G_InGameInterface->ClockTime = LevelLengthTime / 1000;
  }
  // The money and score a retry of the stage goes back to.
  if (G_Player && Round <= 1) {
    G_Player->wallet.BeginStage();
    G_Player->old_scores = G_Player->scores;
  }

  TChainLights::Stop();
  TimeWarning20 = 0;
  TimeWarning10 = 0;
  started = 1;
  FadeAlpha = 1;
  PlayTime = G_Now;
  // Pause(0) is refused while PauseState is 1, so only RedLineInPlace or the confirmed main-menu
  // and island choices in DePress end this pause.
  Pause(1);
  PauseState = 1;
  Dialog.reset();
  DialogOpen = 0;
  HadDialog = 0;
  DialogEndTime = 0;
  EndDialogId = EndDialogAt = 0;
  // Custom levels and failed loads get no start dialog. Without the ShowStoryDialog hook the id is
  // dropped and the start texts run at once.
  StartDialogId = CustomLevel || LoadFailed ? 0 : StartDialogFor(Stage, Round, GameMode);
  StartDialogAt = 0;
  if (StartDialogId && G_GameHooks.ShowStoryDialog) {
    StartDialogAt = G_Now + 1500;
    HadDialog = 1;
  } else {
    StartDialogId = 0;
    StartText();
  }
  if (G_Player && !LoadFailed) G_Player->Init();
  LogWrite("Level " + std::to_string(Level) + " (stage " + std::to_string(Stage) + ", round " +
               std::to_string(Round) + ") started, " + (GameMode == RELAXED ? "relaxed" : "normal") + " mode",
           LOG_MESSAGE, "ingame");
}

void TGame::DialogOpened() {
  DialogOpen = 1;
  Pause(1);
}

// A start dialog closing during the start pause brings the start texts, and the pause stays until
// the red line is in place; any other dialog resumes play. DialogEndTime feeds CompleteCheck and
// the music delay.
void TGame::DialogClosed() {
  DialogOpen = 0;
  DialogEndTime = G_Now;
  Dialog.reset();
  if (!Complete && PauseState == 1) {
    // The start dialog closed: now the start texts and the red line.
    StartText();
  } else {
    Pause(0);
  }
}

// A menu or dialog still open keeps the game paused; its own closing resumes play.
void TGame::RedLineInPlace() {
  PauseState = 0;
  if (!MenuOpen && !DialogOpen) Pause(0);
}

// A call with the current state does nothing, and resuming is refused during the start pause.
// Resuming adds the pause's length to Timer, PausedTime and HeldTime, so the clock and the
// Timer-based waits skip it. A 3000 ms pause taken 500 ms after a win still leaves 1500 ms of the
// 2000 ms wait.
void TGame::Pause(int p) {
  p = p ? 1 : 0;
  if (p == Paused) return;
  if (!p && PauseState == 1) return;
  if (G_Player) G_Player->enable_hover = 0;
  if (p) {
    // A running freeze closes its stretch: the pause takes over the clock.
    if (FreezeTracked) PausedTime += G_Now - FreezeStart;
    Paused = 1;
    PauseTime = G_Now;
    if (G_Player) {
      G_Player->speed = 0;
      G_Player->enabled = 0;
    }
  } else {
    int d = G_Now - PauseTime;
    Timer += d;
    PausedTime += d;
    HeldTime += d;
    // A won level keeps the player disabled, while a lost one turns it back on.
    if (G_Player) G_Player->enabled = Complete ? 0 : 1;
    if (Over) SetPlayerEnabled(1);
    Paused = 0;
    // The freeze's earlier stretch was booked when the pause began, so it is counted afresh from
    // now.
    if (FreezeTracked) FreezeStart = G_Now;
    if (FormShown) G_Mouse.Show();
    else if (G_Mouse.custom == 0) G_Mouse.Hide();
  }
}

// The clock runs out only in normal mode, for a level with a clock, while play is unpaused,
// unskipped and unfrozen. The hand's angle is rounded down to thousandths of the level, so 30000
// ms of 120000 gives 90 degrees. Time is up only once the angle passes 360, one thousandth later:
// 120120 ms in that example.
void TGame::TimeCheck() {
  if (GameMode != NORMAL || Paused || SkipRound || TimeFreeze) return;
  if (LevelLengthTime <= 0) return;  // a level without a clock
  int elapsed = ElapsedPlayTime();
  float angle = std::floor(float(elapsed) / float(LevelLengthTime) * 1000.0f) / 1000.0f * 360.0f;
  if (!Complete && G_InGameInterface) G_InGameInterface->ClockAngle = std::min(angle, 360.0f);
  if (angle > 360) {
    if (!Over && !Complete) {
      LogWrite("Out of time", LOG_MESSAGE, "ingame");
      SetPlayerEnabled(0);
      Over = 1;
      StopSound("SOUND_CLOCK_WARNING");
      Timer = G_Now;
      if (G_InGameInterface) G_InGameInterface->ClockTime = 0;
      TBMFontRef font = InGameFont();
      std::string t = TextOr(3, "Time's up!");
      // The text is centred on x = 380.
      TFlyingChar::CreateFlyingText(t, 380 - TFlyingChar::TextWidth(font, t) / 2, 260, 1200, 1, font, 0, 0, 1);
    }
    return;
  }
  // The clock light comes on at 25 s left and the warning sound at 15 s, each once per level;
  // Start clears both flags.
  int left = LevelLengthTime - elapsed;
  if (G_InGameInterface) G_InGameInterface->ClockTime = std::max(0, left / 1000);
  if (Over || Complete) return;
  if (left <= 25000 && !TimeWarning20) {
    TimeWarning20 = 1;
    if (G_InGameInterface) G_InGameInterface->SetClockLight(1);
  }
  if (left <= 15000 && !TimeWarning10) {
    TimeWarning10 = 1;
    PlaySound("SOUND_CLOCK_WARNING");
  }
}

// The fade-in runs from Start, or from a skip, down to transparent. 2000 ms after a loss the
// fade-out begins. Once it is black, the level is lost through OnLevelLost, or, without that hook,
// the stage restarts.
void TGame::FadeCheck() {
  float dt = LastDt;
  if (started) {
    FadeAlpha -= kFadeIn * dt;
    if (FadeAlpha <= 0) {
      FadeAlpha = 0;
      started = 0;
    }
  }
  if (Over && !Complete && G_Now - Timer >= 2000 && !GameOverShown) {
    FadingOut = 1;
    FadeAlpha = std::min(1.0f, FadeAlpha + kFadeOut * dt);
    if (FadeAlpha >= 1) {
      GameOverShown = 1;
      StopSound("SOUND_REDLINE_WARNING");
      if (G_GameHooks.OnLevelLost) {
        G_GameHooks.OnLevelLost();
      } else {
        // No game-over screen: the stage starts again.
        Clear();
        Restart();
      }
    }
  }
}

// Release-N types become clearing types once enough creatures are out. A clearing level is won
// when the current trolley is empty with the release target met, or when G_ReleasedBlockCount is 0
// or less, but never while a brick or an obstacle remains. After the win come the end text and
// dialog, then the stage form on the stage's last round, then the fade-out that calls
// LevelComplete once.
void TGame::CompleteCheck() {
  // A lost level is never won as well.
  if (Over || LoadFailed) return;
  if (!Paused && !Complete) {
    float released = G_Player ? G_Player->ReleasedCreatures : 0;
    float target = G_World ? G_World->CreaturesToRelease : 0;
    // Release-N types turn into clear-the-stage once N are out.
    if ((GameType == 2 || GameType == 20 || GameType == 200) && released >= target) {
      GameType = GameType == 2 ? 1 : (GameType == 20 ? 10 : 100);
      TChainLights::Stop();
    }
    if (ClearStageType(GameType)) {
      bool won = false;
      auto cur = TTrolley::Current();
      if (cur && released >= target && cur->Blocks.Empty()) won = true;
      if (G_ReleasedBlockCount <= 0) won = true;
      if (G_BrickCount > 0 || TObstacle::Count() > 0) won = false;
      if (won) {
        Timer = G_Now;
        Complete = 1;
        StopSound("SOUND_CLOCK_WARNING");
        PlaySound("SOUND_THERMOMETER");
        SetPlayerEnabled(0);
        OrbicsReleased += int(released);
        StopFloor();
        LogWrite("Level won", LOG_MESSAGE, "ingame");
      }
    }
  }
  if (!Complete) return;
  // Waits for play to resume; the lines below lift a skip's pause once nothing else is open.
  if (!DialogEnd && !Paused) {
    DialogEnd = 1;
    EndText();
    EndDialogId = CustomLevel ? 0 : EndDialogFor(Stage, Round);
    if (EndDialogId && G_GameHooks.ShowStoryDialog) {
      // Dialog 1034 waits 1000 ms, others open at once.
      EndDialogAt = G_Now + (EndDialogId == 1034 ? 1000 : 0);
      HadDialog = 1;
    } else {
      EndDialogId = 0;
    }
  }
  if (Paused) {
    if (!DialogOpen && !MenuOpen && !FormShown) Pause(0);
    return;
  }
  // Nothing happens in the first 400 ms after the win, nor after LevelComplete has run.
  if (G_Now - Timer < 400 || LevelCompleted) return;
  // Without an end dialog the wait is 2000 ms. With one, it ends once the dialog closed after the
  // win and none is pending. Timer is the win time shifted by any pauses.
  bool dialogDone = EndDialogId == 0 ? G_Now - Timer >= 2000 : (!DialogOpen && EndDialogAt == 0 && DialogEndTime >= Timer);
  // The form opens on the stage's last round when OnStageWon exists; FormShown keeps it to once.
  if (!FormShown && dialogDone && LastRoundOfStage() && G_GameHooks.OnStageWon) {
    LevelCompleteForm();
    return;
  }
  // The form stays up until the player closes it; then the stage moves on
  // behind the fade like any other won round.
  // (A form that is not handed over in CompleteForm moves the stage on itself
  // through LevelComplete.)
  if (FormShown && (!CompleteForm || G_WidgetManager.Contains(CompleteForm.get()))) return;
  // LevelCompleted makes sure LevelComplete runs only once, when the fade reaches black.
  if (G_Now - Timer >= 2000 && (EndDialogId == 0 || dialogDone)) {
    FadingOut = 1;
    FadeAlpha = std::min(1.0f, FadeAlpha + kFadeOut * LastDt);
    if (FadeAlpha >= 1 && !LevelCompleted) {
      LevelCompleted = 1;
      LevelComplete();
    }
  }
}

void TGame::StopFloor() {
  if (G_World && G_World->MovingFloor) {
    auto& f = G_World->MovingFloor;
    f->dx = f->dy = f->_dx = f->_dy = 0;
    StopSound("SOUND_FLOOR");
  }
}

void TGame::LevelCompleteForm() {
  // The form tallies the whole stage, this round's time included.
  BookRoundTime();
  FormShown = 1;
  G_Mouse.Show();
  if (G_GameHooks.OnStageWon) G_GameHooks.OnStageWon();
}

// Runs once per round; Start clears RoundBooked. f is the share of the clock used: 60000 ms of
// 120000 adds 0.25 to BonusTime. A skip sets BonusTime to 1 and leaves the skill alone. Otherwise
// normal-mode campaign play averages f into the skill: 0.6 and 0.4 give 0.5, and a skill of 0
// takes f directly.
void TGame::BookRoundTime() {
  if (RoundBooked) return;
  RoundBooked = 1;
  int d = ElapsedPlayTime();
  float f = LevelLengthTime > 0 ? float(d) / float(LevelLengthTime) : 0;
  if (SkipRound) {
    BonusTime = 1;
  } else {
    BonusTime += 0.5f * f;
    // The skill follows how much of the clock the player needs (timed play only).
    if (GameMode == NORMAL && HasGameData() && !CustomLevel) {
      float& s = G_Player->Data->Skill;
      s = s == 0 ? f : (f + s) / 2;
    }
  }
  TotalTime += d / 1000;
  G_TotalPlayTime += d;
  // The log splits d into minutes and seconds: 125000 ms gives 2 min 5 sec.
  LogWrite(std::string(SkipRound ? "Skipped level " : "Level ") + std::to_string(Stage) + " Round " +
               std::to_string(Round) + " Time: " + std::to_string(d / 60000) + " min " +
               std::to_string((d / 1000) % 60) + " sec",
           LOG_MESSAGE, "ingame");
}

// Clears the round's content and increases Round, then, for campaign play, records the highest
// level, stage, scores and money and saves the profile. Next comes the main menu for a custom
// level, the campaign-finished hook past the last level, the island hook at a new stage, and
// otherwise Start; Round goes back to 1 on a new stage.
void TGame::LevelComplete() {
  Pause(0);
  StopSound("SOUND_CLOCK_WARNING");
  // Booked already when the level-complete form opened (it shows the bonus).
  BookRoundTime();
  Timer = G_Now;
  ++Round;
  Clear();
  int oldStage = Stage;
  int next = Level + 1;
  bool beyond = next >= G_LevelCount;
  bool newStage = !beyond && TLevel::GetInfo(next, 0) != oldStage;
  if (!CustomLevel && HasGameData() && !beyond) {
    G_Player->Data->Level = std::max(G_Player->Data->Level, next);
    G_Player->Data->Stage = TLevel::GetInfo(next, 0);
    G_Player->Data->Scores = G_Player->scores;
    G_Player->Data->Money = G_Player->wallet.Coins();
  }
  if (!CustomLevel && G_GameHooks.SaveProfile) G_GameHooks.SaveProfile();
  // A level played on its own (level select) goes back to the menus once won;
  // without menus the next level follows, as in the campaign.
  if (CustomLevel && G_GameHooks.GoToMainMenu) {
    SetHided(1);
    G_GameHooks.GoToMainMenu();
    return;
  }
  // The last level of the campaign is won: the closing picture and credits.
  if (beyond && G_GameHooks.OnCampaignFinished) {
    SetHided(1);
    G_GameHooks.OnCampaignFinished();
    return;
  }
  if (beyond || newStage) {
    Round = 1;
    if (!beyond) TLevel::SetLevel(next);
    // A new stage goes on in the village; without one, straight to its first
    // level (past the last level the last one is played again).
    if (!beyond && G_GameHooks.GoToIsland) {
      G_GameHooks.GoToIsland();
      return;
    }
    Start();
    return;
  }
  TLevel::SetLevel(next);
  Start();
}

// Tears down the level's content, effects, alarm and looping sounds; the round flags stay for
// Start to reset.
void TGame::Clear() {
  TimedTexts.clear();
  TBlock::ClearBlocks();
  TWorldImage::Clear();
  TBrick::Clear();
  if (G_World) G_World->Clear();
  TVisuals::ClearVisuals();
  Alarm.reset();
  Dialog.reset();
  CompleteForm.reset();
  if (G_Thermometer) G_Thermometer->Init();
  if (G_RedLine) G_RedLine->Reset();
  if (G_InGameInterface) G_InGameInterface->Clear();
  StopSound("SOUND_FLOOR");
  StopSound("SOUND_REDLINE_WARNING");
  StopSound("SOUND_CLOCK_WARNING");
}

// Goes back to the stage's starting money and scores, clears counters, combos and bonus, and
// starts round 1 of TLevel::PrevLevel().
void TGame::Restart() {
  music = 0;
  PlayTime = G_Now;
  Combos = MaxCombo = 0;
  BonusTime = 0;
  LevelMoney = 0;
  FadeAlpha = 1;
  Round = 1;
  if (G_Player) {
    G_Player->wallet.RestoreStageStart();
    G_Player->scores = G_Player->old_scores;
  }
  if (G_InGameInterface) G_InGameInterface->ResetCounters();
  TLevel::SetLevel(TLevel::PrevLevel());
  Round = 1;
  Start();
}

// Pays out the money of every block still in G_Blocks, then marks the round won with Outcome 1 and
// SkipRound set. That stops TimeCheck and makes BookRoundTime grant a BonusTime of 1.
// CompleteCheck lifts the closing pause once no dialog, menu or form is open.
bool TGame::Skip() {
  if (!CanSkip()) return false;
  if (G_Player) {
    for (auto it = G_Blocks.begin(); it.Valid(); it.Next()) G_Player->wallet.Earn(it->Money);
  }
  TFlyingChar::RemoveAll();
  TimedTexts.clear();
  SkipRound = 1;
  Timer = G_Now;
  started = 1;
  Over = 0;
  Complete = 1;
  Outcome = 1;
  GameOverShown = 0;
  StopSound("SOUND_CLOCK_WARNING");
  PlaySound("SOUND_THERMOMETER");
  SetPlayerEnabled(0);
  if (G_Player) OrbicsReleased += int(G_Player->ReleasedCreatures);
  StopFloor();
  Pause(1);
  return true;
}

// Refused while the menu is up, after the round completed, while the stage form shows and after
// the game-over fade.
void TGame::OpenMenu() {
  if (MenuOpen || LevelCompleted || FormShown || GameOverShown) return;
  MenuOpen = 1;
  Pause(1);
  Menu = TGameMenu::Open(shared_from_this());
  G_Mouse.Show();
  G_Mouse.Center();
}

// Example: a win sets Complete. A later Over in the same frame is cleared here and the red-line
// warning stops, because Outcome is already 1.
void TGame::ResolveOutcome() {
  // The first outcome holds: a loss that arrives after the win (or the other
  // way round) is dropped.
  if (Outcome == 0) {
    if (Complete && !Over) Outcome = 1;
    else if (Over && !Complete) Outcome = 2;
  }
  if (Complete && Over) {
    if (Outcome == 1) {
      Over = 0;
      StopSound("SOUND_REDLINE_WARNING");
    } else {
      Complete = 0;
    }
  }
}

// Non-finite or negative dt becomes 0. ResolveOutcome runs before and after the checks, so a win
// and a loss raised together are settled before anything else reads them.
void TGame::Update(float dt) {
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  LastDt = dt;
  ResolveOutcome();
  TVisuals::UpdateVisuals(dt);
  if (!LoadFailed) {
    TBlock::UpdateBlocks(dt);
    TBrick::UpdateBricks(dt);
    if (G_Player) G_Player->Update(dt);
  }
  if (G_InGameInterface) G_InGameInterface->Update(dt);
  if (G_RedLine) G_RedLine->Update(dt);
  if (G_World && !LoadFailed) G_World->Update(dt);

  // The time freeze stops the level clock: its length joins the paused time.
  if (TimeFreeze && !FreezeTracked) {
    FreezeTracked = 1;
    FreezeStart = G_Now;
  } else if (!TimeFreeze && FreezeTracked) {
    FreezeTracked = 0;
    // A freeze ending during a pause needs nothing more: Pause(1) booked it up to the pause, and
    // the pause itself is booked on resume.
    if (!Paused) PausedTime += G_Now - FreezeStart;
  }

  // Texts whose time has come.
  for (size_t i = 0; i < TimedTexts.size();) {
    if (G_Now >= TimedTexts[i].at) {
      // Copied before erasing; the index then already points at the next text.
      TTimedText t = TimedTexts[i];
      TimedTexts.erase(TimedTexts.begin() + long(i));
      TBMFontRef font = InGameFont();
      TFlyingChar::CreateFlyingText(t.text, t.x - TFlyingChar::TextWidth(font, t.text) / 2, t.y, t.time, 1, font, 0,
                                    0, 1);
    } else {
      ++i;
    }
  }
  // Story dialogs waiting for their moment.
  auto openDialog = [this](int id) {
    // The callback holds a weak pointer, so a game gone before the dialog closes is not called.
    // Returns false when the hook is missing or declines.
    bool shown = G_GameHooks.ShowStoryDialog &&
                 G_GameHooks.ShowStoryDialog(id, [self = std::weak_ptr<TWidget>(shared_from_this())] {
                   if (auto g = std::static_pointer_cast<TGame>(self.lock())) g->DialogClosed();
                 });
    if (shown) DialogOpened();
    return shown;
  };
  if (StartDialogAt && G_Now >= StartDialogAt) {
    StartDialogAt = 0;
    // A start dialog that cannot be shown falls back to the start texts.
    if (!openDialog(StartDialogId)) {
      StartDialogId = 0;
      StartText();
    }
  }
  if (EndDialogAt && G_Now >= EndDialogAt) {
    EndDialogAt = 0;
    // An end dialog that cannot be shown counts as ended now, and CompleteCheck uses its 2000 ms
    // rule.
    if (!openDialog(EndDialogId)) {
      EndDialogId = 0;
      DialogEndTime = G_Now;
    }
  }

  ResolveOutcome();
  TimeCheck();
  FadeCheck();
  CompleteCheck();
  ResolveOutcome();

  // Music starts 3000 ms after the level start, or 5000 ms after a story dialog ends; it waits
  // while a dialog is still pending.
  if (!Paused && !music) {
    int wait = HadDialog && DialogEndTime > 0 ? 5000 : 3000;
    int from = HadDialog && DialogEndTime > 0 ? DialogEndTime : PlayTime;
    if ((!HadDialog || DialogEndTime > 0) && G_Now - from >= wait) {
      music = 1;
      PlayMusic("MUSIC_GAME", 1);
    }
  }

  if (KeyHit(KEY_ESCAPE)) OpenMenu();

  // Debug keys: W wins, L loses, = adds 500 ms to the clock and - takes 60 s off, not below 0.
  if (G_DebugMode) {
    if (KeyHit('W') && !Complete && !Over) {
      LogWrite("Level complete cheat", LOG_MESSAGE, "ingame");
      Timer = G_Now;
      Complete = 1;
      SetPlayerEnabled(0);
      PlaySound("SOUND_THERMOMETER");
    }
    if (KeyHit('L') && !Complete && !Over) {
      LogWrite("Lose level cheat", LOG_MESSAGE, "ingame");
      Timer = G_Now;
      Over = 1;
      SetPlayerEnabled(0);
    }
    if (KeyHit(KEY_EQUALS)) {
      LogWrite("Add time cheat", LOG_MESSAGE, "ingame");
      LevelLengthTime += 500;
    }
    if (KeyHit(KEY_MINUS)) {
      LogWrite("Remove time cheat", LOG_MESSAGE, "ingame");
      LevelLengthTime = std::max(0, LevelLengthTime - 60000);
    }
  }
}

// Draws back to front at the canvas offset plus the shake. The order is the world (interface
// layers -2 to 0 without a world or after a failed load), visuals under, block lights and blocks,
// and the world overlay (layers 1 to 3 otherwise). Then come the player, visuals, the fade and the
// wide-mode side bands.
void TGame::Draw() {
  TGraphicsStateGuard guard;
  SetOrigin(float(G_CanvasOffsetX) + G_ShakeX, G_ShakeY);
  SetBlend(ALPHA);
  SetColor(255, 255, 255);
  SetAlpha(1);
  if (G_World && !LoadFailed) {
    G_World->Draw();
  } else if (G_InGameInterface) {
    for (int layer : {-2, -1, 0}) G_InGameInterface->Draw(layer);
  }
  TVisuals::DrawVisuals_Under();
  SetOrigin(float(G_CanvasOffsetX) + G_ShakeX, G_ShakeY);
  if (!LoadFailed) {
    TBlock::DrawBlockLights();
    TBlock::DrawBlocks();
  }
  if (G_World && !LoadFailed) {
    G_World->DrawOver();
  } else if (G_InGameInterface) {
    for (int layer : {1, 2, 3}) G_InGameInterface->Draw(layer);
  }
  if (G_Player && !LoadFailed) G_Player->Draw();
  TVisuals::DrawVisuals();
  TVisuals::DrawVisuals_Over();
  // The level's own fade (in at the start, out at the end).
  if (FadeAlpha > 0) {
    TGraphicsStateGuard g;
    SetOrigin(0, 0);
    SetColor(0, 0, 0);
    SetAlpha(std::min(1.0f, FadeAlpha));
    DrawRect(0, 0, float(G_VirtualWidth), float(G_VirtualHeight));
  }
  // Wide modes: the side bands.
  if (G_CanvasOffsetX > 0) {
    TGraphicsStateGuard g;
    SetOrigin(0, 0);
    SetAlpha(1);
    SetColor(255, 255, 255);
    TImageRef l = G_ResManager ? G_ResManager->GetImage("IMAGE_GUI_WSL") : nullptr;
    TImageRef r = G_ResManager ? G_ResManager->GetImage("IMAGE_GUI_WSR") : nullptr;
    // The left band ends at the canvas offset, and the right one starts 800 px past it.
    if (l) DrawImage(l, float(G_CanvasOffsetX - l->Width()), 0);
    if (r) DrawImage(r, float(G_CanvasOffsetX + 800), 0);
  }
}

// Menu buttons close the menu first. Options and help reopen it when their screens close, or at
// once without those hooks. 15001 and 30002 end any start pause and resume before leaving through
// their hook; without the hook the level goes on. 15002 and 30004 reopen the menu.
void TGame::DePress(int id) {
  switch (id) {
    case TGameMenu::Button_RESUME_ID:
      Menu.reset();
      MenuOpen = 0;
      if (G_Mouse.custom == 0) G_Mouse.Hide();
      Pause(0);
      break;
    case TGameMenu::Button_OPTIONS_ID:
      Menu.reset();
      if (G_GameHooks.OpenOptions) {
        G_GameHooks.OpenOptions([this] { ReopenMenu(); });
      } else {
        ReopenMenu();
      }
      break;
    case TGameMenu::Button_TOISLAND_ID:
      Menu.reset();
      ShowMessageBox(2, shared_from_this(), TextOr(55, "Go back to the island?"), 2, "IMAGE_GUI_BT_YES",
                     "IMAGE_GUI_BT_NO", 0);
      break;
    case TGameMenu::Button_HELP_ID:
      Menu.reset();
      if (G_GameHooks.OpenHelp) {
        G_GameHooks.OpenHelp([this] { ReopenMenu(); });
      } else {
        ReopenMenu();
      }
      break;
    case TGameMenu::Button_MAINMENU_ID:
      Menu.reset();
      ShowMessageBox(1, shared_from_this(), TextOr(64, "Leave this level and go to the main menu?"), 2,
                     "IMAGE_GUI_BT_YES", "IMAGE_GUI_BT_NO", 0);
      break;
    case 15001: {  // main menu confirmed
      MenuOpen = 0;
      // Cleared first, or Pause(0) would be refused during the start pause.
      PauseState = 0;
      Pause(0);
      bool left = false;
      if (G_GameHooks.GoToMainMenu) {
        SetHided(1);
        G_GameHooks.GoToMainMenu();
        left = true;
      }
      if (!left) LogWrite("No main menu to go to: the level goes on", LOG_WARNING, "ingame");
      FlushMouse();
      G_Mouse.Show();
      // Staying in the level hides the pointer again unless it is custom.
      if (!left && G_Mouse.custom == 0) G_Mouse.Hide();
      break;
    }
    case 15002:
    case 30004:
      ReopenMenu();
      break;
    case 30002: {  // to the island confirmed
      FlushMouse();
      MenuOpen = 0;
      PauseState = 0;
      Pause(0);
      bool left = false;
      if (G_GameHooks.GoToIsland) {
        SetHided(1);
        G_GameHooks.GoToIsland();
        left = true;
      }
      if (!left) LogWrite("No island to go to: the level goes on", LOG_WARNING, "ingame");
      break;
    }
    default:
      break;
  }
}

// MenuOpen is cleared so OpenMenu's guard lets the call through.
void TGame::ReopenMenu() {
  MenuOpen = 0;
  OpenMenu();
}

// Both ways clear the level's content. Hiding also drops the custom-level flag, the alarm and the
// music. Showing creates a paused alarm, restores the money and scores saved at the stage start,
// and resets counters, combos and bonus.
void TGame::SetHided(int h) {
  TWidget::SetHided(h);
  Clear();
  if (h) {
    Dialog.reset();
    G_Mouse.Show();
    TBlock::ClearBlocks();
    CustomLevel = 0;
    if (Alarm) Alarm->Remove();
    Alarm.reset();
    StopMusic();
  } else {
    Alarm = TAlarm::Create(1, 0.01f);
    if (Alarm) Alarm->Pause(1);
    if (G_Mouse.custom == 0) G_Mouse.Hide();
    if (G_Player) {
      G_Player->scores = G_Player->old_scores;
      G_Player->wallet.RestoreStageStart();
    }
    if (G_InGameInterface) G_InGameInterface->ResetCounters();
    Combos = MaxCombo = 0;
    LevelMoney = 0;
    BonusTime = 0;
    LogWrite("Game Mode", LOG_DIVIDER, "ingame");
  }
}

// Placed at the canvas offset with the 800 x 600 size.
void TGame::AddedToManager() { Resize(float(G_CanvasOffsetX), 0, 800, 600); }

// Mode values other than RELAXED mean normal. Scores and money come from the profile and are saved
// as the stage-start values before SetHided(0), which restores them and would otherwise bring back
// older ones. The widget is added when missing, Round is at least 1 and Start runs the level.
void StartLevel(int level, int mode, bool custom) {
  if (!G_Game) return;
  G_Game->GameMode = mode == RELAXED ? RELAXED : NORMAL;
  G_Game->CustomLevel = custom ? 1 : 0;
  if (G_Player) {
    if (G_Player->Data) {
      G_Player->scores = G_Player->Data->Scores;
      G_Player->wallet.Set(G_Player->Data->Money);
    }
    G_Player->old_scores = G_Player->scores;
    G_Player->wallet.BeginStage();
  }
  // The menus show the session screen first (ShowScreen); a run that starts
  // a level directly adds it here.
  if (!G_WidgetManager.Contains(G_Game.get())) G_WidgetManager.AddWidget(G_Game);
  G_Game->SetHided(0);
  G_Game->CustomLevel = custom ? 1 : 0;
  TLevel::SetLevel(level);
  G_Game->Round = std::max(1, G_Game->Round);
  G_Game->Combos = G_Game->MaxCombo = 0;
  G_Game->BonusTime = 0;
  G_Game->Start();
}

}  // namespace velmora
