/*
 * A stone that homes on a magnet point. Create sets the start, the target, the top speed, a random
 * heading and spin, and a lifetime. Each Update turns the heading partway toward the target,
 * speeds up to the magnet speed, moves, spins, and shrinks from StartScale to EndScale over the
 * lifetime. The stone ends once it is within one step of the target or its time is over.
 */
#include "effects/stone.h"

#include <cmath>

#include "effects/fx_draw.h"
#include "effects/fx_random.h"
#include "platform/mathx.h"

namespace velmora {

std::shared_ptr<TStone> TStone::Create(const TImageRef& image, float x, float y, float mx, float my, float speed,
                                       int lifetime) {
  auto s = std::make_shared<TStone>();
  s->Image = image ? image : fx::Picture("IMAGE_PORTAL_STONE_01");
  s->x = x;
  s->y = y;
  s->Magnet[1] = mx;
  s->Magnet[2] = my;
  // A speed of 0 or below becomes 1, so the stone still moves.
  s->Magnet[3] = speed > 0 ? speed : 1;
  s->Speed = 0.5f;
  s->Dir = FxRnd(0, 360);
  s->angleSpeed = FxRnd(-4, 4);
  // A lifetime of 0 or below becomes 3000 ms.
  s->LifeTime = static_cast<float>(lifetime > 0 ? lifetime : 3000);
  s->TimeStart = EffectsNow();
  AddVisual(s);
  return s;
}

void TStone::Update(float dt) {
  float dx = Magnet[1] - x, dy = Magnet[2] - y;
  float d = std::sqrt(dx * dx + dy * dy);
  if (Magnet[0] != 0) {
    // The argument order matches the movement below, where x uses Sin and y uses Cos. Heading 0
    // points along +y.
    float a = ATan2(dx, dy);
    if (a < 0) a += 360;
    // Wrapping the difference into -180..180 makes the stone turn the short way; a raw difference
    // of 350 becomes -10.
    float diff = a - Dir;
    while (diff > 180) diff -= 360;
    while (diff < -180) diff += 360;
    // Each frame turns by 8% of the remaining angle, times force and dt, and never by more than
    // the whole angle.
    Dir += diff * std::fmin(1.0f, 0.08f * Magnet[4] * dt);
    // From the start speed of 0.5 at 0.15 per frame, a magnet speed of 6 is reached after about 37
    // frames at dt 1.
    Speed = std::fmin(Magnet[3], Speed + 0.15f * dt);
  }
  x += Sin(Dir) * Speed * dt;
  y += Cos(Dir) * Speed * dt;
  angle += angleSpeed * dt;
  float age = static_cast<float>(EffectsNow() - TimeStart);
  // The fraction of life is capped at 1. With the defaults, at 1500 ms the scale is 1 + (0.3 - 1)
  // * 0.5 = 0.65.
  float f = LifeTime > 0 ? std::fmin(1.0f, age / LifeTime) : 1.0f;
  Scale = StartScale + (EndScale - StartScale) * f;
  // d is measured before the move, so arrival means this frame's step plus 1 px covers the
  // remaining distance.
  if (d <= Speed * dt + 1 || age > LifeTime) Death = 1;
}

void TStone::Draw() {
  if (!Image) return;
  fx::Push();
  fx::SetBlend(fx::BLEND_ALPHA);
  fx::SetColor(255, 255, 255);
  fx::SetAlpha(1);
  fx::SetScale(Scale, Scale);
  fx::SetRotation(angle);
  fx::DrawImage(Image, x, y);
  fx::Pop();
}

}  // namespace velmora
