/*
 * Holds colours that ramp from a start value to an end value and write themselves into the drawing
 * state, together with four shared colours. NewColor and NewColorAlpha set the start equal to the
 * current values. The end fields stay 0 until EndColor is called, so CalcColor ramps toward black
 * until then. An object at namespace scope fills the shared colours during static initialisation.
 */
#include "platform/color.h"

#include "platform/graphics.h"

namespace velmora {

TColorRef G_ColorWhite;
TColorRef G_ColorShadow;
TColorRef G_ColorWarm;
TColorRef G_ColorPeach;

namespace {
// The upper bound is 254: Set turns a stored 255 into 254.
int Clamp254(int v) { return v < 0 ? 0 : v > 254 ? 254 : v; }
}

TColorRef TColor::Create(int r, int g, int b) {
  auto c = std::make_shared<TColor>();
  c->r = r;
  c->g = g;
  c->b = b;
  return c;
}

void TColor::Set() {
  // The clamped values are written back into r, g and b. For example, G_ColorWhite stores 254,
  // 254, 254 after its first Set.
  r = Clamp254(r);
  g = Clamp254(g);
  b = Clamp254(b);
  SetColor(r, g, b);
  if (UseAlpha) SetAlpha(a);
}

void TColor::StartColor(int r_, int g_, int b_, float a_) {
  r0 = r_;
  g0 = g_;
  b0 = b_;
  a0 = a_;
}

void TColor::EndColor(int r_, int g_, int b_, float a_) {
  r1 = r_;
  g1 = g_;
  b1 = b_;
  a1 = a_;
}

void TColor::CalcColor(int t, int T) {
  if (T == 0) return;
  // Integer ramp: the product first (in 64 bits, so long ramps cannot
  // overflow), then a division truncating toward zero.
  r = (int)(r0 + ((int64_t)(r1 - r0) * t) / T);
  g = (int)(g0 + ((int64_t)(g1 - g0) * t) / T);
  b = (int)(b0 + ((int64_t)(b1 - b0) * t) / T);
  // Example: t 5 of T 10 with r0 0 and r1 255 gives 0 + 1275 / 10 = 127. A t beyond T carries the
  // ramp past the end colour.
  a = a0 + (a1 - a0) * (float)t / (float)T;
  // fulltime only reports that the end has been reached; it does not stop further ramping.
  fulltime = t >= T ? 1 : 0;
}

void TColor::SetCalcColor(int t, int T) {
  if (T == 0) return;
  CalcColor(t, T);
  Set();
}

void TColor::SetNewColor(int r_, int g_, int b_) {
  r = r_;
  g = g_;
  b = b_;
}

TColorRef NewColor(int r, int g, int b) {
  auto c = TColor::Create(r, g, b);
  c->StartColor(r, g, b, 0);
  return c;
}

TColorRef NewColorAlpha(int r, int g, int b, float a) {
  auto c = TColor::Create(r, g, b);
  c->a = a;
  c->StartColor(r, g, b, a);
  c->UseAlpha = 1;
  return c;
}

void InitColors() {
  G_ColorPeach = NewColor(252, 187, 143);
  G_ColorWarm = NewColor(255, 230, 180);
  G_ColorWhite = NewColor(255, 255, 255);
  G_ColorShadow = NewColor(10, 10, 30);
}

namespace {
// The shared colours exist from the start, before any Reset.
struct TColorInit {
  // Constructing g_colorInit calls InitColors, so the shared colours are non-null before any code
  // uses them.
  TColorInit() { InitColors(); }
} g_colorInit;
}  // namespace

}  // namespace velmora
