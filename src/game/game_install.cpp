/*
 * Brings the puzzle session up: it installs the hooks through which physics and effects reach back
 * into the session, registers probe fields that read live session and player state as text, and
 * makes the game's global objects on demand. CreateGameObjects only creates the globals that are
 * still null, so GameScreen and StartCommandLineLevel can both call it without replacing a running
 * game. A command-line run goes CommandLineLevel, then a level-count check, then
 * CreateGameObjects, then StartLevel as a custom level. Each probe reads its global when queried
 * and gives "null" while that global is absent.
 */
#include "game/game_install.h"

#include <string>

#include "content/res_manager.h"
#include "content/text_tables.h"
#include "content/log.h"
#include "core/bytes.h"
#include "core/stream.h"
#include "effects/alarm.h"
#include "effects/effects_env.h"
#include "effects/screen_shake.h"
#include "game/block.h"
#include "game/game.h"
#include "game/game_data.h"
#include "game/game_state.h"
#include "game/ingame_interface.h"
#include "game/level.h"
#include "game/moving_floor.h"
#include "game/player.h"
#include "game/red_line.h"
#include "game/stage_probes.h"
#include "game/thermometer.h"
#include "game/world.h"
#include "physics/phys_engine.h"
#include "physics/physics_hooks.h"
#include "shell/app.h"
#include "shell/globals.h"
#include "shell/mouse.h"

namespace velmora {

namespace {

// %.6g keeps six significant digits and drops trailing zeros, e.g. 37.5 gives "37.5" and 1234567
// gives "1.23457e+06".
std::string Num(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

void RegisterProbes() {
  // The static flag lets InstallGame run again without registering any field twice.
  static bool done = false;
  if (done) return;
  done = true;
  // g turns a reader of TGame into a probe that checks G_Game at query time, not at registration,
  // so fields registered before the session exists start working once it is made.
  auto g = [](auto f) {
    return [f]() -> std::string { return G_Game ? f(*G_Game) : std::string("null"); };
  };
  RegisterProbeField("game_paused", g([](TGame& t) { return std::to_string(t.Paused); }));
  RegisterProbeField("game_pause_state", g([](TGame& t) { return std::to_string(t.PauseState); }));
  RegisterProbeField("game_menu_open", g([](TGame& t) { return std::to_string(t.MenuOpen); }));
  RegisterProbeField("game_over", g([](TGame& t) { return std::to_string(t.Over); }));
  RegisterProbeField("game_complete", g([](TGame& t) { return std::to_string(t.Complete); }));
  RegisterProbeField("game_type", g([](TGame& t) { return std::to_string(t.GameType); }));
  RegisterProbeField("game_mode", g([](TGame& t) { return std::to_string(t.GameMode); }));
  RegisterProbeField("game_level", g([](TGame& t) { return std::to_string(t.Level); }));
  RegisterProbeField("game_stage", g([](TGame& t) { return std::to_string(t.Stage); }));
  RegisterProbeField("game_round", g([](TGame& t) { return std::to_string(t.Round); }));
  RegisterProbeField("game_length", g([](TGame& t) { return std::to_string(t.LevelLengthTime); }));
  RegisterProbeField("game_elapsed", g([](TGame& t) { return std::to_string(t.ElapsedPlayTime()); }));
  RegisterProbeField("game_time_left", g([](TGame& t) { return std::to_string(t.TimeLeft()); }));
  RegisterProbeField("game_load_failed", g([](TGame& t) { return std::to_string(t.LoadFailed); }));
  // percent goes through Num rather than std::to_string, which would print six fixed decimals.
  RegisterProbeField("thermometer_percent",
                     [] { return G_Thermometer ? Num(G_Thermometer->percent) : std::string("null"); });
  RegisterProbeField("score", [] { return G_Player ? std::to_string(G_Player->scores) : std::string("null"); });
  RegisterProbeField("money", [] { return G_Player ? std::to_string(G_Player->wallet.Coins()) : std::string("null"); });
  RegisterProbeField("red_line_state",
                     [] { return G_RedLine ? std::to_string(G_RedLine->state) : std::string("null"); });
}

}  // namespace

void InstallStageHooks() {
  // Breakable obstacles: debris goes to the stage's emitters (drawn with the
  // world), the shake to the screen, the level and the floor come from the
  // session being played.
  G_ObstacleEffectHook = [](const std::string& effect, int x, int y) {
    AddStageEmitter(effect, float(x), float(y));
  };
  // int() truncates toward zero, so an amount of 2.9 shakes as 2.
  G_ObstacleShakeHook = [](float amount, float attenuation) {
    TScreenShake::CreateScreenShake(int(amount), attenuation);
  };
  G_ObstacleLevelHook = [] { return G_Game ? G_Game->Level : 0; };
  // Damage frames of floor-riding pictures follow the floor's first line
  // (its second end point).
  G_ObstacleFloorHook = [](float& y) {
    // On failure y is left as the caller passed it; only a floor with a first line writes it.
    if (!G_World || !G_World->MovingFloor) return false;
    auto first = G_World->MovingFloor->Static.First();
    if (!first) return false;
    y = first->y2;
    return true;
  };
  // The critical alarm goes quiet once the session is over; banners leave on
  // a click of either button.
  G_EffectsEnv.GameOver = [] { return G_Game && G_Game->Over != 0; };
  G_EffectsEnv.MouseClicked = [] { return G_Mouse.Bt1Hit != 0 || G_Mouse.Bt2Hit != 0; };
}

void InstallGame() {
  RegisterProbes();
  RegisterStageProbes();
  InstallStageHooks();
}

std::shared_ptr<TWidget> GameScreen() {
  if (!G_Game || !G_InGameInterface) CreateGameObjects();
  return std::static_pointer_cast<TWidget>(G_Game);
}

void CreateGameObjects() {
  // A run that starts a level directly (tests, the bot) loads the game's
  // resources here when start-up has not.
  if (G_ResManager && G_ResManager->Resources.Empty() && FileType("res.xml") == 1) {
    LoadResourceFile("res.xml");
    G_ResManager->LoadScope("Init");
  }
  // The state reset runs only while no session object exists, so a repeat call keeps the running
  // game's state.
  if (!G_Game) ResetGameState();
  if (!G_Game) G_Game = std::make_shared<TGame>();
  if (!G_Player) G_Player = std::make_shared<TPlayer>();
  if (!G_Player->Data) G_Player->Data = std::make_shared<TGameData>();
  if (!G_World) G_World = std::make_shared<TWorld>();
  if (!G_Level) G_Level = std::make_shared<TLevel>();
  if (!G_Thermometer) G_Thermometer = std::make_shared<TThermometer>();
  if (!G_RedLine) G_RedLine = std::make_shared<TRedLine>();
  if (!G_InGameInterface) G_InGameInterface = std::make_shared<TInGameInterface>();
  if (G_StringDat.empty()) LoadNumberedTexts();
  // Unlike the creations above, these initialisations and the interface load run on every call.
  TBlock::Init();
  G_Thermometer->Init();
  G_RedLine->Init();
  G_InGameInterface->Load();
  // The count is taken only while it is still 1 or less.
  if (G_LevelCount <= 1) TLevel::CountLevels();
}

int CommandLineLevel(const TAppOptions& opts, int fallback) {
  auto it = opts.extra.find("level");
  if (it == opts.extra.end()) return fallback;
  // A value that is present but unparsable or not positive gives 0, not `fallback`: "--level abc"
  // makes StartCommandLineLevel return false instead of starting the fallback level.
  int n = ParseInt(it->second, 0);
  return n > 0 ? n : 0;
}

int CommandLineMode(const TAppOptions& opts) {
  auto it = opts.extra.find("mode");
  // Only these three spellings select RELAXED; any other value, e.g. "Relaxed", gives NORMAL.
  if (it != opts.extra.end() && (it->second == "relaxed" || it->second == "RELAXED" || it->second == "1"))
    return RELAXED;
  return NORMAL;
}

bool StartCommandLineLevel(const TAppOptions& opts, int fallback) {
  int level = CommandLineLevel(opts, fallback);
  if (level <= 0) return false;
  // Nothing is made when the data holds no such level (the caller shows its
  // default view instead).
  TLevel::CountLevels();
  // Valid levels lie below G_LevelCount: with a count of 40, levels 1 to 39 start. The error is
  // logged only when the count exceeds 1, so data holding no levels fails silently.
  if (level >= G_LevelCount) {
    if (G_LevelCount > 1) LogWrite("No level " + std::to_string(level) + " in the data", LOG_ERROR, "ingame");
    return false;
  }
  CreateGameObjects();
  // true marks the run as custom, so the saved campaign is left unchanged.
  StartLevel(level, CommandLineMode(opts), true);
  return true;
}

}  // namespace velmora
