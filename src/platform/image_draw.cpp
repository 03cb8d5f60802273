// Drawing image frames: whole, stretched, a part, tiled, or as a textured
// polygon.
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

// References into the shared renderer record, so these functions work on the same drawing state
// and vertex buffer as the primitives.
TDrawState& g_state = g_render.state;
std::vector<SDL_Vertex>& g_verts = g_render.verts;

// Texture, mode and colour for drawing an image frame under the state.
bool ImageMode(const TImage& img, int frame, SDL_Texture*& tex, SDL_BlendMode& mode,
               SDL_Color& c) {
  if (g_state.blend == MASK) {
    // A texel is kept when its alpha times the drawing alpha reaches 0.5.
    float a = g_state.alpha;
    if (a <= 0) return false;
    // Threshold is the smallest texel alpha whose product with the drawing alpha reaches 127.5:
    // alpha 1 gives ceil(127.499) = 128, alpha 0.5 gives ceil(254.999) = 255, and alpha 0.4 needs
    // 319, so the draw is skipped.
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

}  // namespace

void DrawImage(const TImageRef& img, float x, float y, int frame) {
  if (!ValidFrame(img, frame) || !PrepareClip()) return;
  SDL_Texture* tex;
  SDL_BlendMode mode;
  SDL_Color c;
  if (!ImageMode(*img, frame, tex, mode, c)) return;
  float hx = img->HandleX(), hy = img->HandleY();
  g_verts.clear();
  // The quad spans the image around its handle: a 32 x 32 image with a mid handle covers -16 to 16
  // around (x, y).
  PushQuad(-hx, -hy, img->Width() - hx, img->Height() - hy, x, y, 0, 0, 1, 1, c);
  SubmitQuads(tex, mode, UnitMatrix());
}

void DrawImageRect(const TImageRef& img, float x, float y, float w, float h, int frame) {
  if (!ValidFrame(img, frame) || !PrepareClip()) return;
  SDL_Texture* tex;
  SDL_BlendMode mode;
  SDL_Color c;
  if (!ImageMode(*img, frame, tex, mode, c)) return;
  // The handle scales with the rectangle: handle 16 on a 32-wide image drawn 64 wide becomes 32.
  float hx = img->HandleX() * w / img->Width(), hy = img->HandleY() * h / img->Height();
  g_verts.clear();
  PushQuad(-hx, -hy, w - hx, h - hy, x, y, 0, 0, 1, 1, c);
  // The flag is true only when UnitMatrix() holds and the rectangle equals the image size, that
  // is, with no stretching.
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
  // UVs are the source rectangle divided by the frame size: sx 8 and sw 8 on a 32-wide frame give
  // u from 0.25 to 0.5.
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
  // Tiles are placed in canvas units with no handle or transform, and rows and columns stop once a
  // tile would start at or past the viewport's far edge.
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
  std::vector<float>& lx = g_render.polyX;
  std::vector<float>& ly = g_render.polyY;
  std::vector<float>& u = g_render.polyU;
  std::vector<float>& v = g_render.polyV;
  lx.resize(count);
  ly.resize(count);
  u.resize(count);
  v.resize(count);
  for (int i = 0; i < count; ++i) {
    // Only the drawing-state handle is subtracted here; rotation, scale and origin are left to
    // SubmitFan.
    lx[i] = xyuv[4 * i] - g_state.hx;
    ly[i] = xyuv[4 * i + 1] - g_state.hy;
    u[i] = xyuv[4 * i + 2];
    v[i] = xyuv[4 * i + 3];
  }
  SubmitFan(tex, mode, lx.data(), ly.data(), u.data(), v.data(), count, 0, 0, c);
}

}  // namespace velmora
