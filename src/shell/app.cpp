#include "shell/app.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "content/anim_image.h"
#include "content/bm_font.h"
#include "content/log.h"
#include "content/res_manager.h"
#include "content/text_tables.h"
#include "core/bytes.h"
#include "core/stream.h"
#include "effects/effect_resources.h"
#include "physics/phys_engine.h"
#include "effects/effects_env.h"
#include "effects/visuals.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "platform/random.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "shell/frame.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "shell/sound.h"
#include "shell/widget.h"

namespace velmora {

TAppOptions G_AppOptions;
std::string G_UserDir;
std::string G_UserDataDir;
std::function<void()> G_AfterStartHook;
std::function<void()> G_LoadOptionsHook;

namespace {

struct TExtraOption {
  bool hasValue;
  std::string help;
};

std::map<std::string, TExtraOption>& ExtraOptions() {
  static std::map<std::string, TExtraOption> m = {
      {"bot", {true, "the automatic player: win, idle or stack"}},
      {"level", {true, "the level the automatic player plays"}},
      {"mode", {true, "the game mode of the automatic player: normal or relaxed"}},
      {"probe-every", {true, ""}},
      {"no-draw", {false, "test mode: run the frames without drawing or presenting them"}},
  };
  return m;
}

std::vector<std::pair<std::string, std::function<std::string()>>>& ProbeFields() {
  static std::vector<std::pair<std::string, std::function<std::string()>>> v;
  return v;
}

std::string JsonNumber(double v) {
  if (!std::isfinite(v)) return "null";
  return FloatToStr(float(v));
}

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 32) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}

std::string Absolute(const std::string& path) {
  if (path.empty()) return path;
  std::error_code ec;
  auto p = std::filesystem::absolute(std::filesystem::path(path), ec);
  return ec ? path : p.lexically_normal().string();
}

std::string ExeDir() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  buf[n] = 0;
  return std::filesystem::path(buf).parent_path().string();
}

// --- test-mode state ---
std::vector<TScriptEvent> g_events;
size_t g_nextEvent = 0;
std::vector<std::pair<int64_t, std::function<void()>>> g_later;  // releases of click/key
std::vector<std::string> g_grabs;                                // grabs of this frame
FILE* g_probe = nullptr;
bool g_lockHeld = false;

void ApplyEvent(const TScriptEvent& e) {
  int64_t next = e.frame + 1;
  if (e.cmd == "move") {
    InjectMouseMove(e.a, e.b);
  } else if (e.cmd == "down") {
    InjectMouseButton(int(e.a), true);
  } else if (e.cmd == "up") {
    InjectMouseButton(int(e.a), false);
  } else if (e.cmd == "click") {
    int b = int(e.a);
    InjectMouseButton(b, true);
    g_later.push_back({next, [b] { InjectMouseButton(b, false); }});
  } else if (e.cmd == "key") {
    int vk = int(e.a);
    InjectKey(vk, true);
    g_later.push_back({next, [vk] { InjectKey(vk, false); }});
  } else if (e.cmd == "wheel") {
    InjectMouseWheel(int(e.a));
  } else if (e.cmd == "focus") {
    if (e.a != 0) {
      InjectFocus(true);
      SetForcedFocus(G_AppOptions.headless);
    } else {
      SetForcedFocus(false);
      InjectFocus(false);
    }
  } else if (e.cmd == "minimise") {
    InjectMinimised(e.a != 0);
  } else if (e.cmd == "close") {
    InjectClose();
  } else if (e.cmd == "grab") {
    g_grabs.push_back(e.text);
  }
}

void FrameStart() {
  int64_t f = G_FrameNumber;
  for (size_t i = 0; i < g_later.size();) {
    if (g_later[i].first <= f) {
      auto fn = std::move(g_later[i].second);
      g_later.erase(g_later.begin() + long(i));
      fn();
    } else {
      ++i;
    }
  }
  while (g_nextEvent < g_events.size() && g_events[g_nextEvent].frame <= f) ApplyEvent(g_events[g_nextEvent++]);
  // Asked once, at frame N (frame 1 for --frames 0); a later frame (inside
  // the exit sequence) does not ask again.
  static int64_t askedAt = -1;
  if (G_AppOptions.frames >= 0 && askedAt < 0 && f >= G_AppOptions.frames) {
    askedAt = f;
    InjectClose();
  }
}

void WriteProbe(const char* event) {
  if (!g_probe) return;
  std::string line = "{";
  if (event) line += "\"event\":" + JsonString(event) + ",";
  line += "\"frame\":" + std::to_string(G_FrameNumber);
  line += ",\"now\":" + std::to_string(G_Now);
  line += ",\"dt\":" + JsonNumber(G_FrameSync.dt);
  line += ",\"fps\":" + std::to_string(G_FPSCounter.FPS);
  line += ",\"avg_fps\":" + std::to_string(G_FPSCounter.averageFPS);
  line += ",\"mouse_x\":" + JsonNumber(G_Mouse.x);
  line += ",\"mouse_y\":" + JsonNumber(G_Mouse.y);
  line += ",\"mouse_b1\":" + std::to_string(G_Mouse.Bt1Down);
  line += ",\"mouse_b2\":" + std::to_string(G_Mouse.Bt2Down);
  line += ",\"cursor_custom\":" + std::to_string(G_Mouse.custom);
  line += ",\"focus\":" + std::string(AppHasFocus() ? "1" : "0");
  line += ",\"minimised\":" + std::string(AppMinimised() ? "1" : "0");
  line += ",\"suspended\":" + std::to_string(G_Suspended);
  line += ",\"widgets\":" + std::to_string(G_WidgetManager.WidgetsList.Count());
  line += ",\"modal\":" + std::string(G_WidgetManager.TopModalWidget ? "1" : "0");
  line += ",\"fade_alpha\":" + JsonNumber(G_WidgetManager.fade_alpha);
  // The darkening veil over the still picture while the game is suspended.
  line += ",\"pause_veil\":" + JsonNumber(G_Suspended && G_Fade ? G_Fade->alpha : 0.0f);
  line += ",\"sound_on\":" + std::to_string(G_SoundOn);
  line += ",\"virtual_width\":" + std::to_string(G_VirtualWidth);
  for (auto& [name, fn] : ProbeFields()) {
    std::string v = fn ? fn() : std::string();
    line += "," + JsonString(name) + ":" + (v.empty() ? "null" : v);
  }
  line += "}\n";
  std::fputs(line.c_str(), g_probe);
  std::fflush(g_probe);
}

void FrameEnd() {
  for (const std::string& path : g_grabs) {
    TPixmapRef p = GrabCanvas();
    if (!p || !p->SavePNG(path)) LogWrite("grab failed: " + path, LOG_ERROR);
  }
  g_grabs.clear();
  int every = G_AppOptions.probeEvery > 0 ? G_AppOptions.probeEvery : 1;
  if (G_FrameNumber % every == 0) WriteProbe(nullptr);
}

void InstallHooks() {
  G_EffectsEnv.Now = [] { return G_Now; };
  G_EffectsEnv.AverageFps = [] { return float(G_FPSCounter.averageFPS); };
  G_EffectsEnv.TargetFps = [] { return G_FrameSync.TargetFPS; };
  G_EffectsEnv.VirtualWidth = [] { return G_VirtualWidth; };
  G_EffectsEnv.VirtualHeight = [] { return G_VirtualHeight; };
  G_EffectsEnv.CanvasOffsetX = [] { return G_CanvasOffsetX; };
  G_EffectsEnv.PlaySound = [](const std::string& id) { PlaySound(id, 0, 1); };
  G_SoundHook = [](const std::string& id, float offset, int overlap) { PlaySound(id, offset, overlap); };
  G_PlatformLogHook = [](const std::string& text) { LogWrite(text, LOG_ERROR); };
  G_MessageBoxHook = [](const std::string& title, const std::string& text) {
    LogWrite(title + ": " + text, LOG_ERROR);
  };
  G_AnimClockHook = [] { return G_Now; };
  G_PhysClock = [] { return G_Now; };
  // Effect files load as resources of kind effect.
  InstallEffectResources();
  // Look-ups through the resource manager; unknown identifiers give none.
  G_SoundLookupHook = [](const std::string& id) -> TSoundRef {
    return G_ResManager && !G_ResManager->Resources.Empty() ? G_ResManager->GetSound(id) : nullptr;
  };
  G_MusicLookupHook = [](const std::string& id) -> std::string {
    return G_ResManager && !G_ResManager->Resources.Empty() ? G_ResManager->GetMusic(id) : std::string();
  };
  G_CursorLookupHook = [](const std::string& name) {
    TCursorPicture pic;
    if (!G_ResManager || G_ResManager->Resources.Empty() || name.empty()) return pic;
    TResRef res = G_ResManager->GetRes(name);
    if (!res) return pic;
    if (res->Kind() == TResKind::IMAGE) {
      pic.image = G_ResManager->GetImage(name);
    } else if (res->Kind() == TResKind::ANIMIMAGE) {
      if (TAnimImageRef anim = TAnimImage::Load2(name, -1)) {
        pic.update = [anim](float) { anim->Update(); };
        pic.draw = [anim](float x, float y) { anim->Draw(x, y); };
      }
    }
    return pic;
  };
  G_PauseFontHook = []() -> TImageFontRef {
    return G_ResManager && !G_ResManager->Resources.Empty() ? G_ResManager->GetBMFont("FONT_HI") : nullptr;
  };
  G_PauseTextHook = []() -> std::string {
    const std::string& t = TableText(G_StringDat, 44);
    return t.empty() ? std::string("Paused") : t;
  };
}

}  // namespace

void RegisterCommandLineOption(const std::string& name, bool hasValue, const std::string& help) {
  ExtraOptions()[name] = TExtraOption{hasValue, help};
}

void RegisterProbeField(const std::string& name, std::function<std::string()> valueJson) {
  for (auto& f : ProbeFields())
    if (f.first == name) {
      f.second = std::move(valueJson);
      return;
    }
  ProbeFields().push_back({name, std::move(valueJson)});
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
      "  --help, --version\n";
  // Options of the other subsystems, in the same two columns as above.
  for (auto& [name, o] : ExtraOptions()) {
    if (o.help.empty()) continue;
    std::string left = "  --" + name + (o.hasValue ? " VALUE" : "");
    if (left.size() < 23) left.resize(23, ' ');
    else left += "  ";
    s += left + o.help + "\n";
  }
  return s;
}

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
    if (auto eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      inlineValue = true;
    }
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
      o.mode = name;
      inMode = true;
    } else if (name == "seed") {
      int64_t v;
      if (!takeInt(v, INT64_MIN)) return false;
      o.seed = uint64_t(v);
      o.hasSeed = true;
    } else if (name == "frames") {
      if (!takeInt(o.frames, 0)) return false;
    } else if (name == "probe-every") {
      int64_t v;
      if (!takeInt(v, 1)) return false;
      o.probeEvery = int(std::min<int64_t>(v, 1 << 30));
    } else if (name == "user-dir") {
      if (!takeValue(o.userDir)) return false;
    } else if (name == "data-dir") {
      if (!takeValue(o.dataDir)) return false;
    } else if (name == "script") {
      if (!takeValue(o.script)) return false;
    } else if (name == "probe") {
      if (!takeValue(o.probe)) return false;
    } else if (name == "desktop" || name == "windowed-size") {
      std::string v;
      if (!takeValue(v)) return false;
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
    } else if (auto it = ExtraOptions().find(name); it != ExtraOptions().end()) {
      std::string v = "1";
      if (it->second.hasValue && !takeValue(v)) return false;
      o.extra[name] = v;
    } else {
      error = "unknown option --" + name + " (see --help)";
      return false;
    }
  }
  return true;
}

bool ParseScript(const std::string& source, std::vector<TScriptEvent>& events, std::string& error) {
  events.clear();
  int lineNo = 0;
  for (const std::string& raw : Split(source, '\n')) {
    ++lineNo;
    std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> w;
    for (const std::string& p : Split(Replace(line, "\t", " "), ' '))
      if (!p.empty()) w.push_back(p);
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNo) + ": " + why + ": " + line;
      return false;
    };
    if (w.size() < 3 || w[0] != "frame") return fail("expected 'frame N command'");
    bool ok = false;
    TScriptEvent e;
    e.frame = ParseInt64(w[1], 0, &ok);
    if (!ok || e.frame < 0) return fail("bad frame number");
    e.cmd = Lower(w[2]);
    auto num = [&](size_t k, float& out) {
      bool good = false;
      if (k < w.size()) out = ParseFloat(w[k], 0, &good);
      return good && std::isfinite(out);
    };
    if (e.cmd == "move") {
      if (w.size() != 5 || !num(3, e.a) || !num(4, e.b)) return fail("expected 'move x y'");
    } else if (e.cmd == "down" || e.cmd == "up" || e.cmd == "click") {
      if (w.size() != 4 || !num(3, e.a) || e.a < 1 || e.a > 3 || e.a != std::floor(e.a))
        return fail("expected a button 1, 2 or 3");
    } else if (e.cmd == "key") {
      if (w.size() != 4 || !num(3, e.a) || e.a < 1 || e.a > 255 || e.a != std::floor(e.a))
        return fail("expected a key code 1..255");
    } else if (e.cmd == "wheel") {
      if (w.size() != 4 || !num(3, e.a)) return fail("expected 'wheel steps'");
    } else if (e.cmd == "focus" || e.cmd == "minimise" || e.cmd == "minimize") {
      if (w.size() != 4 || (w[3] != "0" && w[3] != "1")) return fail("expected 0 or 1");
      if (e.cmd == "minimize") e.cmd = "minimise";
      e.a = w[3] == "1" ? 1.0f : 0.0f;
    } else if (e.cmd == "close") {
      if (w.size() != 3) return fail("'close' takes nothing");
    } else if (e.cmd == "grab") {
      if (w.size() < 4) return fail("expected 'grab file.png'");
      // The file name is the rest of the line (it may hold spaces).
      size_t pos = line.find("grab");
      e.text = Trim(line.substr(pos + 4));
    } else {
      return fail("unknown command '" + w[2] + "'");
    }
    events.push_back(e);
  }
  // Stable order by frame; events of one frame keep their script order.
  std::stable_sort(events.begin(), events.end(),
                   [](const TScriptEvent& a, const TScriptEvent& b) { return a.frame < b.frame; });
  return true;
}

int StartShell(const TAppOptions& opts) {
  G_AppOptions = opts;
  TAppOptions& o = G_AppOptions;
  // Paths given on the command line are taken from where the program was
  // started, before it moves to the game folder.
  o.userDir = Absolute(o.userDir);
  o.dataDir = Absolute(o.dataDir);
  o.script = Absolute(o.script);
  o.probe = Absolute(o.probe);

  // Test mode.
  SetHeadless(o.headless);
  if (o.headless) SetForcedFocus(true);
  SetFixedFrameTime(o.fixedDt);
  SetSkipDrawing(o.extra.count("no-draw") != 0);
  if (o.desktopW > 0) SetDesktopOverride(o.desktopW, o.desktopH);
  std::string scriptDir;
  if (!o.script.empty()) {
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(o.script, bytes)) {
      std::fprintf(stderr, "velmora: cannot read the script %s\n", o.script.c_str());
      return 2;
    }
    std::string err;
    if (!ParseScript(std::string(bytes.begin(), bytes.end()), g_events, err)) {
      std::fprintf(stderr, "velmora: %s: %s\n", o.script.c_str(), err.c_str());
      return 2;
    }
    scriptDir = std::filesystem::path(o.script).parent_path().string();
    // Grab files are relative to the script's folder.
    for (TScriptEvent& e : g_events)
      if (e.cmd == "grab" && !e.text.empty() && e.text[0] != '/') e.text = scriptDir + "/" + e.text;
  }
  g_nextEvent = 0;
  if (!o.probe.empty()) {
    g_probe = std::fopen(o.probe.c_str(), "wb");
    if (!g_probe) {
      std::fprintf(stderr, "velmora: cannot write the probe file %s\n", o.probe.c_str());
      return 2;
    }
  }

  // The game folder.
  std::string dataDir = o.dataDir;
  if (dataDir.empty()) {
    // Beside the program (a build folder), then where an installation puts
    // it (<prefix>/share/velmora for <prefix>/bin/velmora), else here.
    dataDir = ".";
    for (const std::string& d : {ExeDir() + "/data", ExeDir() + "/../share/velmora"})
      if (FileType(d + "/res.xml") == 1) {
        dataDir = Absolute(d);
        break;
      }
  }
  if (chdir(dataDir.c_str()) != 0) {
    std::fprintf(stderr, "velmora: cannot enter the game folder %s\n", dataDir.c_str());
    return 1;
  }

  // The user folder, its data folder and the log.
  G_UserDir = !o.userDir.empty() ? o.userDir : AppDataDir() + "/Velmora";
  G_UserDataDir = G_UserDir + "/data";
  CreateDir(G_UserDataDir);
  G_ScreenshotDir = G_UserDir + "/Screenshots";
  InstallHooks();

  // One running copy per user folder; headless test runs may run side by side.
  if (!o.headless) {
    if (!AcquireInstanceLock(G_UserDir, "velmora")) {
      std::fprintf(stderr, "Velmora is already running.\n");
      return 0;
    }
    g_lockHeld = true;
  }
  LogOpen(G_UserDataDir);

  // The command-line words; word 1 is the first word after the program name and
  // the count includes the program name.
  std::vector<std::string> w;
  for (const std::string& s : o.words) w.push_back(Lower(s));
  size_t count = w.size() + 1;
  bool wantOgl = false, wantDx7 = false;
  if (count >= 2 && w[0] == "debug") G_DebugMode = 1;
  if (G_DebugMode && count > 2) G_StartLevel = ParseInt(w[1], 1);
  if (count >= 2 && w[0] == "ogl") wantOgl = true;
  if (count >= 2 && w[0] == "dx7") wantDx7 = true;
  if (count >= 3 && w[1] == "16") G_ColourDepth = 16;
  if (G_DebugMode) G_VersionText += " DEBUG";

  // Clock, sound, random.
  G_FrameSync.TargetFPS = 60;
  G_FrameSync.Init();
  G_FrameTimer = CreateTimer(55);
  uint64_t seed = o.hasSeed ? o.seed : uint64_t(Millisecs64()) ^ uint64_t(std::time(nullptr));
  SeedRnd(seed);

  LogWrite("Velmora " + G_VersionText, LOG_MESSAGE);
  LogWrite(FormatDateTime("%d %b %Y") + ". " + FormatDateTime("%H:%M:%S"), LOG_MESSAGE);
  if (o.headless) LogWrite("test mode: headless", LOG_MESSAGE);
  if (o.fixedDt) LogWrite("test mode: fixed frame time", LOG_MESSAGE);
  LogWrite("random seed " + std::to_string(seed), LOG_MESSAGE);

  // Options (defaults until the options Part loads them), then the display.
  if (G_LoadOptionsHook) G_LoadOptionsHook();
  int dw = 800, dh = 600, bpp = 32, hz = 60;
  DesktopMode(dw, dh, bpp, hz);
  LogWrite("desktop " + std::to_string(dw) + "x" + std::to_string(dh) + ", " + std::to_string(bpp) +
               " bits, " + std::to_string(hz) + " Hz",
           LOG_MESSAGE);
  ComputeDisplayMode(dw, dh, G_FullScreen != 0);
  G_DriverChoice = wantOgl ? 0 : 2;
  if (wantDx7) G_DriverChoice = 1;
  SetGraphicsDriver(G_DriverChoice);
  int depth = G_FullScreen ? G_ColourDepth : 0;
  // A window may open at another size; the canvas keeps the virtual size.
  int openW = G_ScreenWidth, openH = G_ScreenHeight;
  if (!G_FullScreen && o.windowW > 0) openW = o.windowW, openH = o.windowH;
  bool opened = Graphics(openW, openH, depth, G_FullScreen ? hz : 60) ||
                Graphics(openW, openH, depth, G_FullScreen ? hz : 60);
  if (!opened) {
    G_DriverChoice = 1;
    SetGraphicsDriver(DRIVER_SOFTWARE);
    opened = Graphics(openW, openH, depth, 60);
  }
  if (!opened) {
    std::string why = GraphicsError();
    LogWrite("the display could not be opened: " + why, LOG_ERROR);
    LogClose();
    ShowMessageBox("Velmora", "The display could not be opened.\n" + why);
    std::fprintf(stderr, "velmora: the display could not be opened: %s\n", why.c_str());
    return 1;
  }
  G_FullScreenActive = G_FullScreen;
  SetVirtualResolution(G_VirtualWidth, G_VirtualHeight);
  SetBlend(ALPHA);
  SetMaskColor(255, 0, 255);
  SetWindowTitle("Velmora");
  if (FileType("Velmora.ico") == 1) SetWindowIconFile("Velmora.ico");
  if (!G_FullScreen) CentreWindow();
  LogWrite("renderer " + RendererName() + ", " + std::to_string(G_ScreenWidth) + "x" +
               std::to_string(G_ScreenHeight) + ", virtual " + std::to_string(G_VirtualWidth) + "x" +
               std::to_string(G_VirtualHeight),
           LOG_MESSAGE);

  G_SoundOn = (!o.headless && OpenAudio()) ? 1 : 0;
  if (!G_SoundOn) LogWrite("no audio device: the game runs silently", LOG_WARNING);

  // The cursor: the image cursor when wanted, with the saved sensitivity.
  G_Mouse.Reset();
  G_Mouse.absolute = o.headless ? 1 : 0;
  G_Mouse.SetSens(G_MouseSensitivity + 0.5f);
  if (G_CustomCursor) {
    G_Mouse.custom = 0;
    G_Mouse.system = 0;
    G_Mouse.Init(CURSOR_ARROW, "IMAGE_GUI_CURSOR_01", 1);
  } else {
    G_Mouse.custom = 1;
    G_Mouse.SystemInit();
  }
  G_Mouse.Center();

  // The black fade of the whole game: constant, in the visuals list.
  if (!G_Fade) {
    G_Fade = std::make_shared<TFade>();
    G_Fade->Constant = 1;
    AddVisual(G_Fade);
  }
  G_FrameStartHook = FrameStart;
  G_FrameEndHook = FrameEnd;
  G_ExitProcessHook = [](int status) {
    WriteProbe("exit");
    if (g_probe) std::fclose(g_probe);
    g_probe = nullptr;
    std::fflush(nullptr);
    std::_Exit(status);
  };
  FlushKeys();
  FlushMouse();
  if (G_AfterStartHook) G_AfterStartHook();
  return -1;
}

void ShutdownShell() {
  LogClose();
  if (g_probe) {
    WriteProbe("exit");
    std::fclose(g_probe);
    g_probe = nullptr;
  }
  CloseAudio();
  CloseGraphics();
  if (g_lockHeld) ReleaseInstanceLock();
  g_lockHeld = false;
}

}  // namespace velmora
