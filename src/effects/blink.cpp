/*
 * Makes a sparkle that spins at a fixed rate in a randomly chosen direction, lit by a light
 * created with it. It cycles through flaring up, fading, and a random rest, and each rest reverses
 * the spin. Update drives the states and derives the light's strength from the sparkle's alpha;
 * Draw shows the light first and the star on top.
 */
#include "effects/blink.h"

#include "effects/fx_draw.h"
#include "effects/fx_random.h"

namespace velmora {

std::shared_ptr<TBlink> TBlink::Create(float x, float y) {
  auto b = std::make_shared<TBlink>();
  b->x = x;
  b->y = y;
  b->Image = fx::Picture("IMAGE_PART_STAR");
  b->clockwise = FxRand(0, 1) ? 1 : -1;
  b->Light = TLight::Create();
  b->Light->Init2(x, y, TColor::Create(255, 240, 200), 1.5f, 1);
  AddVisual(b);
  return b;
}

void TBlink::Update(float dt) {
  angle += clockwise * anglespeed * dt;
  // This keeps the angle within (-360, 360) whichever way it spins.
  if (angle >= 360) angle -= 360;
  if (angle <= -360) angle += 360;
  if (Light) Light->Update(dt);
  switch (state) {
    case 0:
      alpha += alphaspeed * dt;
      Scale += scalespeed * dt;
      if (alpha >= 1) {
        alpha = 1;
        state = 1;
      }
      break;
    case 1:
      alpha -= alphaspeed * dt;
      Scale -= scalespeed * 0.5f * dt;
      if (alpha <= 0) {
        alpha = 0;
        state = 2;
        // The rest lasts a random FxRand(300, 1200) ms from now.
        restUntil = EffectsNow() + FxRand(300, 1200);
      }
      break;
    default:
      if (EffectsNow() >= restUntil) {
        state = 0;
        // Each new flare starts from scale 0.2, not from where the fade left off.
        Scale = 0.2f;
        clockwise = -clockwise;
      }
      break;
  }
  // The scale shrinks at half the rate it grew. From the first flare at 0, it reaches about 0.67
  // after 34 frames and is about 0.33 when the fade ends, so this clamp is only a guard.
  if (Scale < 0) Scale = 0;
  alpha_light = alpha * 0.6f;
}

void TBlink::Draw() {
  if (Light && alpha_light > 0) Light->Draw(alpha_light);
  if (!Image || alpha <= 0) return;
  fx::Push();
  fx::SetBlend(fx::BLEND_LIGHT);
  fx::SetColor(255, 255, 255);
  fx::SetAlpha(alpha);
  fx::SetScale(Scale, Scale);
  fx::SetRotation(angle);
  fx::DrawImage(Image, x, y);
  fx::Pop();
}

}  // namespace velmora
