// A colour with a ramp from a start to an end colour, applied to the drawing
// state with Set.
#pragma once

#include <memory>

namespace velmora {

class TColor;
using TColorRef = std::shared_ptr<TColor>;

class TColor {
 public:
  int r = 0, g = 0, b = 0;
  float a = 0;
  int r0 = 0, g0 = 0, b0 = 0;
  float a0 = 0;
  int r1 = 0, b1 = 0, g1 = 0;
  float a1 = 0;
  int fulltime = 0;
  int UseAlpha = 0;

  // Current colour set, everything else 0.
  static TColorRef Create(int r, int g, int b);

  // Clamps r, g, b to 0..254, sets the drawing colour to them and, when
  // UseAlpha is 1, the drawing alpha to a.
  void Set();
  void StartColor(int r, int g, int b, float a);
  void EndColor(int r, int g, int b, float a);
  // Moves the current colour along the ramp: integer channels
  // c0 + (c1 - c0) * t / T (truncating), alpha in floating point; t is not
  // clamped. fulltime = 1 when t >= T. Nothing when T is 0.
  void CalcColor(int t, int T);
  // CalcColor then Set; nothing at all when T is 0.
  void SetCalcColor(int t, int T);
  void SetNewColor(int r, int g, int b);
};

// Current and start colour (r, g, b), alpha 0, UseAlpha 0.
TColorRef NewColor(int r, int g, int b);
// Current and start colour and alpha (r, g, b, a), UseAlpha 1.
TColorRef NewColorAlpha(int r, int g, int b, float a);

// Shared colours, created by InitColors (called by ResetPlatform and at
// start-up): white, shadow (10, 10, 30), warm (255, 230, 180), peach
// (252, 187, 143).
extern TColorRef G_ColorWhite;
extern TColorRef G_ColorShadow;
extern TColorRef G_ColorWarm;
extern TColorRef G_ColorPeach;
void InitColors();

}  // namespace velmora
