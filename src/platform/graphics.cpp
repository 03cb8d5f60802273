// The display, the drawing state and every draw: all of it goes through
// SDL_RenderGeometry into the persistent canvas.
#include "platform/graphics.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/graphics_state.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/mathx.h"
#include "platform/render_internal.h"
#include "platform/system.h"

namespace velmora {

namespace {

struct TDrawState {
  int r = 255, g = 255, b = 255;
  float alpha = 1;
  int blend = ALPHA;
  float sx = 1, sy = 1, rot = 0;
  float m00 = 1, m01 = 0, m10 = 0, m11 = 1;
  float ox = 0, oy = 0, hx = 0, hy = 0;
  int vx = 0, vy = 0, vw = 800, vh = 600;
  bool vpFull = true;  // the viewport follows the canvas size
  float lineW = 1;
  TImageFontRef font;
  int clsR = 0, clsG = 0, clsB = 0;
  int maskR = 255, maskG = 0, maskB = 255;
};

TDrawState g_state;
plat::TDisplay g_display;
bool g_headless = false;
int g_driver = DRIVER_DEFAULT;
std::string g_error;
bool g_videoInit = false;
TDrawStats g_stats;

// The clip rectangle last given to SDL; reapplied after target switches.
bool g_clipValid = false;
bool g_clipNull = true;
SDL_Rect g_clipApplied{0, 0, 0, 0};

// Reused vertex and index buffers: no allocation per draw once warm.
std::vector<SDL_Vertex> g_verts;
std::vector<int> g_idx;

void UpdateMatrix() {
  double rad = g_state.rot * DEG_TO_RAD;
  float c = (float)std::cos(rad), s = (float)std::sin(rad);
  g_state.m00 = c * g_state.sx;
  g_state.m01 = -s * g_state.sy;
  g_state.m10 = s * g_state.sx;
  g_state.m11 = c * g_state.sy;
}

inline Uint8 ClampByte(int v) { return (Uint8)(v < 0 ? 0 : v > 255 ? 255 : v); }
inline Uint8 AlphaByte(float a) {
  float v = a * 255.0f + 0.5f;
  return (Uint8)(v < 0 ? 0 : v > 255 ? 255 : (int)v);
}

// Sets the clip for the next draw; false when nothing may be drawn.
bool PrepareClip() {
  auto& d = g_display;
  if (!d.renderer) return false;
  int vx = g_state.vx, vy = g_state.vy, vw = g_state.vw, vh = g_state.vh;
  if (g_state.vpFull) {
    vx = 0;
    vy = 0;
    vw = d.canvasW;
    vh = d.canvasH;
  }
  if (vw <= 0 || vh <= 0) return false;
  // Intersect with the canvas; never hand SDL an empty rectangle.
  int x0 = std::max(vx, 0), y0 = std::max(vy, 0);
  int x1 = (int)std::min<int64_t>((int64_t)vx + vw, d.canvasW);
  int y1 = (int)std::min<int64_t>((int64_t)vy + vh, d.canvasH);
  if (x1 <= x0 || y1 <= y0) return false;
  bool full = x0 == 0 && y0 == 0 && x1 == d.canvasW && y1 == d.canvasH;
  if (full) {
    if (!g_clipValid || !g_clipNull) {
      SDL_RenderSetClipRect(d.renderer, nullptr);
      g_clipNull = true;
      g_clipValid = true;
    }
  } else {
    SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    if (!g_clipValid || g_clipNull || std::memcmp(&r, &g_clipApplied, sizeof r) != 0) {
      SDL_RenderSetClipRect(d.renderer, &r);
      g_clipApplied = r;
      g_clipNull = false;
      g_clipValid = true;
    }
  }
  return true;
}

SDL_BlendMode SdlBlend(int blend) {
  switch (blend) {
    case ALPHA: return SDL_BLENDMODE_BLEND;
    case LIGHT: return SDL_BLENDMODE_ADD;
    case SHADE: return SDL_BLENDMODE_MOD;
    case MASK: return SDL_BLENDMODE_BLEND;  // with a thresholded copy
    default: return SDL_BLENDMODE_NONE;
  }
}

// The vertex colour for the current state.
SDL_Color VertexColor(bool maskCopy) {
  SDL_Color c{ClampByte(g_state.r), ClampByte(g_state.g), ClampByte(g_state.b),
              maskCopy ? (Uint8)255 : AlphaByte(g_state.alpha)};
  return c;
}

void EnsureQuadIndices(size_t quads) {
  size_t need = quads * 6;
  if (g_idx.size() >= need) return;
  size_t have = g_idx.size() / 6;
  g_idx.resize(need);
  for (size_t q = have; q < quads; ++q) {
    int b = (int)(q * 4);
    int* p = &g_idx[q * 6];
    p[0] = b;
    p[1] = b + 1;
    p[2] = b + 2;
    p[3] = b;
    p[4] = b + 2;
    p[5] = b + 3;
  }
}

// Appends one quad: local corners (lx0, ly0)-(lx1, ly1) relative to the
// drawing position (px, py), through the state matrix, then the origin.
inline void PushQuad(float lx0, float ly0, float lx1, float ly1, float px, float py, float u0,
                     float v0, float u1, float v1, SDL_Color c) {
  const auto& s = g_state;
  float bx = px + s.ox, by = py + s.oy;
  float xs[4] = {lx0, lx1, lx1, lx0};
  float ys[4] = {ly0, ly0, ly1, ly1};
  float us[4] = {u0, u1, u1, u0};
  float vs[4] = {v0, v0, v1, v1};
  for (int i = 0; i < 4; ++i) {
    SDL_Vertex v;
    v.position.x = xs[i] * s.m00 + ys[i] * s.m01 + bx;
    v.position.y = xs[i] * s.m10 + ys[i] * s.m11 + by;
    v.color = c;
    v.tex_coord.x = us[i];
    v.tex_coord.y = vs[i];
    g_verts.push_back(v);
  }
}

// `exact`: every quad maps texels one to one (no scaling).
void Submit(SDL_Texture* tex, SDL_BlendMode mode, const int* idx, int nidx, bool exact = true) {
  if (g_verts.empty()) return;
  SDL_SetTextureBlendMode(tex, mode);
  // The software renderer turns axis-aligned quads into rectangle copies.
  // Two of those go wrong: a quad of the single white texel becomes a fill
  // that loses the texture's blend mode, and a scaled copy cut by the clip
  // rectangle picks the wrong texels. A shift of a thousandth of a pixel
  // keeps such quads on the triangle path.
  if (tex == g_display.white || (!exact && g_display.software && !g_clipNull)) {
    for (size_t i = 0; i < g_verts.size(); i += 4) g_verts[i].position.x += 0.001f;
  }
  SDL_RenderGeometry(g_display.renderer, tex, g_verts.data(), (int)g_verts.size(), idx, nidx);
  ++g_stats.geometryCalls;
  g_verts.clear();
}

void SubmitQuads(SDL_Texture* tex, SDL_BlendMode mode, bool exact = true) {
  size_t quads = g_verts.size() / 4;
  EnsureQuadIndices(quads);
  Submit(tex, mode, g_idx.data(), (int)(quads * 6), exact);
}

// True when the state draws texels one to one (no scale, no rotation).
bool UnitMatrix() {
  const auto& s = g_state;
  return s.m00 == 1 && s.m11 == 1 && s.m01 == 0 && s.m10 == 0;
}

// Mode and colour for an untextured primitive; false when nothing is drawn.
bool PrimitiveMode(SDL_BlendMode& mode, SDL_Color& c) {
  c = VertexColor(false);
  if (g_state.blend == MASK) {
    if (g_state.alpha * 255.0f < 127.5f - 1e-3f) return false;
    mode = SDL_BLENDMODE_NONE;
    c.a = 255;
    return true;
  }
  mode = SdlBlend(g_state.blend);
  return true;
}

SDL_Texture* MakeWhite(SDL_Renderer* r) {
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
  if (!t) return nullptr;
  Uint32 px = 0xFFFFFFFFu;
  SDL_UpdateTexture(t, nullptr, &px, 4);
  return t;
}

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
    ++d.gen;
  }
  g_clipValid = false;
}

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

bool CreateRendererFor(int driver) {
  auto& d = g_display;
  int index = -1;
  Uint32 flags = SDL_RENDERER_TARGETTEXTURE;
  if (g_headless || driver == DRIVER_SOFTWARE) {
    index = FindRenderDriver("software");
    flags |= SDL_RENDERER_SOFTWARE;
  } else if (driver == DRIVER_OPENGL) {
    index = FindRenderDriver("opengl");
  }
  if (index == -2) return false;
  d.renderer = SDL_CreateRenderer(d.window, index, flags);
  if (!d.renderer) return false;
  SDL_RendererInfo info;
  d.software = SDL_GetRendererInfo(d.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  d.white = MakeWhite(d.renderer);
  if (!d.white || !CreateCanvas()) {
    DestroyRenderer();
    return false;
  }
  return true;
}

}  // namespace

// ---- internal ------------------------------------------------------------

namespace plat {

TDisplay& Display() { return g_display; }

void UpdatePresentRect() {
  auto& d = g_display;
  int ww = d.canvasW, wh = d.canvasH;
  if (d.renderer) SDL_GetWindowSizeInPixels(d.window, &ww, &wh);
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

void TImageTextures::Release() {
  if (gen == g_display.gen && g_display.renderer) {
    for (auto* t : tex)
      if (t) SDL_DestroyTexture(t);
    for (auto* t : mask)
      if (t) SDL_DestroyTexture(t);
  }
  tex.clear();
  mask.clear();
  maskThreshold.clear();
}

// ---- display ----------------------------------------------------------------

void SetHeadless(bool on) { g_headless = on; }
bool IsHeadless() { return g_headless; }
void SetGraphicsDriver(int driver) { g_driver = driver; }
int GetGraphicsDriver() { return g_driver; }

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
    SDL_SetWindowFullscreen(d.window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!full) {
      SDL_SetWindowSize(d.window, width, height);
      SDL_SetWindowPosition(d.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }
  d.fullscreen = full;
  d.canvasW = width;
  d.canvasH = height;
  DestroyRenderer();
  bool ok = CreateRendererFor(g_driver);
  if (!ok && g_driver != DRIVER_DEFAULT) ok = CreateRendererFor(DRIVER_DEFAULT);
  if (!ok) ok = CreateRendererFor(DRIVER_SOFTWARE);
  if (!ok) {
    g_error = std::string("no renderer could open: ") + SDL_GetError();
    PlatformLog(g_error);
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
  if (width == d.canvasW && height == d.canvasH && d.canvas) return;
  d.canvasW = width;
  d.canvasH = height;
  if (d.renderer) {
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
  SDL_SetRenderDrawColor(d.renderer, ClampByte(g_state.clsR), ClampByte(g_state.clsG),
                         ClampByte(g_state.clsB), 255);
  SDL_RenderClear(d.renderer);
}

void Flip(int sync) {
  (void)sync;
  auto& d = g_display;
  if (!d.renderer) return;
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

// ---- drawing state ----------------------------------------------------------

void SetColor(int r, int g, int b) {
  g_state.r = r;
  g_state.g = g;
  g_state.b = b;
}
void GetColor(int& r, int& g, int& b) {
  r = g_state.r;
  g = g_state.g;
  b = g_state.b;
}
void SetAlpha(float a) { g_state.alpha = a; }
float GetAlpha() { return g_state.alpha; }
void SetBlend(int mode) { g_state.blend = mode; }
int GetBlend() { return g_state.blend; }
void SetScale(float sx, float sy) {
  g_state.sx = sx;
  g_state.sy = sy;
  UpdateMatrix();
}
void GetScale(float& sx, float& sy) {
  sx = g_state.sx;
  sy = g_state.sy;
}
void SetRotation(float degrees) {
  g_state.rot = degrees;
  UpdateMatrix();
}
float GetRotation() { return g_state.rot; }
void SetOrigin(float x, float y) {
  g_state.ox = x;
  g_state.oy = y;
}
void GetOrigin(float& x, float& y) {
  x = g_state.ox;
  y = g_state.oy;
}
void SetHandle(float x, float y) {
  g_state.hx = x;
  g_state.hy = y;
}
void GetHandle(float& x, float& y) {
  x = g_state.hx;
  y = g_state.hy;
}
void SetViewport(int x, int y, int w, int h) {
  g_state.vx = x;
  g_state.vy = y;
  g_state.vw = w;
  g_state.vh = h;
  // The whole canvas keeps following the canvas when its size changes.
  g_state.vpFull = x == 0 && y == 0 && w == g_display.canvasW && h == g_display.canvasH;
}
void GetViewport(int& x, int& y, int& w, int& h) {
  if (g_state.vpFull) {
    x = 0;
    y = 0;
    w = g_display.canvasW;
    h = g_display.canvasH;
    return;
  }
  x = g_state.vx;
  y = g_state.vy;
  w = g_state.vw;
  h = g_state.vh;
}
void SetLineWidth(float w) { g_state.lineW = w; }
float GetLineWidth() { return g_state.lineW; }
void SetImageFont(const TImageFontRef& font) { g_state.font = font; }
TImageFontRef GetImageFont() { return g_state.font; }
void SetMaskColor(int r, int g, int b) {
  g_state.maskR = r;
  g_state.maskG = g;
  g_state.maskB = b;
}
void GetMaskColor(int& r, int& g, int& b) {
  r = g_state.maskR;
  g = g_state.maskG;
  b = g_state.maskB;
}

void ResetDrawState() {
  int cr = g_state.clsR, cg = g_state.clsG, cb = g_state.clsB;
  int mr = g_state.maskR, mg = g_state.maskG, mb = g_state.maskB;
  g_state = TDrawState();
  g_state.clsR = cr;
  g_state.clsG = cg;
  g_state.clsB = cb;
  g_state.maskR = mr;
  g_state.maskG = mg;
  g_state.maskB = mb;
  UpdateMatrix();
}

void TransformPoint(float px, float py, float& outX, float& outY) {
  outX = px * g_state.m00 + py * g_state.m01;
  outY = px * g_state.m10 + py * g_state.m11;
}

// ---- primitives ----------------------------------------------------------

void DrawRect(float x, float y, float w, float h) {
  SDL_BlendMode mode;
  SDL_Color c;
  if (!PrepareClip() || !PrimitiveMode(mode, c)) return;
  const auto& s = g_state;
  if (s.m01 == 0 && s.m10 == 0) {
    // Axis-aligned: a filled rectangle with the draw blend mode.
    float x0 = x + s.ox + (-s.hx) * s.m00, x1 = x + s.ox + (w - s.hx) * s.m00;
    float y0 = y + s.oy + (-s.hy) * s.m11, y1 = y + s.oy + (h - s.hy) * s.m11;
    SDL_FRect r{std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
    if (r.w <= 0 || r.h <= 0) return;
    SDL_SetRenderDrawBlendMode(g_display.renderer, mode);
    SDL_SetRenderDrawColor(g_display.renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(g_display.renderer, &r);
    ++g_stats.geometryCalls;
    return;
  }
  g_verts.clear();
  PushQuad(-s.hx, -s.hy, w - s.hx, h - s.hy, x, y, 0.5f, 0.5f, 0.5f, 0.5f, c);
  SubmitQuads(g_display.white, mode);
}

void Plot(float x, float y) { DrawRect(x, y, 1, 1); }

void DrawLine(float x1, float y1, float x2, float y2, bool lastPixel) {
  (void)lastPixel;
  SDL_BlendMode mode;
  SDL_Color c;
  if (!PrepareClip() || !PrimitiveMode(mode, c)) return;
  const auto& s = g_state;
  // Both ends relative to the first point, through the matrix; the line runs
  // through pixel centres and covers its last pixel.
  float ax, ay, bx, by;
  TransformPoint(-s.hx, -s.hy, ax, ay);
  TransformPoint(x2 - x1 - s.hx, y2 - y1 - s.hy, bx, by);
  float base_x = x1 + s.ox + 0.5f, base_y = y1 + s.oy + 0.5f;
  ax += base_x;
  ay += base_y;
  bx += base_x;
  by += base_y;
  float dx = bx - ax, dy = by - ay;
  float len = std::sqrt(dx * dx + dy * dy);
  float ux = 1, uy = 0;
  if (len > 1e-6f) {
    ux = dx / len;
    uy = dy / len;
  }
  float hw = std::max(1.0f, s.lineW) * 0.5f;
  float nx = -uy * hw, ny = ux * hw;
  // Extend half a pixel at both ends.
  ax -= ux * 0.5f;
  ay -= uy * 0.5f;
  bx += ux * 0.5f;
  by += uy * 0.5f;
  g_verts.clear();
  float px[4] = {ax + nx, bx + nx, bx - nx, ax - nx};
  float py[4] = {ay + ny, by + ny, by - ny, ay - ny};
  for (int i = 0; i < 4; ++i) {
    SDL_Vertex v;
    v.position = {px[i], py[i]};
    v.color = c;
    v.tex_coord = {0.5f, 0.5f};
    g_verts.push_back(v);
  }
  SubmitQuads(g_display.white, mode);
}

namespace {
// Draws a fan whose points are given relative to the drawing position
// (px, py) (already minus the handle) with texture coordinates.
void SubmitFan(SDL_Texture* tex, SDL_BlendMode mode, const float* lx, const float* ly,
               const float* u, const float* v, int n, float px, float py, SDL_Color c) {
  if (n < 3) return;
  const auto& s = g_state;
  g_verts.clear();
  float bx = px + s.ox, by = py + s.oy;
  for (int i = 0; i < n; ++i) {
    SDL_Vertex vx;
    vx.position.x = lx[i] * s.m00 + ly[i] * s.m01 + bx;
    vx.position.y = lx[i] * s.m10 + ly[i] * s.m11 + by;
    vx.color = c;
    vx.tex_coord = {u ? u[i] : 0.5f, v ? v[i] : 0.5f};
    g_verts.push_back(vx);
  }
  static std::vector<int> fan;
  fan.clear();
  for (int i = 1; i + 1 < n; ++i) {
    fan.push_back(0);
    fan.push_back(i);
    fan.push_back(i + 1);
  }
  Submit(tex, mode, fan.data(), (int)fan.size(), tex == g_display.white);
}
}  // namespace

void DrawOval(float x, float y, float w, float h) {
  SDL_BlendMode mode;
  SDL_Color c;
  if (!PrepareClip() || !PrimitiveMode(mode, c)) return;
  const int N = 48;
  float lx[N], ly[N];
  float cx = w * 0.5f - g_state.hx, cy = h * 0.5f - g_state.hy;
  for (int i = 0; i < N; ++i) {
    double a = 2 * 3.14159265358979323846 * i / N;
    lx[i] = cx + (float)std::cos(a) * w * 0.5f;
    ly[i] = cy + (float)std::sin(a) * h * 0.5f;
  }
  SubmitFan(g_display.white, mode, lx, ly, nullptr, nullptr, N, x, y, c);
}

void DrawPoly(const float* xy, int count) {
  if (!xy || count < 3) return;
  SDL_BlendMode mode;
  SDL_Color c;
  if (!PrepareClip() || !PrimitiveMode(mode, c)) return;
  static std::vector<float> lx, ly;
  lx.resize(count);
  ly.resize(count);
  for (int i = 0; i < count; ++i) {
    lx[i] = xy[2 * i] - g_state.hx;
    ly[i] = xy[2 * i + 1] - g_state.hy;
  }
  SubmitFan(g_display.white, mode, lx.data(), ly.data(), nullptr, nullptr, count, 0, 0, c);
}

void DrawPoly(const std::vector<float>& xy) { DrawPoly(xy.data(), (int)(xy.size() / 2)); }

void DrawText(const std::string& text, float x, float y) {
  if (g_state.font) g_state.font->DrawString(text, x, y);
}
float TextWidth(const std::string& text) {
  return g_state.font ? g_state.font->StringWidth(text) : 0.0f;
}
float TextHeight(const std::string& text) {
  return g_state.font ? g_state.font->StringHeight(text) : 0.0f;
}

// ---- images ------------------------------------------------------------------

namespace {

SDL_Texture* UploadFrame(const TPixmap& pm, bool filtered) {
  auto& d = g_display;
  SDL_Texture* t = SDL_CreateTexture(d.renderer, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STATIC, pm.Width(), pm.Height());
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, pm.Pixels(), pm.Width() * 4);
  SDL_SetTextureScaleMode(t, filtered ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  ++g_stats.textureUploads;
  return t;
}

// The texture of a frame for the live display (uploading when needed).
// `maskThreshold` >= 0 asks for the copy whose texels with alpha below it are
// transparent and the rest opaque.
SDL_Texture* FrameTexture(const TImage& cimg, int frame, int maskThreshold) {
  auto& img = const_cast<TImage&>(cimg);
  TImageTextures* tc = img.Textures();
  auto& d = g_display;
  if (!tc || !d.renderer) return nullptr;
  if (tc->gen != d.gen) {
    // Textures of an earlier display were destroyed with its renderer.
    tc->tex.clear();
    tc->mask.clear();
    tc->maskThreshold.clear();
    tc->gen = d.gen;
  }
  size_t n = (size_t)img.Frames();
  if (tc->tex.size() != n) {
    tc->tex.resize(n, nullptr);
    tc->mask.resize(n, nullptr);
    tc->maskThreshold.resize(n, -1);
  }
  bool filtered = (img.Flags() & IMAGEFLAG_FILTERED) != 0;
  if (img.Dirty(frame)) {
    if (tc->tex[frame]) {
      SDL_UpdateTexture(tc->tex[frame], nullptr, img.Pixmap(frame)->Pixels(), img.Width() * 4);
      ++g_stats.textureUploads;
    }
    if (tc->mask[frame]) {
      SDL_DestroyTexture(tc->mask[frame]);
      tc->mask[frame] = nullptr;
      tc->maskThreshold[frame] = -1;
    }
    img.ClearDirty(frame);
  }
  if (maskThreshold < 0) {
    if (!tc->tex[frame]) tc->tex[frame] = UploadFrame(*img.Pixmap(frame), filtered);
    return tc->tex[frame];
  }
  if (tc->mask[frame] && tc->maskThreshold[frame] == maskThreshold) return tc->mask[frame];
  if (tc->mask[frame]) SDL_DestroyTexture(tc->mask[frame]);
  const TPixmap& src = *img.Pixmap(frame);
  static TPixmap tmp(1, 1);
  if (tmp.Width() != src.Width() || tmp.Height() != src.Height()) tmp = TPixmap(src.Width(), src.Height());
  const uint32_t* sp = src.Pixels();
  uint32_t* dp = tmp.Pixels();
  size_t cnt = (size_t)src.Width() * src.Height();
  for (size_t i = 0; i < cnt; ++i)
    dp[i] = ((int)(sp[i] >> 24) >= maskThreshold) ? (sp[i] | 0xFF000000u) : (sp[i] & 0x00FFFFFFu);
  tc->mask[frame] = UploadFrame(tmp, filtered);
  tc->maskThreshold[frame] = maskThreshold;
  return tc->mask[frame];
}

// Texture, mode and colour for drawing an image frame under the state.
bool ImageMode(const TImage& img, int frame, SDL_Texture*& tex, SDL_BlendMode& mode,
               SDL_Color& c) {
  if (g_state.blend == MASK) {
    // A texel is kept when its alpha times the drawing alpha reaches 0.5.
    float a = g_state.alpha;
    if (a <= 0) return false;
    float need = 127.5f / a - 1e-3f;
    int threshold = (int)std::ceil(need);
    if (threshold > 255) return false;
    if (threshold < 0) threshold = 0;
    tex = FrameTexture(img, frame, threshold);
    mode = SDL_BLENDMODE_BLEND;
    c = VertexColor(true);
  } else {
    tex = FrameTexture(img, frame, -1);
    mode = SdlBlend(g_state.blend);
    c = VertexColor(false);
  }
  return tex != nullptr;
}

bool ValidFrame(const TImageRef& img, int frame) {
  return img && frame >= 0 && frame < img->Frames() && img->Width() > 0 && img->Height() > 0;
}

}  // namespace

void DrawImage(const TImageRef& img, float x, float y, int frame) {
  if (!ValidFrame(img, frame) || !PrepareClip()) return;
  SDL_Texture* tex;
  SDL_BlendMode mode;
  SDL_Color c;
  if (!ImageMode(*img, frame, tex, mode, c)) return;
  float hx = img->HandleX(), hy = img->HandleY();
  g_verts.clear();
  PushQuad(-hx, -hy, img->Width() - hx, img->Height() - hy, x, y, 0, 0, 1, 1, c);
  SubmitQuads(tex, mode, UnitMatrix());
}

void DrawImageRect(const TImageRef& img, float x, float y, float w, float h, int frame) {
  if (!ValidFrame(img, frame) || !PrepareClip()) return;
  SDL_Texture* tex;
  SDL_BlendMode mode;
  SDL_Color c;
  if (!ImageMode(*img, frame, tex, mode, c)) return;
  float hx = img->HandleX() * w / img->Width(), hy = img->HandleY() * h / img->Height();
  g_verts.clear();
  PushQuad(-hx, -hy, w - hx, h - hy, x, y, 0, 0, 1, 1, c);
  SubmitQuads(tex, mode, UnitMatrix() && w == img->Width() && h == img->Height());
}

void DrawSubImageRect(const TImageRef& img, float x, float y, float w, float h, float sx, float sy,
                      float sw, float sh, int frame) {
  if (!ValidFrame(img, frame) || !PrepareClip()) return;
  SDL_Texture* tex;
  SDL_BlendMode mode;
  SDL_Color c;
  if (!ImageMode(*img, frame, tex, mode, c)) return;
  float iw = (float)img->Width(), ih = (float)img->Height();
  g_verts.clear();
  PushQuad(0, 0, w, h, x, y, sx / iw, sy / ih, (sx + sw) / iw, (sy + sh) / ih, c);
  SubmitQuads(tex, mode, UnitMatrix() && w == sw && h == sh);
}

void TileImage(const TImageRef& img, float x, float y, int frame) {
  if (!ValidFrame(img, frame) || !PrepareClip()) return;
  SDL_Texture* tex;
  SDL_BlendMode mode;
  SDL_Color c;
  if (!ImageMode(*img, frame, tex, mode, c)) return;
  int vx, vy, vw, vh;
  GetViewport(vx, vy, vw, vh);
  float w = (float)img->Width(), h = (float)img->Height();
  // Step the start back to the viewport's top-left edge or before it.
  float sx = x - std::ceil((x - vx) / w) * w;
  float sy = y - std::ceil((y - vy) / h) * h;
  float ex = (float)vx + vw, ey = (float)vy + vh;
  g_verts.clear();
  for (float ty = sy; ty < ey; ty += h) {
    for (float tx = sx; tx < ex; tx += w) {
      float x0 = tx, y0 = ty, x1 = tx + w, y1 = ty + h;
      g_verts.push_back(SDL_Vertex{{x0, y0}, c, {0, 0}});
      g_verts.push_back(SDL_Vertex{{x1, y0}, c, {1, 0}});
      g_verts.push_back(SDL_Vertex{{x1, y1}, c, {1, 1}});
      g_verts.push_back(SDL_Vertex{{x0, y1}, c, {0, 1}});
    }
  }
  SubmitQuads(tex, mode);
}

void DrawImagePoly(const TImageRef& img, const float* xyuv, int count, int frame) {
  if (!xyuv || count < 3 || !ValidFrame(img, frame) || !PrepareClip()) return;
  SDL_Texture* tex;
  SDL_BlendMode mode;
  SDL_Color c;
  if (!ImageMode(*img, frame, tex, mode, c)) return;
  static std::vector<float> lx, ly, u, v;
  lx.resize(count);
  ly.resize(count);
  u.resize(count);
  v.resize(count);
  for (int i = 0; i < count; ++i) {
    lx[i] = xyuv[4 * i] - g_state.hx;
    ly[i] = xyuv[4 * i + 1] - g_state.hy;
    u[i] = xyuv[4 * i + 2];
    v[i] = xyuv[4 * i + 3];
  }
  SubmitFan(tex, mode, lx.data(), ly.data(), u.data(), v.data(), count, 0, 0, c);
}

// ---- read-back --------------------------------------------------------------

TPixmapRef GrabCanvasRect(int x, int y, int w, int h) {
  auto& d = g_display;
  if (!d.renderer || w <= 0 || h <= 0 || w > MAX_IMAGE_SIDE || h > MAX_IMAGE_SIDE) return nullptr;
  auto pm = TPixmap::Create(w, h);
  if (!pm) return nullptr;
  pm->Fill(0xFF000000u);
  int x0 = std::max(x, 0), y0 = std::max(y, 0);
  int x1 = std::min(x + w, d.canvasW), y1 = std::min(y + h, d.canvasH);
  if (x1 > x0 && y1 > y0) {
    SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
    std::vector<uint32_t> buf((size_t)r.w * r.h);
    if (SDL_RenderReadPixels(d.renderer, &r, SDL_PIXELFORMAT_ARGB8888, buf.data(), r.w * 4) == 0) {
      for (int row = 0; row < r.h; ++row) {
        uint32_t* dst = pm->Row(row + y0 - y) + (x0 - x);
        const uint32_t* src = buf.data() + (size_t)row * r.w;
        for (int i = 0; i < r.w; ++i) dst[i] = src[i] | 0xFF000000u;
      }
    }
  }
  return pm;
}

TPixmapRef GrabCanvas() { return GrabCanvasRect(0, 0, g_display.canvasW, g_display.canvasH); }

uint32_t ReadCanvasPixel(int x, int y) {
  auto& d = g_display;
  if (!d.renderer || x < 0 || y < 0 || x >= d.canvasW || y >= d.canvasH) return 0;
  SDL_Rect r{x, y, 1, 1};
  uint32_t px = 0;
  if (SDL_RenderReadPixels(d.renderer, &r, SDL_PIXELFORMAT_ARGB8888, &px, 4) != 0) return 0;
  return px | 0xFF000000u;
}

void GrabImage(const TImageRef& img, float x, float y, int frame) {
  if (!ValidFrame(img, frame) || !g_display.renderer) return;
  auto pm = GrabCanvasRect((int)x, (int)y, img->Width(), img->Height());
  if (pm) img->SetFramePixmap(frame, *pm);
}

// ---- window ----------------------------------------------------------------

void SetWindowTitle(const std::string& title) {
  if (g_display.window) SDL_SetWindowTitle(g_display.window, title.c_str());
}

bool SetWindowIcon(const TPixmap& icon) {
  if (!g_display.window || icon.Width() <= 0) return false;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(icon.Pixels()),
                                                      icon.Width(), icon.Height(), 32,
                                                      icon.Width() * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  SDL_SetWindowIcon(g_display.window, s);
  SDL_FreeSurface(s);
  return true;
}

void CentreWindow() {
  if (g_display.window && !g_display.fullscreen)
    SDL_SetWindowPosition(g_display.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void RaiseWindow() {
  if (g_display.window) SDL_RaiseWindow(g_display.window);
}

void GetWindowRect(int& x, int& y, int& w, int& h) {
  x = y = w = h = 0;
  if (!g_display.window) return;
  SDL_GetWindowPosition(g_display.window, &x, &y);
  SDL_GetWindowSize(g_display.window, &w, &h);
}

bool IsFullScreen() { return g_display.window && g_display.fullscreen; }

TDrawStats GetDrawStats() { return g_stats; }

}  // namespace velmora
