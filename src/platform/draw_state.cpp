// The drawing state: colour, alpha, blend, scale, rotation, origin, handle,
// viewport, line width, font and mask colour.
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

// These are references into the single shared render state, so every drawing file reads and writes
// the same values.
TDrawState& g_state = g_render.state;
TDisplay& g_display = g_render.display;

// Rebuilds the rotate-and-scale matrix. Its columns are the rotated x axis scaled by sx and the
// rotated y axis scaled by sy. Example: rot 90 with sx = sy = 1 gives m00 about 0, m01 -1, m10 1
// and m11 about 0.
void UpdateMatrix() {
  double rad = g_state.rot * DEG_TO_RAD;
  float c = (float)std::cos(rad), s = (float)std::sin(rad);
  g_state.m00 = c * g_state.sx;
  g_state.m01 = -s * g_state.sy;
  g_state.m10 = s * g_state.sx;
  g_state.m11 = c * g_state.sy;
}

}  // namespace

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
  // The matrix is derived from the scale and the rotation, so every setter of either one must
  // rebuild it, or TransformPoint keeps using the old values.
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
  // A viewport that covered the whole canvas reports the live canvas size, so it stays full after
  // SetVirtualResolution.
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

// Returns the state to its defaults but keeps the clear colour and the mask colour. UpdateMatrix
// then recomputes the matrix from the reset rotation and scale.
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

// Applies only the rotate-and-scale matrix, with no origin or handle. CollideImage uses it on unit
// vectors to read that matrix.
void TransformPoint(float px, float py, float& outX, float& outY) {
  outX = px * g_state.m00 + py * g_state.m01;
  outY = px * g_state.m10 + py * g_state.m11;
}

}  // namespace velmora
