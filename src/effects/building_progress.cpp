/*
 * Draws an upgrade's construction bar and the light that blinks above it. TBlinker fades its light
 * up to 0.8, holds it, fades it out and holds dark, calling Count at the end of each fade. Count
 * lowers count and, for types other than road and road2, feeds a new percentage into the bar it
 * created. The bar eases Current toward that target and draws its front picture cut to that share
 * of its width. Each object marks itself dead on its own: the blinker when count drops below 1,
 * the bar once Current reaches 100.
 */
#include "effects/building_progress.h"

#include <algorithm>
#include <cmath>

#include "effects/fx_draw.h"

namespace velmora {

std::shared_ptr<TBuildingProgress> TBuildingProgress::Create(float x, float y) {
  auto p = std::make_shared<TBuildingProgress>();
  p->x = x;
  p->y = y;
  p->ImageBack = fx::Picture("IMAGE_GUI_BUILD_PROGRESS_BACK");
  p->ImageFront = fx::Picture("IMAGE_GUI_BUILD_PROGRESS_FRONT");
  if (p->ImageFront) {
    p->width = p->ImageFront->Width();
    p->height = p->ImageFront->Height();
  }
  AddVisual(p);
  return p;
}

// Only the top is capped, so the bar never aims past full width.
void TBuildingProgress::SetState(float p) { Target = std::min(p, 100.0f); }

void TBuildingProgress::Update(float dt) {
  // Snaps to Target once the gap is under 0.1*dt, otherwise moves Speed*dt toward it in either
  // direction.
  if (std::fabs(Target - Current) < 0.1f * dt)
    Current = Target;
  else
    Current += (Target > Current ? Speed : -Speed) * dt;
  // Current is a percentage, so a 200 px front picture at Current 37.5 is cut to 75 px.
  CurWidth = width * Current * 0.01f;
  if (Current >= 100) Death = 1;
}

void TBuildingProgress::Draw() {
  // The shake offset is added to x before scaling, so only the horizontal position shakes.
  float k = EffectsClosingScale();
  float px = (x + G_ShakeX) * k, py = y * k;
  fx::Push();
  fx::SetBlend(fx::BLEND_ALPHA);
  fx::SetColor(255, 255, 255);
  fx::SetAlpha(Alpha);
  fx::SetScale(k, k);
  fx::SetRotation(0);
  if (ImageBack) fx::DrawImage(ImageBack, px, py);
  if (ImageFront && CurWidth > 0) {
    // The front picture, cut to the reached width.
    fx::DrawImagePart(ImageFront, px, py, CurWidth, static_cast<float>(height));
  }
  fx::Pop();
}

std::shared_ptr<TBlinker> TBlinker::Create(const std::string& type, int x, int y, int state, int count, float speed) {
  auto b = std::make_shared<TBlinker>();
  b->x = x;
  b->y = y;
  b->state = state;
  b->count = b->max_count = count;
  b->speed = speed;
  b->alpha = 0;
  // The bar sits 40 left of and 80 below the light, and road types get none.
  if (type != "road" && type != "road2") b->Progress = TBuildingProgress::Create(x - 40.0f, y + 80.0f);
  // road2 ignores the caller's count and speed and turns on the speed-up in Update.
  if (type == "road2") {
    b->accel_flag = 1;
    b->speed = 0.04f;
    b->count = 9;
  }
  AddVisual(b);
  return b;
}

void TBlinker::Count() {
  --count;
  // With max_count 4, the first Count leaves count 3, giving 100 - 2*25 = 50; the next gives 75,
  // then 100; the last gives 125, which SetState caps at 100.
  if (Progress && max_count > 0) Progress->SetState(100.0f - (count - 1) * 100.0f / max_count);
}

// States: 1 fades in, 2 holds lit, 3 fades out, 4 holds dark, then back to 1; the blinker dies
// when a fade ends with count below 1.
void TBlinker::Update(float dt) {
  int now = EffectsNow();
  switch (state) {
    case 1:
      alpha += speed * dt;
      if (alpha > 0.8f) {
        alpha = 0.8f;
        upd_time = now;
        Count();
        // road2 speeds its fade-in by 1.2 each time until speed reaches 0.5.
        if (accel_flag && speed < 0.5f) speed *= 1.2f;
        if (count < 1)
          Death = 1;
        else
          state = 2;
      }
      break;
    case 2:
      // The hold lasts blink_time ms of the effects clock; road2 shortens it by 0.8 each time, so
      // 130 becomes 104, then 83.
      if (upd_time + blink_time < now) {
        state = 3;
        if (accel_flag) blink_time = static_cast<int>(blink_time * 0.8f);
      }
      break;
    case 3:
      alpha -= speed * dt;
      if (alpha < 0) {
        alpha = 0;
        upd_time = now;
        Count();
        if (count < 1)
          Death = 1;
        else
          state = 4;
      }
      break;
    case 4:
      if (upd_time + blink_time < now) state = 1;
      break;
    default:
      break;
  }
}

void TBlinker::Draw() {
  if (alpha <= 0) return;
  TImageRef img = fx::Picture("IMAGE_LIGHT");
  if (!img) return;
  float k = EffectsClosingScale();
  fx::Push();
  // Light blend with a warm tint, and the picture at twice the closing scale.
  fx::SetBlend(fx::BLEND_LIGHT);
  fx::SetColor(255, 230, 160);
  fx::SetAlpha(alpha);
  fx::SetScale(2 * k, 2 * k);
  fx::SetRotation(0);
  fx::DrawImage(img, x * k, y * k);
  fx::Pop();
}

}  // namespace velmora
