#include "shell/frame.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "content/log.h"
#include "core/stream.h"
#include "effects/visuals.h"
#include "platform/graphics.h"
#include "platform/graphics_state.h"
#include "platform/input.h"
#include "platform/system.h"
#include "shell/globals.h"
#include "shell/mouse.h"
#include "shell/simple_font.h"
#include "shell/sound.h"
#include "shell/widget.h"

namespace velmora {

TFrameSync G_FrameSync;
TFPSCounter G_FPSCounter;
TTimerRef G_FrameTimer;
std::shared_ptr<TFade> G_Fade;
TImageRef G_SuspendImage;
TImageRef G_ResumeImage;
int64_t G_FrameNumber = 0;
std::string G_ScreenshotDir = "Screenshots";

std::function<void()> G_EachFrameHook;
std::function<void()> G_SubmitScoreHook;
std::function<std::string()> G_PauseTextHook;
std::function<TImageFontRef()> G_PauseFontHook;
std::function<void(int)> G_ExitProcessHook = [](int status) {
  std::fflush(nullptr);
  std::_Exit(status);
};
std::function<void()> G_FrameStartHook;
std::function<void()> G_FrameEndHook;

namespace {

bool g_fixedFrameTime = false;
bool g_skipDrawing = false;
bool g_exiting = false;
// Upper bound on the frames of one overlay or exit fade, whatever the fade does.
constexpr int kMaxFadeFrames = 600;
// Darkness of the veil over the still picture while the game is suspended.
constexpr float kPauseVeil = 0.7f;

int64_t Now64() { return Millisecs64(); }

// Advances the fixed clock by one sixtieth of a second (exact over time:
// frame n ends at n * 1000 / 60 ms).
void AdvanceFixedFrame() {
  static int64_t ticks = 0;
  int64_t before = ticks * 1000 / 60;
  ++ticks;
  AdvanceClock(ticks * 1000 / 60 - before);
}

void WaitTick() {
  if (g_fixedFrameTime) AdvanceFixedFrame();
  if (G_FrameTimer) G_FrameTimer->Wait();
}

// The fade of the exit and the pause overlay reads the veil size from the
// display; keep it current.
void EnsureFade() {
  if (!G_Fade) {
    G_Fade = std::make_shared<TFade>();
    G_Fade->Constant = 1;
  }
}

void DrawOverlayText() {
  std::string text = G_PauseTextHook ? G_PauseTextHook() : std::string("Paused");
  if (text.empty()) return;
  TGraphicsStateGuard guard;
  SetOrigin(0, 0);
  SetScale(1, 1);
  SetRotation(0);
  SetColor(255, 255, 255);
  SetAlpha(1);
  SetBlend(ALPHA);
  TImageFontRef font = G_PauseFontHook ? G_PauseFontHook() : nullptr;
  if (!font) font = DefaultShellFont();
  float w = font->StringWidth(text);
  font->DrawString(text, G_VirtualWidth * 0.5f - w * 0.5f, 300);
}

void DrawStill(const TImageRef& img) {
  if (!img) return;
  TGraphicsStateGuard guard;
  SetOrigin(0, 0);
  SetRotation(0);
  SetAlpha(1);
  SetColor(255, 255, 255);
  SetBlend(SOLID);
  float sx = GraphicsWidth() > 0 ? float(G_VirtualWidth) / float(GraphicsWidth()) : 1.0f;
  float sy = GraphicsHeight() > 0 ? float(G_VirtualHeight) / float(GraphicsHeight()) : 1.0f;
  SetScale(sx, sy);
  DrawImage(img, 0, 0);
  SetScale(1, 1);
}

TImageRef GrabStill() {
  TPixmapRef p = GrabCanvas();
  if (!p) return nullptr;
  return TImage::FromPixmap(*p, 0);
}

// One frame of a fade loop over a still picture.
void FadeFrame(const TImageRef& still, bool withText) {
  WaitTick();
  Cls();
  PollSystem();
  G_Fade->Update(1);
  DrawStill(still);
  G_Fade->Draw();
  if (withText) DrawOverlayText();
  Flip(0);
  CaptureAudioUntil(Now64());
}

}  // namespace

void TFrameSync::Init() { InitTime = Now64(); }

void TFrameSync::Update() {
  if (g_fixedFrameTime) {
    dt = 1;
    return;
  }
  dt = G_FPSCounter.FPS != 0 ? TargetFPS / float(G_FPSCounter.FPS) : 1.0f;
}

void TFPSCounter::GetFPS() {
  int64_t now = Now64();
  if (now - FPS_time > 1000) {
    averageFPS = FPS_counter;
    FPS_counter = 0;
    FPS_time = now;
  }
  ++FPS_counter;
}

void SetFixedFrameTime(bool on) {
  g_fixedFrameTime = on;
  SetFixedClock(on);
}
bool FixedFrameTime() { return g_fixedFrameTime; }
void SetSkipDrawing(bool on) { g_skipDrawing = on; }
bool SkipDrawing() { return g_skipDrawing; }

bool FrameLoopShouldStop() { return g_exiting; }

void RunMainLoop() {
  G_Running = 1;
  SetBlend(ALPHA);
  G_FPSCounter = TFPSCounter();
  G_FPSCounter.FPS_time = Now64();
  G_Now = 0;
  EnsureFade();
  while (G_Running) {
    if (G_EachFrameHook) G_EachFrameHook();
    WatchFocus();
    if (AppCloseRequested()) {
      ExitGame();
      if (!G_Running) break;
    }
    RunFrame();
  }
}

void RunFrame() {
  ++G_FrameNumber;
  if (g_fixedFrameTime) AdvanceFixedFrame();
  if (G_FrameStartHook) G_FrameStartHook();
  int64_t t0 = Now64();
  // While suspended the clock stands at the moment focus was lost; the
  // suspended time is removed from it on resumption, so G_Now never runs
  // backwards.
  G_Now = G_Suspended ? int(G_FocusLostTime - G_StartTime) : int(Now64() - G_StartTime);
  if (G_FrameTimer && !g_fixedFrameTime) G_FrameTimer->Wait();
  if (!g_skipDrawing) Cls();
  // Each frame starts from the same drawing state, whatever the last one left.
  ResetDrawState();
  G_Mouse.Update(G_FrameSync.dt);
  G_FPSCounter.GetFPS();
  G_FrameSync.Update();
  if (!G_Suspended) {
    G_WidgetManager.Update(G_FrameSync.dt);
    // The music's fades run here, once per frame, whichever screen or
    // dialog is on top (a modal box stops the screens below it updating).
    UpdateMusic(G_FrameSync.dt);
    if (!g_skipDrawing) {
      G_WidgetManager.Draw();
      G_Mouse.Draw();
    }
  } else if (G_SuspendImage && !g_skipDrawing) {
    DrawStill(G_SuspendImage);
  }
  PollSystem();
  if (KeyHit(KEY_F12)) SaveScreenshot();
  if (!g_skipDrawing) Flip(0);
  else PollSystem();  // as Flip does after presenting
  if (G_SkipFPSMeasure) {
    G_SkipFPSMeasure = 0;
  } else if (g_fixedFrameTime) {
    G_FPSCounter.FPS = 60;
  } else {
    int64_t ms = Now64() - t0;
    if (ms < 1) ms = 1;  // a frame of 0 ms counts as 1 ms
    G_FPSCounter.FPS = int(1000 / ms);
  }
  // A capture takes what a device would have played by now.
  CaptureAudioUntil(Now64());
  if (G_FrameEndHook) G_FrameEndHook();
}

void WatchFocus() {
  bool lost = !AppHasFocus() || AppSuspended() || AppMinimised();
  if (lost && !G_Suspended) {
    G_ResumeImage.reset();
    G_Suspended = 1;
    if (G_Mouse.custom) ShowPointer();
    PauseAll(1);
    SuspendOverlay(1);
  } else if (G_Suspended && !lost) {
    ResumeAll(1);
    G_Suspended = 0;
    SuspendOverlay(0);
    if (G_Mouse.custom) HidePointer();
  }
}

void SuspendOverlay(int s) {
  // Game time stands still from the moment focus is lost until play resumes,
  // the fade back included: the clock is moved on only after that fade.
  auto resumeClock = [] {
    int64_t now = Now64();
    G_StartTime += now - G_FocusLostTime;
    G_Now = int(now - G_StartTime);
  };
  if (s) G_FocusLostTime = Now64();
  if (AppMinimised()) {
    // Nothing is drawn while minimised; an older still must not come back.
    if (s) G_SuspendImage.reset();
    else resumeClock();
    return;
  }
  EnsureFade();
  TGraphicsStateGuard guard;
  SetBlend(ALPHA);
  if (s) {
    G_SuspendImage = GrabStill();
    G_ResumeImage = G_SuspendImage;
    G_Fade->SetPaused(1);
    G_Fade->Init(0, 0.08f, kPauseVeil);  // the veil rests at its cap
    for (int i = 0; i < kMaxFadeFrames && G_Fade->alpha < kPauseVeil; ++i)
      FadeFrame(G_ResumeImage, true);
    if (TImageRef dark = GrabStill()) G_SuspendImage = dark;
  } else {
    if (G_ResumeImage) {
      G_Fade->Init(kPauseVeil, -0.08f, 1);
      for (int i = 0; i < kMaxFadeFrames && G_Fade->alpha > 0; ++i) FadeFrame(G_ResumeImage, true);
    }
    G_Fade->SetPaused(0);
    resumeClock();
  }
}

std::string SaveScreenshot() {
  TPixmapRef shot = GrabCanvas();
  if (!shot) return "";
  std::string dir = G_ScreenshotDir;
  if (!CreateDir(dir)) return "";
  // Bounded search for the smallest free number.
  for (int n = 0; n < 100000; ++n) {
    std::string path = dir + "/" + std::to_string(n) + ".bmp";
    if (FileType(path) != 0) continue;
    // An uncompressed 24-bit bitmap at 2834 pixels per metre on both axes.
    std::vector<uint8_t> bmp = shot->EncodeBMP();
    if (bmp.size() < 54) return "";
    for (size_t o : {size_t(38), size_t(42)}) {
      bmp[o] = 2834 & 255;
      bmp[o + 1] = 2834 >> 8;
      bmp[o + 2] = bmp[o + 3] = 0;
    }
    if (!WriteFileAtomic(path, bmp.data(), bmp.size())) return "";
    return path;
  }
  return "";
}

void ExitGame() {
  if (g_exiting) return;  // a close request during the fade does not restart it
  g_exiting = true;
  if (!AppMinimised() && GraphicsOpen()) {
    float target = G_Suspended ? 0.3f : 1.0f;
    EnsureFade();
    TImageRef still = GrabStill();
    TGraphicsStateGuard guard;
    SetOrigin(0, 0);
    G_Fade->Init(0, 0.04f, 1);
    for (int i = 0; i < kMaxFadeFrames && G_Fade->alpha < target; ++i) FadeFrame(still, false);
  }
  LogWrite("Total play time: " + std::to_string(G_TotalPlayTime / 60000) + " min " +
               std::to_string((G_TotalPlayTime / 1000) % 60) + " sec",
           LOG_DIVIDER, "resources");
  if (G_SubmitScoreHook) G_SubmitScoreHook();
  // The log is always closed, also when the window is minimised, so the file
  // ends well-formed.
  LogClose();
  G_Running = 0;
  if (G_ExitProcessHook) G_ExitProcessHook(0);
}

void ResetFrameLoop() {
  G_FrameSync = TFrameSync();
  G_FPSCounter = TFPSCounter();
  G_SuspendImage.reset();
  G_ResumeImage.reset();
  G_FrameNumber = 0;
  g_exiting = false;
}

}  // namespace velmora
