/*
 * Keeps a light glow either following a block through a weak reference or fixed at a point. Update
 * pulses its scale, and Draw multiplies both position and size by the closing scale.
 */
#include "effects/light.h"

#include "effects/effects_env.h"
#include "effects/fx_draw.h"

namespace velmora {

void TLight::Init(const TVisualTargetRef& block, const TColorRef& colour) {
  Block = block;
  Color = colour;
  Stationary = 0;
  if (block) {
    // Takes the block's current position at once, so the light has a place even before the first
    // Draw.
    x = block->TargetX();
    y = block->TargetY();
  }
}

void TLight::Init2(float nx, float ny, const TColorRef& colour, float scale, int pulse) {
  Stationary = 1;
  x = nx;
  y = ny;
  Color = colour;
  Scale = CurrentScale = scale;
  Pulse = pulse;
}

void TLight::Remove() {
  Block.reset();
  Color.reset();
}

void TLight::Update(float dt) {
  if (!Pulse) return;
  if (PulseState == 1)
    CurrentScale += Speed * dt;
  else
    CurrentScale -= Speed * dt;
  // With Scale 3 and Speed 0.01, the light shrinks to 2 and grows back over 100 frames each way.
  // It starts by shrinking, since PulseState starts at 0.
  if (CurrentScale <= Scale / 1.5f) PulseState = 1;
  if (CurrentScale >= Scale) PulseState = 0;
}

void TLight::Draw(float alpha) {
  TImageRef img = fx::Picture("IMAGE_LIGHT");
  if (!img) return;
  if (!Stationary) {
    auto b = Block.lock();
    // If the block is gone, the light stays at its last known position.
    if (b) {
      x = b->TargetX();
      y = b->TargetY();
    }
  }
  float k = EffectsClosingScale();
  fx::Push();
  fx::SetBlend(fx::BLEND_LIGHT);
  fx::SetAlpha(alpha);
  fx::SetScale(CurrentScale * k, CurrentScale * k);
  fx::SetRotation(0);
  if (Color) fx::SetColor(Color->r, Color->g, Color->b);
  // Scaling the position as well shrinks the whole scene towards the origin together with the
  // light.
  fx::DrawImage(img, x * k, y * k);
  fx::Pop();
}

}  // namespace velmora
