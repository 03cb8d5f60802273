/*
 * Creates a glow that can first rise, then fades from full level to zero and ends itself.
 * Meanwhile the image strip is advanced by wall-clock time. Draw drawing it additively, tinted and
 * growing as it fades.
 */
#include "effects/flash.h"

#include "effects/fx_draw.h"

namespace velmora {

std::shared_ptr<TFlash> TFlash::CreateFlash(int x, int y, float scale, float alpha, const TColorRef& color,
                                            float speed, int fading) {
  auto f = std::make_shared<TFlash>();
  f->x = x;
  f->y = y;
  f->scale = scale;
  f->alpha = alpha;
  // A speed of zero or less would never fade, so it falls back to 1.
  f->speed = speed > 0 ? speed : 1;
  f->fading = fading;
  f->color = color;
  f->Image = fx::Picture("IMAGE_FLASH");
  // A fading flash starts dark and rises. Otherwise it starts at full level and only fades.
  f->rising = fading ? 1 : 0;
  f->level = fading ? 0 : 1;
  f->updTime = EffectsNow();
  AddVisual(f);
  return f;
}

void TFlash::Update(float dt) {
  // At speed 1 and dt 1, the step is 0.01: rising takes 50 frames and fading takes 100.
  float step = 0.01f * speed * dt;
  if (rising) {
    level += 2 * step;  // rises twice as fast as it fades
    if (level >= 1) {
      level = 1;
      rising = 0;
    }
  } else {
    level -= step;
    if (level <= 0) {
      level = 0;
      Death = 1;
    }
  }
  int frames = Image ? Image->Frames() : 0;
  int now = EffectsNow();
  // Frames advance every AnimSpeed ms of effects time, whatever dt is.
  if (frames > 1 && now >= updTime + AnimSpeed) {
    frame = (frame + 1) % frames;
    updTime = now;
  }
}

void TFlash::Draw() {
  if (!Image || level <= 0) return;
  fx::Push();
  fx::SetBlend(fx::BLEND_LIGHT);
  if (color)
    fx::SetColor(color->r, color->g, color->b);
  else
    fx::SetColor(255, 255, 255);
  // Grows a little while it fades.
  float s = scale * (1.0f + 0.5f * (1.0f - level));
  // At level 0.5 the drawn scale is 1.25 × scale, and at level 0 it is 1.5 × scale.
  fx::SetScale(s, s);
  fx::SetRotation(0);
  // The peak alpha is multiplied by the level, so the flash fades smoothly out to nothing.
  fx::SetAlpha(alpha * level);
  fx::DrawImage(Image, static_cast<float>(x), static_cast<float>(y), frame);
  fx::Pop();
}

}  // namespace velmora
