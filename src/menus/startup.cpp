#include "menus/startup.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "content/bm_font.h"
#include "content/log.h"
#include "content/res_manager.h"
#include "content/text_tables.h"
#include "content/xml.h"
#include "core/bytes.h"
#include "core/stream.h"
#include "game/game.h"
#include "game/game_install.h"
#include "game/game_state.h"
#include "game/level.h"
#include "game/player.h"
#include "menus/options.h"
#include "menus/profile.h"
#include "platform/graphics.h"
#include "platform/graphics_state.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/system.h"
#include "platform/timer.h"
#include "shell/app.h"
#include "shell/frame.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "shell/screens.h"
#include "shell/text_wrap.h"

namespace velmora {

namespace {

// Real time, also in the fixed-step test mode (whose clock stands still).
int64_t RealMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

int64_t g_launch = 0;
int64_t g_phaseStart = 0;
std::string g_timings;
std::string g_loadingTip;
bool g_firstFrameLogged = false;
constexpr float kCanvasWidth = 800;
constexpr int64_t kLoadingRedrawMs = 30;

// Notes how long the phase `name` took since the previous mark.
void Mark(const std::string& name) {
  int64_t now = RealMs();
  if (!g_timings.empty()) g_timings += ", ";
  g_timings += name + " " + std::to_string(now - g_phaseStart) + " ms";
  g_phaseStart = now;
}

const char* ScreenKindName(TScreen s) {
  switch (s) {
    case TScreen::MainMenu: return "main_menu";
    case TScreen::Map: return "map";
    case TScreen::Game: return "game";
    case TScreen::Village: return "village";
    case TScreen::Comics: return "comics";
    case TScreen::Credits: return "credits";
  }
  return "";
}

void StartupMessage(const std::string& text) {
  LogWrite(text, LOG_ERROR);
  ShowMessageBox("Velmora", text);
}

bool AfterShell() {
  if (!G_AppOptions.mode.empty()) return true;  // the developer views load their own
  return StartGameResources();
}

}  // namespace

int64_t StartupClock() { return RealMs() - g_launch; }

void InstallStartup() {
  g_launch = g_phaseStart = RealMs();
  RegisterCommandLineOption("splash", false, "show the splash logos in headless runs too");
  RegisterCommandLineOption("no-splash", false, "start without the splash logos");
  RegisterCommandLineOption("grab-loading", true, "save the loading screen, once half loaded, to this PNG (tests)");
  InstallProfiles();
  InstallOptions();
  auto loadOptions = G_LoadOptionsHook;
  G_LoadOptionsHook = [loadOptions] {
    Mark("shell");
    if (loadOptions) loadOptions();
    Mark("options");
  };
  G_AfterStartHook = [] {
    Mark("display");
    if (!AfterShell()) {
      LogClose();
      std::fflush(nullptr);
      std::_Exit(1);
    }
  };
  RegisterProbeField("screen", []() -> std::string {
    if (CurrentScreen() && G_WidgetManager.Contains(CurrentScreen().get()))
      return "\"" + std::string(ScreenKindName(CurrentScreenKind())) + "\"";
    // A level started without the screen switch still shows the game.
    if (G_Game && G_WidgetManager.Contains(G_Game.get()) && G_Game->Visible) return "\"game\"";
    return "null";
  });
  RegisterProbeField("profile", []() -> std::string {
    TProfileRef p = CurrentProfile();
    if (!p) return "null";
    std::string s = "\"";
    for (unsigned char c : p->name)
      if (c >= 32 && c != '"' && c != '\\' && c < 127) s += char(c);
    return s + "\"";
  });
  RegisterProbeField("players", [] { return std::to_string(G_Profiles.size()); });
  RegisterProbeField("startup_ms", [] { return std::to_string(StartupClock()); });
}

bool StartGameResources() {
  LogWrite("loading resources", LOG_DIVIDER, "resources");
  // Saved options apply at once: volumes and the cursor speed.
  TOptions::ApplyOptions();
  // Text tables, the random texts, the caption.
  LoadNumberedTexts();
  if (!G_Strings) G_Strings = std::make_shared<TStrings>();
  G_Strings->LoadStrings();
  std::string title = TableText(G_StringDat, 53);
  SetWindowTitle(title.empty() ? std::string("Velmora") : title);
  Mark("texts");
  // The resource list and the first scope.
  if (FileType("res.xml") != 1) {
    StartupMessage("The game's data is missing: res.xml was not found in " + CurrentDir() +
                   ". Reinstall the game or start it with --data-dir.");
    return false;
  }
  if (G_ResManager->Resources.Empty() && LoadResourceFile("res.xml") <= 0) {
    StartupMessage("The game's data is damaged: res.xml in " + CurrentDir() + " lists no resources.");
    return false;
  }
  G_ResManager->LoadScope("Init");
  Mark("init scope");
  // The image cursor could not be made before its picture was loaded.
  if (G_CustomCursor) G_Mouse.CustomInit();
  G_Mouse.Center();
  // The game's objects (interface pictures, the level count).
  CreateGameObjects();
  Mark("game objects");
  bool headless = G_AppOptions.headless;
  bool splash = G_AppOptions.extra.count("splash") || (!headless && !G_AppOptions.extra.count("no-splash"));
  FlushKeys();
  FlushMouse();
  if (splash) {
    HidePointer();
    ShowSplash("screenbranding/config.xml");
    ShowPointer();
  }
  Mark("splash");
  FlushKeys();
  FlushMouse();
  LoadResourcesWithProgress();
  Mark("loading");
  return true;
}

int ShowSplash(const std::string& configPath) {
  sdXMLnodeRef root = FileType(configPath) == 1 ? XmlLoad(configPath) : nullptr;
  if (!root) {
    LogWrite("no splash logos (" + configPath + ")", LOG_MESSAGE);
    return 0;
  }
  TGraphicsStateGuard guard;
  SetBlend(ALPHA);
  SetColor(255, 255, 255);
  SetScale(1, 1);
  bool fixed = FixedFrameTime();
  // 55 ticks a second; in the fixed-step test mode ticks are counted, never waited.
  auto tick = [&] {
    if (fixed) AdvanceClock(1000 / 55);
    else WaitTimer(G_FrameTimer);
    PollSystem();
  };
  for (int i = 0; i < 1500 * 55 / 1000 && !AppCloseRequested(); ++i) tick();
  int shown = 0;
  for (sdXMLnode* n = root->firstchild; n; n = n->NextNode) {
    if (Lower(n->Tag) == "logo") {
      std::string file = XmlAttrText(n, "image");
      TImageRef img = file.empty() ? nullptr : TImage::Load(file);
      if (img) {
        ++shown;
        img->MidHandle();
        int r = XmlAttrInt(n, "r"), g = XmlAttrInt(n, "g"), b = XmlAttrInt(n, "b");
        int holdTicks = std::max(0, XmlAttrInt(n, "time")) * 55 / 1000;
        float scale = XmlAttrFloat(n, "scale", 1.0f);
        bool skip = XmlAttrInt(n, "skip") != 0;
        SetClsColor(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        float a = 0;
        int state = 0, held = 0;
        // Bounded: fade in (50 ticks), hold, fade out (50 ticks).
        for (int guardTicks = 0; guardTicks < 100 + holdTicks + 10 && state < 3; ++guardTicks) {
          Cls();
          SetAlpha(a);
          SetScale(scale, scale);
          DrawImage(img, float(G_VirtualCentreX), float(G_VirtualCentreY));
          Flip(0);
          if (AppCloseRequested()) break;
          bool cut = false;
          if (skip) {
            for (int k = 1; k <= 191 && !cut; ++k) cut = KeyDown(k) != 0;
            cut = cut || MouseHit(1) || MouseHit(2);
          }
          if (cut && state < 2) state = 2;
          if (state == 0) {
            a += 0.02f;
            if (a >= 1) a = 1, state = 1;
          } else if (state == 1) {
            if (++held > holdTicks) state = 2;
          } else if (state == 2) {
            a -= 0.02f;
            if (a <= 0) a = 0, state = 3;
          }
          tick();
        }
      } else if (!file.empty()) {
        LogWrite("splash logo " + file + " could not be loaded", LOG_WARNING);
      }
    }
    HidePointer();
    G_Mouse.Flush();
    FlushKeys();
    FlushMouse();
  }
  SetClsColor(0, 0, 0);
  FlushKeys();
  return shown;
}

int DrawLoadingScreen(float progress) {
  TGraphicsStateGuard guard;
  SetClsColor(0, 0, 0);
  Cls();
  SetOrigin(float(G_CanvasOffsetX), 0);
  SetBlend(ALPHA);
  SetAlpha(1);
  SetColor(255, 255, 255);
  // The night backdrop fills the canvas once it has been read; until then
  // the sign hangs on black.
  if (TImageRef back = G_ResManager->GetImage("IMAGE_LOADING_BACK")) DrawImage(back, 0, 0);
  TImageRef text = G_ResManager->GetImage("IMAGE_LOADING_TEXT");
  TImageRef empty = G_ResManager->GetImage("IMAGE_LOADING_EMPTY");
  TImageRef full = G_ResManager->GetImage("IMAGE_LOADING_FULL");
  // The frame (the face and the empty bar) and the caption are centred on
  // the 800-wide canvas whatever their widths; the fill sits in the frame's
  // slot, 103 by 58 pixels from its corner.
  const float frameX = empty ? std::floor((kCanvasWidth - float(empty->Width())) / 2) : 197;
  const float frameY = 242;
  const float fillX = frameX + 103, fillY = frameY + 58;
  DrawImage(text, text ? std::floor((kCanvasWidth - float(text->Width())) / 2) : 306, 500);
  DrawImage(empty, frameX, frameY);
  if (full) {
    int w = int(full->Width() * std::clamp(progress, 0.0f, 100.0f) / 100.0f);
    if (w > 0) {
      SetViewport(int(fillX) + G_CanvasOffsetX, int(fillY), w, full->Height());
      DrawImage(full, fillX, fillY);
    }
  }
  SetViewport(0, 0, G_VirtualWidth, G_VirtualHeight);
  SetColor(255, 255, 255);
  TBMFontRef font = G_ResManager->GetBMFont("FONT_COMICS");
  if (font) SetImageFont(font);
  DrawTextWrapped(100, 540, g_loadingTip, 600, 1, 1);
  // Test mode: the loading screen as a player sees it, once, half way.
  static bool grabbed = false;
  auto grab = G_AppOptions.extra.find("grab-loading");
  if (!grabbed && progress >= 50 && grab != G_AppOptions.extra.end() && !grab->second.empty()) {
    grabbed = true;
    if (TPixmapRef pm = GrabCanvas()) pm->SavePNG(grab->second);
  }
  Flip(0);
  PollSystem();
  return 1;
}

void LoadResourcesWithProgress() {
  g_loadingTip = G_Strings ? G_Strings->GetLoad() : std::string();
  // One step per resource is far more often than a screen can show: the
  // bar is redrawn at most every 30 ms of real time (the events are still
  // read at every step), so drawing does not slow the loading it shows.
  G_ResManager->DrawLoading = [last = int64_t(-1000)](float p) mutable {
    int64_t now = RealMs();
    if (now - last < kLoadingRedrawMs && p < 100) {
      PollSystem();
      return 1;
    }
    last = now;
    return DrawLoadingScreen(p);
  };
  G_ResManager->ResetLoadingPanel();
  static const char* scopes[] = {"Menu", "Map", "Village", "Village2", "Music"};
  for (const char* s : scopes) G_ResManager->LoadingPanelAddScope(s);
  DrawLoadingScreen(0);
  for (const char* s : scopes)
    if (G_ResManager->CountScope(s) > 0) G_ResManager->LoadScope(s);
  DrawLoadingScreen(100);
  G_ResManager->DrawLoading = nullptr;
}

int RunGame() {
  TProfile::LoadProfiles();
  bool started = false;
  if (G_StartLevel != 1) {
    // "debug N": straight into level N with the current player (one is
    // made on an empty user folder).
    int n = G_StartLevel;
    if (G_LevelCount <= 1) TLevel::CountLevels();
    if (n < 1 || n >= G_LevelCount) {
      LogWrite("debug start: there is no level " + std::to_string(n) + "; starting normally", LOG_WARNING);
    } else if (TProfileRef p = EnsureProfile()) {
      EraseGame(*p->data);
      p->data->Level = n;
      p->data->Stage = TLevel::GetInfo(n, 0);
      if (G_Game) {
        G_Game->Level = n;
        G_Game->Stage = p->data->Stage;
      }
      TLevel::SetLevel(n);
      p->Save();
      ShowScreen(TScreen::Game);
      StartLevel(n, G_Game ? G_Game->GameMode : 0, false);
      started = true;
    }
  }
  if (!started) started = ShowScreen(TScreen::MainMenu);
  if (!started) {
    // No main menu in this build: the first level of the campaign.
    LogWrite("no main menu in this build: starting level 1", LOG_WARNING);
    if (G_LevelCount > 1) {
      ShowScreen(TScreen::Game);
      StartLevel(1, 0, false);
      started = true;
    }
  }
  if (!started) {
    StartupMessage("Velmora could not show its first screen: no levels were found in the data.");
    return 1;
  }
  Mark("screens");
  // The first frame that reaches the screen ends the start-up's account.
  auto previous = G_FrameEndHook;
  G_FrameEndHook = [previous] {
    if (previous) previous();
    if (!g_firstFrameLogged) {
      g_firstFrameLogged = true;
      Mark("first frame");
      LogWrite("startup: " + g_timings + "; " + std::to_string(StartupClock()) + " ms from launch to the first frame",
               LOG_MESSAGE, "resources");
    }
  };
  RunMainLoop();
  return 0;
}

}  // namespace velmora
