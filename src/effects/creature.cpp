/*
 * Throws a creature picture off the stage. Create gives it a random sideways and upward velocity
 * and a spin. Update adds gravity each step and kills it once it falls 100 below the virtual
 * screen height.
 */
#include "effects/creature.h"

#include "effects/fx_draw.h"
#include "effects/fx_random.h"

namespace velmora {

std::shared_ptr<TCreature> TCreature::Create(const TImageRef& image, float x, float y, float scale, int frame) {
  auto c = std::make_shared<TCreature>();
  c->image = image;
  c->frame = frame;
  c->x = x;
  c->y = y;
  c->scale = scale;
  c->dx = FxRnd(-3, 3);
  // y grows downward, so the negative dy of 5 to 8 throws it up before g pulls it back.
  c->dy = -FxRnd(5, 8);
  c->angle_speed = FxRnd(-8, 8);
  AddVisual(c);
  return c;
}

void TCreature::Update(float dt) {
  x += dx * dt;
  y += dy * dt;
  // The position moves with the old dy before gravity changes it.
  dy += g * dt;
  angle += angle_speed * dt;
  if (y > EffectsVirtualHeight() + 100) Death = 1;
}

void TCreature::Draw() {
  if (!image) return;
  fx::Push();
  fx::SetBlend(fx::BLEND_ALPHA);
  fx::SetColor(255, 255, 255);
  fx::SetAlpha(1);
  fx::SetScale(scale, scale);
  fx::SetRotation(angle);
  fx::DrawImage(image, x, y, frame);
  fx::Pop();
}

}  // namespace velmora
