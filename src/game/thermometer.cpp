#include "game/thermometer.h"

#include <algorithm>
#include <cmath>

#include "content/res_manager.h"
#include "effects/emitter.h"
#include "game/player.h"
#include "game/game_state.h"
#include "game/world.h"
#include "platform/graphics.h"
#include "platform/graphics_state.h"

namespace velmora {

namespace {
constexpr float kFullScale = 309.0f;
}

void TThermometer::Init() {
  // Canvas-relative: the canvas origin already carries the wide-mode offset.
  x = 668;
  y = 247;
  lowy = 552;
  MaxValue = 0;
  TargetValue = 0;
  CurValue = 0;
  percent = 0;
}

void TThermometer::Update(float dt) {
  TargetValue = G_Player ? G_Player->ReleasedCreatures : 0;
  MaxValue = G_World ? G_World->CreaturesToRelease : 0;
  float step = 0.1f * dt;
  if (!std::isfinite(step) || step < 0) step = 0;
  if (std::fabs(TargetValue - CurValue) >= step && step > 0) {
    CurValue += TargetValue > CurValue ? step : -step;
  } else {
    CurValue = TargetValue;
  }
  // Nothing (or a bad count) to release means the goal is met.
  float fraction = MaxValue > 0 ? CurValue / MaxValue : 1.0f;
  if (!std::isfinite(fraction)) fraction = 1.0f;
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  percent = fraction * kFullScale;
  if (Effect) {
    Effect->x = float(x) + 20;
    Effect->y = float(lowy) - percent;
    Effect->SetIntervals(std::max(1, int(5000 * fraction)), std::max(1, int(5200 * fraction)));
    Effect->Update(dt);
  }
}

void TThermometer::Draw() {
  static TImageRef body, fill;
  body = G_ResManager ? G_ResManager->GetImage("IMAGE_THERMOMETER") : nullptr;
  fill = G_ResManager ? G_ResManager->GetImage("IMAGE_THERMOMETER_FILL") : nullptr;
  TGraphicsStateGuard guard;
  SetBlend(ALPHA);
  SetColor(255, 255, 255);
  SetAlpha(1);
  SetRotation(0);
  SetScale(1, 1);
  // The tube: body picture 40 x 340, the fill column 12 px wide rising from
  // lowy by `percent` pixels.
  float tubeX = float(x) + 14;
  if (body) DrawImage(body, float(x), float(lowy) - 325);
  int h = int(percent);
  if (h > 0) {
    if (fill) {
      // The top of the fill picture stays at the liquid's top.
      DrawSubImageRect(fill, tubeX, float(lowy) - h, 12, float(h), 0, 0, 12, float(h));
    } else {
      SetColor(220, 40, 40);
      DrawRect(tubeX, float(lowy) - h, 12, float(h));
    }
  }
  if (Effect) Effect->Draw();
}

}  // namespace velmora
