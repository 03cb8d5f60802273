// Start-up and shut-down of the shell. The command line (command_line.cpp),
// the test mode's script and probe (test_script.cpp, probe.cpp) and the
// wiring of the lower layers (shell_wiring.cpp) live in their own files.
#include "shell/app.h"

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "content/log.h"
#include "core/bytes.h"
#include "core/stream.h"
#include "effects/visuals.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "shell/frame.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "shell/test_mode.h"

namespace velmora {

TAppOptions G_AppOptions;
std::string G_UserDir;
std::string G_UserDataDir;
std::function<void()> G_AfterStartHook;
std::function<void()> G_LoadOptionsHook;

namespace {

bool g_lockHeld = false;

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

}  // namespace

int StartShell(const TAppOptions& opts) {
  G_AppOptions = opts;
  TAppOptions& o = G_AppOptions;
  // Paths given on the command line are taken from where the program was
  // started, before it moves to the game folder.
  o.userDir = Absolute(o.userDir);
  o.dataDir = Absolute(o.dataDir);
  o.script = Absolute(o.script);
  o.probe = Absolute(o.probe);
  o.audioOut = Absolute(o.audioOut);

  // Test mode.
  SetHeadless(o.headless);
  if (o.headless) SetForcedFocus(true);
  SetFixedFrameTime(o.fixedDt);
  SetSkipDrawing(o.extra.count("no-draw") != 0);
  if (o.desktopW > 0) SetDesktopOverride(o.desktopW, o.desktopH);
  ResetTestMode();
  if (!o.script.empty()) {
    std::string err;
    if (!LoadTestScript(o.script, err)) {
      std::fprintf(stderr, "velmora: %s\n", err.c_str());
      return 2;
    }
  }
  if (!o.probe.empty() && !OpenProbe(o.probe)) {
    std::fprintf(stderr, "velmora: cannot write the probe file %s\n", o.probe.c_str());
    return 2;
  }
  if (!o.audioOut.empty() && !StartAudioCapture(o.audioOut)) {
    std::fprintf(stderr, "velmora: cannot write the audio capture %s\n", o.audioOut.c_str());
    return 2;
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
  InstallShellServices();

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
  G_DriverChoice = wantOgl ? TDriver::OPENGL : TDriver::DEFAULT;
  if (wantDx7) G_DriverChoice = TDriver::SOFTWARE;
  SetGraphicsDriver(G_DriverChoice);
  int depth = G_FullScreen ? G_ColourDepth : 0;
  // A window may open at another size; the canvas keeps the virtual size.
  int openW = G_ScreenWidth, openH = G_ScreenHeight;
  if (!G_FullScreen && o.windowW > 0) openW = o.windowW, openH = o.windowH;
  bool opened = Graphics(openW, openH, depth, G_FullScreen ? hz : 60) ||
                Graphics(openW, openH, depth, G_FullScreen ? hz : 60);
  if (!opened) {
    G_DriverChoice = TDriver::SOFTWARE;
    SetGraphicsDriver(TDriver::SOFTWARE);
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

  // A capture takes the place of the device.
  if (AudioCapturing()) {
    G_SoundOn = 1;
    LogWrite("test mode: sound captured to " + o.audioOut, LOG_MESSAGE);
  } else {
    G_SoundOn = (!o.headless && OpenAudio()) ? 1 : 0;
    if (!G_SoundOn) LogWrite("no audio device: the game runs silently", LOG_WARNING);
  }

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
  G_FrameStartHook = TestModeFrameStart;
  G_FrameEndHook = TestModeFrameEnd;
  G_ExitProcessHook = [](int status) {
    CaptureAudioUntil(Millisecs64());
    StopAudioCapture();
    CloseProbe();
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
  CloseProbe();
  StopAudioCapture();
  CloseAudio();
  CloseGraphics();
  if (g_lockHeld) ReleaseInstanceLock();
  g_lockHeld = false;
}

}  // namespace velmora
