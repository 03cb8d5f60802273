// The program's command line, start-up of the shell and the test mode.
//
// Options starting with "--" are taken out first; the remaining words are the
// program's plain command-line words ("debug N", "ogl", "dx7", "16"), so
// "velmora debug 5 --headless" still means "debug, level 5".
//
// The developer views (--demo, --physics-demo, --effects-demo, --gui-demo) are
// started after StartShell: the display, the log, the clock and the test mode
// are ready; a view adds its widgets and calls RunMainLoop().
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shell/shell_hooks.h"

namespace velmora {

struct TAppOptions {
  bool headless = false;
  bool fixedDt = false;
  bool hasSeed = false;
  uint64_t seed = 0;
  std::string userDir;  // "" = $XDG_DATA_HOME/Velmora
  std::string dataDir;  // "" = <exe dir>/data when it holds res.xml, else the current folder
  int desktopW = 0, desktopH = 0;
  int windowW = 0, windowH = 0;  // first size of the window (0: 800x600)
  std::string script;
  int64_t frames = -1;  // ask to close at this frame; -1 never
  std::string probe;
  int probeEvery = 1;
  std::string audioOut;  // capture the mixer's output to this WAV file (no device)
  bool help = false;
  bool version = false;
  // Which view to run: "" (the default view), "demo", "physics-demo",
  // "effects-demo", "gui-demo"; modeArgs are the words after it.
  std::string mode;
  std::vector<std::string> modeArgs;
  // The plain words, in order ("debug", "5", "ogl", ...).
  std::vector<std::string> words;
  // Options registered by other subsystems (--bot win -> extra["bot"] = "win").
  std::map<std::string, std::string> extra;
};

// Parses argv. False with a message in `error` for an unknown option or a bad
// value.
bool ParseCommandLine(const std::vector<std::string>& args, TAppOptions& opts, std::string& error);
// The text of --help.
std::string HelpText();

// Lets a subsystem accept an option of its own ("--name VALUE" when
// hasValue, else "--name"); call before ParseCommandLine. The value lands in
// TAppOptions::extra. --bot, --level and --mode are registered already.
void RegisterCommandLineOption(const std::string& name, bool hasValue, const std::string& help);

// The options of this run (after StartShell).
extern TAppOptions G_AppOptions;
// The user folder ("<...>/Velmora") and its data subfolder ("<...>/Velmora/data").
extern std::string G_UserDir;
extern std::string G_UserDataDir;

// Start-up of the shell: test mode, user folder and log, single-instance
// lock, the plain words, display mode, display, audio, clock, mouse and
// cursor, hooks. Returns -1 when the program should go on, else the exit
// status to end with (the second copy ends with 0; a display that cannot open
// ends with 1 after a message).
int StartShell(const TAppOptions& opts);
// Closes what StartShell opened (log lines included), for views that return.
void ShutdownShell();

// Probe fields: each registered function returns a JSON value text (a number,
// "true", a quoted string...) written under `name` in every probe line.
void RegisterProbeField(const std::string& name, std::function<std::string()> valueJson);

// After StartShell opened the display, G_AfterStartHook runs the later
// start-up steps and G_LoadOptionsHook loads the options (shell_hooks.h).

// --- test-mode script (exposed for tests) ---
struct TScriptEvent {
  int64_t frame = 0;
  std::string cmd;  // move down up click key wheel focus minimise close grab
  float a = 0, b = 0;
  std::string text;
};
// Parses a script; false with "line N: ..." in `error`.
bool ParseScript(const std::string& source, std::vector<TScriptEvent>& events, std::string& error);

}  // namespace velmora
