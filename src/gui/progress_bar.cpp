/*
 * SetState turns a percentage into the fill fraction and the drawn width. Update runs the light's
 * pulse as a small state machine on wall-clock time. Draw clips the bar and its light to the
 * filled width and places the end border at the fill's edge. TSimpleProgressBar clips its front
 * picture horizontally or from the bottom.
 */
#include "gui/progress_bar.h"

#include <algorithm>

#include "platform/graphics_state.h"
#include "platform/random.h"
#include "platform/timer.h"

namespace velmora {

void TProgressBar::SetState(float p) {
  if (p > 100) p = 100;
  Progress = p;
  State = p / 100.0f;
  CurWidth = _width * State;
}

void TProgressBar::Update(float dt) {
  const int now = Millisecs();
  // From the initial state or from fading out, alpha at 0 starts a wait. Once the wait exceeds
  // Rand(3, 5) seconds (drawn anew each update) the light fades in, and at 0.4 it turns to fading
  // out.
  if (AlphaState != 1 && AlphaState != 2 && Alpha <= 0) {
    AlphaState = 2;
    AlphaUpd = now;
  }
  if (AlphaState == 2) {
    const int n = Rand(3, 5);
    if (now - AlphaUpd > n * 1000) AlphaState = 1;
  }
  if (Alpha >= 0.4f) AlphaState = -1;
  if (AlphaState != 2) Alpha += Speed * AlphaState * dt;
}

void TProgressBar::Draw() {
  TGraphicsStateGuard guard;
  State = std::clamp(State, 0.0f, 1.0f);
  const int cx = (int)_x, cy = (int)_y;
  // Fill and light are clipped to the filled width less 2 pixels. The border is clipped 30 pixels
  // past the fill and drawn from 14 pixels left of its edge.
  SetViewport(cx, cy, (int)CurWidth - 2, _height);
  SetBlend(ALPHA);
  DrawImage(Image, 0, 0);
  SetBlend(LIGHT);
  SetAlpha(Alpha);
  DrawImage(ImageLight, 0, 0);
  SetViewport(cx, cy, (int)CurWidth + 30, _height);
  SetAlpha(1);
  SetBlend(ALPHA);
  DrawImage(ImageBorder, CurWidth - 14, 0);
}

void TSimpleProgressBar::SetState(float p) {
  if (p > 100) p = 100;
  Progress = p;
  State = p / 100.0f;
  if (VerticalMode) {
    CurWidth = (float)_width;
    CurHeight = State * _height;
  } else {
    CurWidth = _width * State;
    CurHeight = (float)_height;
  }
}

void TSimpleProgressBar::Draw() {
  TGraphicsStateGuard guard;
  State = std::clamp(State, 0.0f, 1.0f);
  SetColor(255, 255, 255);
  SetAlpha(1);
  SetBlend(ALPHA);
  DrawImage(ImageBack, 0, 0);
  int vx, vy, vw, vh;
  GetViewport(vx, vy, vw, vh);
  const int cx = (int)_x, cy = (int)_y;
  if (VerticalMode)
    SetViewport(cx, cy + _height - (int)CurHeight, _width, (int)CurHeight);
  else
    SetViewport(cx, cy, (int)CurWidth, _height);
  DrawImage(ImageFront, 0, 0);
  // The caller's viewport is restored before the border, so the border is not clipped to the fill.
  SetViewport(vx, vy, vw, vh);
  if (ImageBorder) DrawImage(ImageBorder, 42, _height - CurHeight - 5);
}

}  // namespace velmora
