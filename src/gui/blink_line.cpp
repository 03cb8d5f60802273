/*
 * Animates and draws the caret: Update moves alpha by speed per dt unit, turning once it passes
 * 0.1 or 1. Draw paints the line and an offset shadow.
 */
#include "gui/blink_line.h"

#include "platform/graphics_state.h"

namespace velmora {

void TBlinkLine::Update(float dt) {
  if (state == 0) {
    alpha -= speed * dt;
    if (alpha <= 0.1f) state = 1;
  } else {
    alpha += speed * dt;
    if (alpha >= 1.0f) state = 0;
  }
}

void TBlinkLine::Draw(float x, float y) const {
  TGraphicsStateGuard guard;
  SetBlend(ALPHA);
  SetColor(240, 220, 220);
  SetAlpha(alpha);
  DrawLine(x, y, x, y + height);
  SetColor(50, 50, 50);
  SetAlpha(0.4f);
  DrawLine(x + 1, y + 1, x + 1, y + height + 1);
}

}  // namespace velmora
