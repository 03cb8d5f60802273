// The display: the window, the renderer and its canvas, presenting frames,
// and the window's own operations. Drawing lives in draw_state.cpp,
// render_batch.cpp, primitives.cpp, image_draw.cpp, texture_cache.cpp and
// read_back.cpp.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/graphics.h"
#include "platform/mathx.h"
#include "platform/render_internal.h"
#include "platform/input.h"
#include "platform/system.h"

namespace velmora {

using namespace plat;

namespace {

// These are aliases into the shared render state that the other drawing files also use.
TDrawState& g_state = g_render.state;
TDisplay& g_display = g_render.display;
bool& g_headless = g_render.headless;
TDriver& g_driver = g_render.driver;
std::string& g_error = g_render.error;
bool& g_videoInit = g_render.videoInit;
TDrawStats& g_stats = g_render.stats;
bool& g_clipValid = g_render.clipValid;

// A 1x1 opaque white texture, kept in d.white. It is a prerequisite for a usable renderer:
// CreateRendererFor fails without it.
SDL_Texture* MakeWhite(SDL_Renderer* r) {
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
  if (!t) return nullptr;
  Uint32 px = 0xFFFFFFFFu;
  SDL_UpdateTexture(t, nullptr, &px, 4);
  return t;
}

// Starts video once. Headless mode selects SDL's dummy video driver. The hints are set before the
// subsystem starts, so renderers created afterwards honour them.
bool InitVideo() {
  if (g_videoInit) return true;
  if (g_headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    g_error = std::string("video could not start: ") + SDL_GetError();
    return false;
  }
  g_videoInit = true;
  return true;
}

// -2 means not found. It is kept apart from -1, which SDL_CreateRenderer takes as "let SDL
// choose".
int FindRenderDriver(const char* name) {
  int n = SDL_GetNumRenderDrivers();
  for (int i = 0; i < n; ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && std::strcmp(info.name, name) == 0)
      return i;
  }
  return -2;
}

void DestroyRenderer() {
  auto& d = g_display;
  if (d.renderer) {
    // Back to the window first: destroying a renderer with a target texture
    // set leaks inside SDL.
    SDL_SetRenderTarget(d.renderer, nullptr);
    SDL_DestroyRenderer(d.renderer);  // destroys every texture it owns
    d.renderer = nullptr;
    d.canvas = nullptr;
    d.white = nullptr;
    // Bumping gen marks textures made by the destroyed renderer as belonging to an older
    // generation.
    ++d.gen;
  }
  // A cached clip rectangle would describe the old renderer, so it is marked stale.
  g_clipValid = false;
}

// Replaces the canvas with a render-target texture of the canvas size, makes it the current target
// and clears it to opaque black. Blend mode none makes Flip copy it over the window without
// mixing. Linear scaling smooths the stretch to the present rectangle.
bool CreateCanvas() {
  auto& d = g_display;
  if (d.canvas) SDL_DestroyTexture(d.canvas);
  d.canvas = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                               d.canvasW, d.canvasH);
  if (!d.canvas) return false;
  SDL_SetTextureBlendMode(d.canvas, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(d.canvas, SDL_ScaleModeLinear);
  SDL_SetRenderTarget(d.renderer, d.canvas);
  SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
  SDL_RenderClear(d.renderer);
  g_clipValid = false;
  return true;
}

// Headless mode or SOFTWARE asks for the software driver by name and OPENGL for the opengl driver.
// Any other choice keeps index -1, so SDL picks. A named driver that is missing fails here, before
// anything is created.
bool CreateRendererFor(TDriver driver) {
  auto& d = g_display;
  int index = -1;
  Uint32 flags = SDL_RENDERER_TARGETTEXTURE;
  if (g_headless || driver == TDriver::SOFTWARE) {
    index = FindRenderDriver("software");
    flags |= SDL_RENDERER_SOFTWARE;
  } else if (driver == TDriver::OPENGL) {
    index = FindRenderDriver("opengl");
  }
  if (index == -2) return false;
  d.renderer = SDL_CreateRenderer(d.window, index, flags);
  if (!d.renderer) return false;
  SDL_RendererInfo info;
  // d.software records whether SDL actually handed back a software renderer, whatever was
  // requested.
  d.software = SDL_GetRendererInfo(d.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  d.white = MakeWhite(d.renderer);
  // A half-made renderer is torn down, so on failure d.renderer is always null again.
  if (!d.white || !CreateCanvas()) {
    DestroyRenderer();
    return false;
  }
  return true;
}

}  // namespace

namespace plat {

TRenderState g_render;

// Called from CloseGraphics: it empties the scratch buffers and shrinks maskCopy to a 1x1 pixmap.
void TRenderState::ReleaseBuffers() {
  verts = {};
  idx = {};
  fan = {};
  polyX = {};
  polyY = {};
  polyU = {};
  polyV = {};
  maskCopy = TPixmap(1, 1);
}

TDisplay& Display() { return g_display; }

// Fits the largest rectangle with the canvas' proportions into the window's drawable pixels,
// centred. Example: an 800x600 canvas in a 1920x1080 window gives sx 2.4 and sy 1.8, so s is 1.8,
// the rectangle is 1440x1080, x is 240 and y is 0.
void UpdatePresentRect() {
  auto& d = g_display;
  int ww = d.canvasW, wh = d.canvasH;
  if (d.renderer) SDL_GetWindowSizeInPixels(d.window, &ww, &wh);
  // Without a renderer, or with a window of zero size, the present rectangle is the canvas itself
  // at 0, 0.
  if (ww <= 0 || wh <= 0) {
    d.presentX = d.presentY = 0;
    d.presentW = d.canvasW;
    d.presentH = d.canvasH;
    return;
  }
  // Largest rectangle of the canvas' proportions inside the window.
  double sx = (double)ww / d.canvasW, sy = (double)wh / d.canvasH;
  double s = std::min(sx, sy);
  int w = std::max(1, (int)std::lround(d.canvasW * s));
  int h = std::max(1, (int)std::lround(d.canvasH * s));
  d.presentW = w;
  d.presentH = h;
  d.presentX = (ww - w) / 2;
  d.presentY = (wh - h) / 2;
}

void OnWindowResized() { UpdatePresentRect(); }

}  // namespace plat

// ---- display ----------------------------------------------------------------

void SetHeadless(bool on) { g_headless = on; }
bool IsHeadless() { return g_headless; }
void SetGraphicsDriver(TDriver driver) { g_driver = driver; }
TDriver GetGraphicsDriver() { return g_driver; }

// Validates the size, starts video, creates or reuses the window, stores the canvas size and
// rebuilds the renderer. A non-zero depth asks for desktop fullscreen, except when headless; hertz
// is ignored. Errors are kept for GraphicsError and logged.
bool Graphics(int width, int height, int depth, int hertz) {
  (void)hertz;
  g_error.clear();
  if (width <= 0 || height <= 0) {
    g_error = "bad display size";
    return false;
  }
  if (!InitVideo()) {
    PlatformLog(g_error);
    return false;
  }
  auto& d = g_display;
  bool full = depth != 0 && !g_headless;
  if (!d.window) {
    Uint32 wflags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (full) wflags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    d.window = SDL_CreateWindow("Velmora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, wflags);
    if (!d.window) {
      g_error = std::string("the window could not open: ") + SDL_GetError();
      PlatformLog(g_error);
      return false;
    }
  } else {
    // A window that already exists is reused. Leaving fullscreen also resizes the window and
    // centres it again.
    SDL_SetWindowFullscreen(d.window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!full) {
      SDL_SetWindowSize(d.window, width, height);
      SDL_SetWindowPosition(d.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }
  d.fullscreen = full;
  d.canvasW = width;
  d.canvasH = height;
  // The old renderer goes first, together with its canvas and every texture it owns.
  DestroyRenderer();
  bool ok = CreateRendererFor(g_driver);
  // Fallback order: the requested driver, then SDL's default, then software.
  if (!ok && g_driver != TDriver::DEFAULT) ok = CreateRendererFor(TDriver::DEFAULT);
  if (!ok) ok = CreateRendererFor(TDriver::SOFTWARE);
  if (!ok) {
    g_error = std::string("no renderer could open: ") + SDL_GetError();
    PlatformLog(g_error);
    // When no renderer opens, the window is closed too, so a later call starts from a fresh
    // window.
    SDL_DestroyWindow(d.window);
    d.window = nullptr;
    return false;
  }
  plat::UpdatePresentRect();
  return true;
}

void CloseGraphics() {
  auto& d = g_display;
  DestroyRenderer();
  g_render.ReleaseBuffers();
  if (d.window) {
    SDL_DestroyWindow(d.window);
    d.window = nullptr;
  }
}

void QuitGraphics() {
  CloseGraphics();
  if (g_videoInit) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    g_videoInit = false;
  }
}

bool GraphicsOpen() { return g_display.renderer != nullptr; }
std::string GraphicsError() { return g_error; }

std::string RendererName() {
  if (!g_display.renderer) return "";
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(g_display.renderer, &info) != 0 || !info.name) return "";
  return info.name;
}

void SetVirtualResolution(int width, int height) {
  if (width <= 0 || height <= 0) return;
  auto& d = g_display;
  // The same size with an existing canvas changes nothing. Without a renderer only the stored size
  // changes.
  if (width == d.canvasW && height == d.canvasH && d.canvas) return;
  d.canvasW = width;
  d.canvasH = height;
  if (d.renderer) {
    // The window becomes the target first, because the canvas about to be destroyed is the current
    // target.
    SDL_SetRenderTarget(d.renderer, nullptr);
    CreateCanvas();
    plat::UpdatePresentRect();
  }
}

int VirtualWidth() { return g_display.canvasW; }
int VirtualHeight() { return g_display.canvasH; }
int GraphicsWidth() { return g_display.canvasW; }
int GraphicsHeight() { return g_display.canvasH; }

void GetPresentRect(int& x, int& y, int& w, int& h) {
  const auto& d = g_display;
  x = d.presentX;
  y = d.presentY;
  w = d.presentW;
  h = d.presentH;
}

// Example: a window of 800x600 points and 1600x1200 pixels gives k = 2. An event at (400, 300)
// becomes pixel (800, 600); with a present rectangle of 0, 0, 1600, 1200 and an 800x600 canvas,
// that is canvas point (400, 300).
void WindowToCanvas(float wx, float wy, float& cx, float& cy) {
  const auto& d = g_display;
  // Event positions are in window points; the present rectangle is in
  // drawable pixels (they differ on high-density screens).
  float kx = 1, ky = 1;
  if (d.window && d.renderer) {
    int ww, wh, pw, ph;
    SDL_GetWindowSize(d.window, &ww, &wh);
    SDL_GetWindowSizeInPixels(d.window, &pw, &ph);
    if (ww > 0 && wh > 0) {
      kx = (float)pw / ww;
      ky = (float)ph / wh;
    }
  }
  // std::max(1, ...) keeps a zero-sized present rectangle from dividing by zero.
  cx = (wx * kx - d.presentX) * d.canvasW / (float)std::max(1, d.presentW);
  cy = (wy * ky - d.presentY) * d.canvasH / (float)std::max(1, d.presentH);
}

void CanvasToWindow(float cx, float cy, float& wx, float& wy) {
  const auto& d = g_display;
  float kx = 1, ky = 1;
  if (d.window && d.renderer) {
    int ww, wh, pw, ph;
    SDL_GetWindowSize(d.window, &ww, &wh);
    SDL_GetWindowSizeInPixels(d.window, &pw, &ph);
    if (pw > 0 && ph > 0) {
      kx = (float)ww / pw;
      ky = (float)wh / ph;
    }
  }
  // The exact inverse of WindowToCanvas: canvas to present pixels, then pixels to window points.
  wx = (d.presentX + cx * d.presentW / (float)std::max(1, d.canvasW)) * kx;
  wy = (d.presentY + cy * d.presentH / (float)std::max(1, d.canvasH)) * ky;
}

void SetClsColor(int r, int g, int b) {
  g_state.clsR = r;
  g_state.clsG = g;
  g_state.clsB = b;
}

void Cls() {
  auto& d = g_display;
  if (!d.renderer) return;
  // The clear colour is stored unclamped and only clamped to bytes here; alpha is always 255.
  SDL_SetRenderDrawColor(d.renderer, ClampByte(g_state.clsR), ClampByte(g_state.clsG),
                         ClampByte(g_state.clsB), 255);
  SDL_RenderClear(d.renderer);
}

void Flip(int sync) {
  (void)sync;
  auto& d = g_display;
  if (!d.renderer) return;
  // Recomputing the present rectangle each frame follows window resizes. The window is cleared
  // black for the bars around the canvas, the canvas is stretched in and shown, and the canvas
  // becomes the target again. Switching targets drops the clip rectangle, hence clipValid false.
  // Events are then polled. sync is ignored.
  plat::UpdatePresentRect();
  SDL_SetRenderTarget(d.renderer, nullptr);
  SDL_RenderSetClipRect(d.renderer, nullptr);
  SDL_SetRenderDrawColor(d.renderer, 0, 0, 0, 255);
  SDL_RenderClear(d.renderer);
  SDL_Rect dst{d.presentX, d.presentY, d.presentW, d.presentH};
  SDL_RenderCopy(d.renderer, d.canvas, nullptr, &dst);
  SDL_RenderPresent(d.renderer);
  SDL_SetRenderTarget(d.renderer, d.canvas);
  g_clipValid = false;
  PollSystem();
}

// ---- window ----------------------------------------------------------------

void SetWindowTitle(const std::string& title) {
  if (g_display.window) SDL_SetWindowTitle(g_display.window, title.c_str());
}

bool SetWindowIcon(const TPixmap& icon) {
  if (!g_display.window || icon.Width() <= 0) return false;
  // The surface points at the icon's pixels as 32-bit rows of width * 4 bytes. It is freed right
  // after SetWindowIcon.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(icon.Pixels()),
                                                      icon.Width(), icon.Height(), 32,
                                                      icon.Width() * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  SDL_SetWindowIcon(g_display.window, s);
  SDL_FreeSurface(s);
  return true;
}

void CentreWindow() {
  // Centring applies only in windowed mode.
  if (g_display.window && !g_display.fullscreen)
    SDL_SetWindowPosition(g_display.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void RaiseWindow() {
  if (g_display.window) SDL_RaiseWindow(g_display.window);
}

void GetWindowRect(int& x, int& y, int& w, int& h) {
  // All four values are 0 when there is no window.
  x = y = w = h = 0;
  if (!g_display.window) return;
  SDL_GetWindowPosition(g_display.window, &x, &y);
  SDL_GetWindowSize(g_display.window, &w, &h);
}

bool IsFullScreen() { return g_display.window && g_display.fullscreen; }

TDrawStats GetDrawStats() { return g_stats; }

}  // namespace velmora
