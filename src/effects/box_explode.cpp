/*
 * Throws a ring of image shards out from one point. Create makes up to 64 children spread evenly
 * around a circle, each with its own speed, scale, frame and spin. Update pushes each child
 * outward with a decaying speed, adds a fall that grows each frame, fades it and steps its
 * animation. The whole effect dies when every child has faded.
 */
#include "effects/box_explode.h"

#include "effects/fx_draw.h"
#include "effects/fx_random.h"
#include "platform/mathx.h"

namespace velmora {

std::shared_ptr<TBoxExplode> TBoxExplode::Create(float x, float y, const TImageRef& image, int count) {
  auto b = std::make_shared<TBoxExplode>();
  b->x = x;
  b->y = y;
  TImageRef img = image ? image : fx::Picture("IMAGE_PART_SHARD");
  int now = EffectsNow();
  // Any count is clamped into 1..64.
  count = count < 1 ? 1 : (count > 64 ? 64 : count);
  for (int i = 0; i < count; ++i) {
    TExplChild c;
    // Angles are spread evenly using integer division, with ±15 degrees of jitter. For example,
    // count 8 gives 0, 45, … 315 before the jitter.
    c.Angle = i * 360 / count + FxRand(-15, 15);
    c.Speed = FxRnd(2, 5);
    c.ScaleB = FxRnd(0.6f, 1.1f);
    c.Image = img;
    c.Frames = img ? img->Frames() : 1;
    c.frame = FxRand(0, c.Frames - 1);
    c.updTime = now;
    c.spin = FxRnd(-10, 10);
    b->List.push_back(c);
  }
  AddVisual(b);
  return b;
}

void TBoxExplode::Update(float dt) {
  int now = EffectsNow();
  bool any = false;
  for (auto& c : List) {
    c.Size += c.Speed * dt;
    // Size is the distance travelled, and it slows by 4% per update.
    c.Speed *= 0.96f;
    c.fall += 0.2f * dt;
    c.alpha -= 0.025f * dt;
    // A shard changes frame once AnimSpeed ms have passed since its last change.
    if (c.Frames > 1 && now >= c.updTime + c.AnimSpeed) {
      c.frame = (c.frame + 1) % c.Frames;
      c.updTime = now;
    }
    if (c.alpha > 0) any = true;
  }
  if (!any) Death = 1;
}

void TBoxExplode::Draw() {
  fx::Push();
  fx::SetBlend(fx::BLEND_ALPHA);
  fx::SetColor(255, 255, 255);
  for (auto& c : List) {
    if (c.alpha <= 0 || !c.Image) continue;
    fx::SetAlpha(c.alpha);
    fx::SetScale(c.ScaleB, c.ScaleB);
    // The spin is tied to the distance travelled, so shards turn less as they slow down.
    fx::SetRotation(c.Angle + c.spin * c.Size);
    // The shard is placed at the distance Size along its angle, plus half of fall squared added to
    // y.
    fx::DrawImage(c.Image, x + Sin(static_cast<float>(c.Angle)) * c.Size,
                  y + Cos(static_cast<float>(c.Angle)) * c.Size + c.fall * c.fall * 0.5f, c.frame);
  }
  fx::Pop();
}

}  // namespace velmora
