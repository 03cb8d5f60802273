// The command line: options of the shell and of the other subsystems, --help.
#include <algorithm>
#include <climits>
#include <map>

#include "core/bytes.h"
#include "shell/app.h"

namespace velmora {

namespace {

// hasValue decides whether the option takes a value, either inline after '=' or from the next
// argument. An empty help accepts the option but keeps it out of HelpText.
struct TExtraOption {
  bool hasValue;
  std::string help;
};

// Options other subsystems registered (before the command line is parsed).
std::map<std::string, TExtraOption> g_extraOptions = {
    {"bot", {true, "the automatic player: win, idle or stack"}},
    {"level", {true, "the level the automatic player plays"}},
    {"mode", {true, "the game mode of the automatic player: normal or relaxed"}},
    {"probe-every", {true, ""}},
    {"no-draw", {false, "test mode: run the frames without drawing or presenting them"}},
};

}  // namespace

// Registering an existing name overwrites its entry. Names that ParseCommandLine handles in its
// own chain are matched before this table is looked up.
void RegisterCommandLineOption(const std::string& name, bool hasValue, const std::string& help) {
  g_extraOptions[name] = TExtraOption{hasValue, help};
}

std::string HelpText() {
  std::string s =
      "Usage: velmora [WORDS] [OPTIONS]\n"
      "\n"
      "Words: debug N (start at level N), ogl (OpenGL renderer), dx7 (software\n"
      "renderer), 16 (as the second word: 16-bit colour in full screen).\n"
      "\n"
      "Views:\n"
      "  --demo               the demo scene of the drawing and widget layer\n"
      "  --physics-demo       the physics view\n"
      "  --effects-demo [ID]  the effects view\n"
      "  --gui-demo           the controls view\n"
      "\n"
      "Test mode:\n"
      "  --headless           no window, no audio device; focus is forced on\n"
      "  --fixed-dt           each frame advances exactly 1000/60 ms, dt is 1, no waiting\n"
      "  --seed N             seed of the random generator\n"
      "  --user-dir DIR       the user folder (saves, log in DIR/data, screenshots)\n"
      "  --data-dir DIR       the game folder holding res.xml and data/\n"
      "  --desktop WxH        pretend the desktop has this size\n"
      "  --windowed-size WxH  open the window at this size (the picture is scaled to fit)\n"
      "  --script FILE        scripted input, one 'frame N command' per line\n"
      "  --frames N           ask to close at frame N (the exit sequence runs)\n"
      "  --probe FILE         write one JSON line of state per frame\n"
      "  --probe-every N      ... or every N frames\n"
      "  --audio-out FILE     no audio device: write what the mixer plays to a 16-bit\n"
      "                       stereo WAV file, in step with the game's clock\n"
      "  --help, --version\n";
  // Options of the other subsystems, in the same two columns as above.
  for (auto& [name, o] : g_extraOptions) {
    // Options without help text are accepted but not listed; the rest appear in the map's
    // alphabetical order.
    if (o.help.empty()) continue;
    std::string left = "  --" + name + (o.hasValue ? " VALUE" : "");
    // Pads the left column to 23 characters, where the fixed text's descriptions start. For
    // example, '  --bot VALUE' (13 characters) gets 10 spaces; a longer left column gets two
    // spaces instead.
    if (left.size() < 23) left.resize(23, ' ');
    else left += "  ";
    s += left + o.help + "\n";
  }
  return s;
}

// Resets the options, then reads the arguments left to right. Plain words go to words until a view
// option appears; after that they go to modeArgs, while '--' options are still parsed.
bool ParseCommandLine(const std::vector<std::string>& args, TAppOptions& o, std::string& error) {
  o = TAppOptions();
  bool inMode = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string a = args[i];
    if (a == "-h") a = "--help";
    if (!StartsWith(a, "--")) {
      if (inMode) o.modeArgs.push_back(a);
      else o.words.push_back(a);
      continue;
    }
    std::string name = a.substr(2), value;
    bool inlineValue = false;
    // '--seed=5' splits into name 'seed' and value '5'. An inline value given to an option that
    // takes none is ignored.
    if (auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      inlineValue = true;
    }
    // Uses the inline value if there is one; otherwise it consumes the next argument by advancing
    // i, so that argument is not read as a word. A missing next argument is an error.
    auto takeValue = [&](std::string& out) {
      if (inlineValue) {
        out = value;
        return true;
      }
      if (i + 1 >= args.size()) {
        error = "option --" + name + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    // Rejects text that ParseInt64 reports as invalid, and any number below lo.
    auto takeInt = [&](int64_t& out, int64_t lo) {
      std::string v;
      if (!takeValue(v)) return false;
      bool ok = false;
      out = ParseInt64(v, 0, &ok);
      if (!ok || out < lo) {
        error = "option --" + name + ": bad number \"" + v + "\"";
        return false;
      }
      return true;
    };
    if (name == "headless") o.headless = true;
    else if (name == "fixed-dt") o.fixedDt = true;
    else if (name == "help") o.help = true;
    else if (name == "version") o.version = true;
    else if (name == "demo" || name == "physics-demo" || name == "effects-demo" || name == "gui-demo") {
      // A later view option replaces the earlier mode, and modeArgs keep collecting.
      o.mode = name;
      inMode = true;
    } else if (name == "seed") {
      int64_t v;
      // INT64_MIN as the bound accepts any integer. A negative seed keeps its bit pattern when
      // converted: -1 becomes 2^64-1.
      if (!takeInt(v, INT64_MIN)) return false;
      o.seed = uint64_t(v);
      o.hasSeed = true;
    } else if (name == "frames") {
      if (!takeInt(o.frames, 0)) return false;
    } else if (name == "probe-every") {
      int64_t v;
      if (!takeInt(v, 1)) return false;
      // Values above 2^30 are capped so they fit in an int.
      o.probeEvery = int(std::min<int64_t>(v, 1 << 30));
    } else if (name == "user-dir") {
      if (!takeValue(o.userDir)) return false;
    } else if (name == "data-dir") {
      if (!takeValue(o.dataDir)) return false;
    } else if (name == "script") {
      if (!takeValue(o.script)) return false;
    } else if (name == "probe") {
      if (!takeValue(o.probe)) return false;
    } else if (name == "audio-out") {
      if (!takeValue(o.audioOut)) return false;
    } else if (name == "desktop" || name == "windowed-size") {
      std::string v;
      if (!takeValue(v)) return false;
      // The text splits at the first 'x' or 'X', so '1280x720' gives 1280 and 720. Without a
      // separator both flags stay false and the value is rejected, as is any side outside
      // 1..16384.
      auto x = v.find_first_of("xX");
      bool ok1 = false, ok2 = false;
      int w = 0, h = 0;
      if (x != std::string::npos) {
        w = ParseInt(v.substr(0, x), 0, &ok1);
        h = ParseInt(v.substr(x + 1), 0, &ok2);
      }
      if (!ok1 || !ok2 || w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        error = "option --" + name + ": expected WIDTHxHEIGHT, got \"" + v + "\"";
        return false;
      }
      (name == "desktop" ? o.desktopW : o.windowW) = w;
      (name == "desktop" ? o.desktopH : o.windowH) = h;
    } else if (auto it = g_extraOptions.find(name); it != g_extraOptions.end()) {
      // An option without a value is stored as "1" so that extra.count finds it. An option that
      // takes a value stores that value.
      std::string v = "1";
      if (it->second.hasValue && !takeValue(v)) return false;
      o.extra[name] = v;
    } else {
      // Parsing stops at the first unknown option, leaving the options filled only up to that
      // point.
      error = "unknown option --" + name + " (see --help)";
      return false;
    }
  }
  return true;
}

}  // namespace velmora
