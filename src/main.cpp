// Velmora: program entry. Reads the command line, starts the shell and runs
// the chosen view.
#include <cstdio>
#include <string>
#include <vector>

#include "demos/demos.h"
#include "game/bot.h"
#include "game/game_install.h"
#include "menus/complete_install.h"
#include "menus/menus_install.h"
#include "menus/startup.h"
#include "shell/app.h"
#include "shell/frame.h"
#include "shell/globals.h"
#include "shell/screens.h"
#include "story/story_install.h"

int main(int argc, char** argv) {
  using namespace velmora;
  std::vector<std::string> args(argv + 1, argv + argc);
  // First: the start-up's clock, options, profiles and hooks.
  InstallStartup();
  InstallGame();
  InstallBot();
  InstallScreen(TScreen::Game, GameScreen);
  InstallStory();
  InstallCompleteScreens();
  InstallMenuScreens();
  TAppOptions opts;
  std::string error;
  if (!ParseCommandLine(args, opts, error)) {
    std::fprintf(stderr, "velmora: %s\n", error.c_str());
    return 2;
  }
  if (opts.help) {
    std::fputs(HelpText().c_str(), stdout);
    return 0;
  }
  if (opts.version) {
    std::printf("Velmora %s\n", VELMORA_VERSION_TEXT);
    return 0;
  }
  int status = StartShell(opts);
  if (status >= 0) return status;
  // The developer views stay behind their options; the game is the default.
  if (opts.mode == "physics-demo") status = RunPhysicsDemo(opts.modeArgs);
  else if (opts.mode == "effects-demo") status = RunEffectsDemo(opts.modeArgs);
  else if (opts.mode == "gui-demo") status = RunGuiDemo(opts.modeArgs);
  else if (opts.mode == "demo") status = RunDemoScene(opts.modeArgs);
  else if (BotRequested(opts)) status = RunBot(opts);
  // "--level N": that level as a custom level (tests, recordings).
  else if (opts.extra.count("level") && StartCommandLineLevel(opts, 1)) RunMainLoop();
  else status = RunGame();
  ShutdownShell();
  return status;
}
