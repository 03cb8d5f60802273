// The graphics-state stack: drawing routines that change the drawing state
// for their own use save it first and restore it after.
#pragma once

#include "platform/graphics.h"

namespace velmora {

// One saved drawing state.
struct TGraphicsState {
  int Blend = ALPHA;
  float Rotation = 0, ScaleX = 1, ScaleY = 1, alpha = 1;
  int r = 255, g = 255, b = 255;
  int vpx = 0, vpy = 0, vpw = 0, vph = 0;
  float OrX = 0, OrY = 0;
  float SuperOrX = 0, SuperOrY = 0;
  float lineW = 1;
  TImageFontRef font;
};

// Saves blend, rotation, scale, alpha, colour, viewport, origin, line width
// and image font.
void PushGraphicsState();
// Restores the latest saved state and drops it; nothing when none is saved.
void PopGraphicsState();
// Number of saved states (tests and leak checks).
int GraphicsStateDepth();
// Drops every saved state.
void ClearGraphicsStates();

// Saves on construction and restores on destruction.
class TGraphicsStateGuard {
 public:
  TGraphicsStateGuard() { PushGraphicsState(); }
  ~TGraphicsStateGuard() { PopGraphicsState(); }
  TGraphicsStateGuard(const TGraphicsStateGuard&) = delete;
  TGraphicsStateGuard& operator=(const TGraphicsStateGuard&) = delete;
};

}  // namespace velmora
