// The batch every draw goes through: clip, blend mode, vertex colour, quads
// and fans handed to SDL_RenderGeometry.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/graphics.h"
#include "platform/mathx.h"
#include "platform/render_internal.h"

namespace velmora {

using namespace plat;

namespace {

TDrawState& g_state = g_render.state;
TDisplay& g_display = g_render.display;
TDrawStats& g_stats = g_render.stats;
bool& g_clipValid = g_render.clipValid;
bool& g_clipNull = g_render.clipNull;
SDL_Rect& g_clipApplied = g_render.clipApplied;
std::vector<SDL_Vertex>& g_verts = g_render.verts;
std::vector<int>& g_idx = g_render.idx;

}  // namespace

namespace plat {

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

void Submit(SDL_Texture* tex, SDL_BlendMode mode, const int* idx, int nidx, bool exact) {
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

void SubmitQuads(SDL_Texture* tex, SDL_BlendMode mode, bool exact) {
  size_t quads = g_verts.size() / 4;
  EnsureQuadIndices(quads);
  Submit(tex, mode, g_idx.data(), (int)(quads * 6), exact);
}

bool UnitMatrix() {
  const auto& s = g_state;
  return s.m00 == 1 && s.m11 == 1 && s.m01 == 0 && s.m10 == 0;
}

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
  std::vector<int>& fan = g_render.fan;
  fan.clear();
  for (int i = 1; i + 1 < n; ++i) {
    fan.push_back(0);
    fan.push_back(i);
    fan.push_back(i + 1);
  }
  Submit(tex, mode, fan.data(), (int)fan.size(), tex == g_display.white);
}

}  // namespace plat

}  // namespace velmora
