/*
 * Rings that widen, turn and fade. Create records the start place (the block's, for TRing) and the
 * ring picture. Each Update grows scale, lowers alpha and turns angle by dt, and ends the visual
 * once alpha reaches 0. TRing re-reads its block's position every frame while the block lives and
 * keeps the last one afterwards. TStaticRing has no block, so it stays where it was created. Draw
 * uses the picture when it loaded, and stroked segments otherwise.
 */
#include "effects/ring.h"

#include "effects/fx_draw.h"
#include "platform/mathx.h"

namespace velmora {

std::shared_ptr<TRing> TRing::Create(const TVisualTargetRef& block, float speed, float alpha_speed) {
  auto r = std::make_shared<TRing>();
  r->Block = block;
  if (block) {
    r->x = block->TargetX();
    r->y = block->TargetY();
  }
  r->speed = speed;
  r->alpha_speed = alpha_speed;
  r->img = fx::Picture("IMAGE_RING");
  AddVisual(r);
  return r;
}

std::shared_ptr<TStaticRing> TStaticRing::Create(float x, float y, float speed, float alpha_speed) {
  auto r = std::make_shared<TStaticRing>();
  r->x = x;
  r->y = y;
  r->speed = speed;
  r->alpha_speed = alpha_speed;
  r->img = fx::Picture("IMAGE_RING");
  AddVisual(r);
  return r;
}

void TRing::Update(float dt) {
  if (auto b = Block.lock()) {
    x = b->TargetX();
    y = b->TargetY();
  }
  scale += speed * dt;
  alpha -= alpha_speed * dt;
  angle += angle_speed * dt;
  // Clamping to 0 lets Draw's early return skip the last frame.
  if (alpha <= 0) {
    alpha = 0;
    Death = 1;
  }
}

void TRing::Draw() {
  if (alpha <= 0) return;
  fx::Push();
  fx::SetBlend(fx::BLEND_LIGHT);
  fx::SetColor(255, 240, 200);
  fx::SetAlpha(alpha);
  if (img) {
    fx::SetScale(scale, scale);
    fx::SetRotation(angle);
    fx::DrawImage(img, x, y);
  } else {
    // A drawn ring of 48 short strokes, radius 40 at scale 1.
    fx::SetScale(1, 1);
    fx::SetRotation(0);
    fx::SetLineWidth(3);
    // With the defaults the radius starts at 8 px (scale 0.2) and reaches 48 px after the 50
    // frames that alpha takes to fall from 1 at 0.02 per frame.
    float r = 40 * scale;
    for (int i = 0; i < 48; ++i) {
      // 48 segments of 7.5 degrees make the full 360, and adding angle turns the drawn ring as
      // SetRotation turns the picture.
      float a0 = angle + i * 7.5f, a1 = a0 + 7.5f;
      fx::Line(x + Sin(a0) * r, y + Cos(a0) * r, x + Sin(a1) * r, y + Cos(a1) * r);
    }
  }
  fx::Pop();
}

}  // namespace velmora
