// Untextured drawing: rectangles, points, lines, ovals, polygons and the
// text of the current image font.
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
std::vector<SDL_Vertex>& g_verts = g_render.verts;

}  // namespace

void DrawRect(float x, float y, float w, float h) {
  SDL_BlendMode mode;
  SDL_Color c;
  if (!PrepareClip() || !PrimitiveMode(mode, c)) return;
  const auto& s = g_state;
  // No rotation or shear: a plain filled rectangle is enough. m00 or m11 may be negative for
  // mirroring, hence the min and fabs; with w=10, hx=0 and m00=-1, x1 = x0-10 and the rectangle
  // starts at x0-10 with a width of 10.
  if (s.m01 == 0 && s.m10 == 0) {
    // Axis-aligned: a filled rectangle with the draw blend mode.
    float x0 = x + s.ox + (-s.hx) * s.m00, x1 = x + s.ox + (w - s.hx) * s.m00;
    float y0 = y + s.oy + (-s.hy) * s.m11, y1 = y + s.oy + (h - s.hy) * s.m11;
    SDL_FRect r{std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
    if (r.w <= 0 || r.h <= 0) return;
    SDL_SetRenderDrawBlendMode(g_display.renderer, mode);
    SDL_SetRenderDrawColor(g_display.renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(g_display.renderer, &r);
    // Counted like the geometry submits so the draw statistics cover both paths.
    ++g_stats.geometryCalls;
    return;
  }
  // PushQuad appends to the shared buffer and SubmitQuads counts quads as size/4, so the buffer
  // must start empty.
  g_verts.clear();
  // Texture coordinates of 0.5 sample the single white texel, so the vertex colour alone gives the
  // result.
  PushQuad(-s.hx, -s.hy, w - s.hx, h - s.hy, x, y, 0.5f, 0.5f, 0.5f, 0.5f, c);
  SubmitQuads(g_display.white, mode);
}

// A 1x1 rectangle, so points follow the handle, origin and matrix like any rectangle.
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
  // A zero-length line keeps the direction (1,0): with lineW 1, hw is 0.5 and the half-pixel
  // extensions give a 1x1 square centred on the point.
  float ux = 1, uy = 0;
  if (len > 1e-6f) {
    ux = dx / len;
    uy = dy / len;
  }
  // Widths below 1 are drawn as 1; (nx, ny) is the half-width normal.
  float hw = std::max(1.0f, s.lineW) * 0.5f;
  float nx = -uy * hw, ny = ux * hw;
  // Extend half a pixel at both ends.
  ax -= ux * 0.5f;
  ay -= uy * 0.5f;
  bx += ux * 0.5f;
  by += uy * 0.5f;
  g_verts.clear();
  // The corners run around the quad, so the shared index pattern (0,1,2),(0,2,3) covers it with
  // two triangles.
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

void DrawOval(float x, float y, float w, float h) {
  SDL_BlendMode mode;
  SDL_Color c;
  if (!PrepareClip() || !PrimitiveMode(mode, c)) return;
  // 48 rim points spaced 7.5 degrees apart; a fan from point 0 covers the convex outline.
  const int N = 48;
  float lx[N], ly[N];
  // The centre of the bounding box, relative to the handle.
  float cx = w * 0.5f - g_state.hx, cy = h * 0.5f - g_state.hy;
  for (int i = 0; i < N; ++i) {
    double a = 2 * 3.14159265358979323846 * i / N;
    lx[i] = cx + (float)std::cos(a) * w * 0.5f;
    ly[i] = cy + (float)std::sin(a) * h * 0.5f;
  }
  SubmitFan(g_display.white, mode, lx, ly, nullptr, nullptr, N, x, y, c);
}

void DrawPoly(const float* xy, int count) {
  // Fewer than three points enclose no area.
  if (!xy || count < 3) return;
  SDL_BlendMode mode;
  SDL_Color c;
  if (!PrepareClip() || !PrimitiveMode(mode, c)) return;
  // Reused scratch buffers: they only allocate when a polygon has more points than any drawn
  // before.
  std::vector<float>& lx = g_render.polyX;
  std::vector<float>& ly = g_render.polyY;
  lx.resize(count);
  ly.resize(count);
  for (int i = 0; i < count; ++i) {
    // Points are positions in the local space minus the handle, so the fan's drawing position is
    // 0, 0 and only the origin is added.
    lx[i] = xy[2 * i] - g_state.hx;
    ly[i] = xy[2 * i + 1] - g_state.hy;
  }
  SubmitFan(g_display.white, mode, lx.data(), ly.data(), nullptr, nullptr, count, 0, 0, c);
}

// With an odd number of floats the last one is ignored.
void DrawPoly(const std::vector<float>& xy) { DrawPoly(xy.data(), (int)(xy.size() / 2)); }

void DrawText(const std::string& text, float x, float y) {
  // Without a font nothing is drawn and both measures are 0.
  if (g_state.font) g_state.font->DrawString(text, x, y);
}
float TextWidth(const std::string& text) {
  return g_state.font ? g_state.font->StringWidth(text) : 0.0f;
}
float TextHeight(const std::string& text) {
  return g_state.font ? g_state.font->StringHeight(text) : 0.0f;
}

}  // namespace velmora
