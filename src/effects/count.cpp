/*
 * Animates a number rolling from a start value to a target. CreateCount sets it up and registers
 * it as a visual; the overload taking a font identifier resolves the font through the resource
 * manager first. Update closes the gap each frame, and Draw prints the truncated value, optionally
 * centred and with a drop shadow.
 */
#include "effects/count.h"

#include <cmath>
#include <string>

#include "content/res_manager.h"
#include "effects/fx_draw.h"

namespace velmora {

std::shared_ptr<TCount> TCount::CreateCount(int x, int y, int start, int target, const TBMFontRef& font, int speed,
                                            int centered, int over, int drawable) {
  auto c = std::make_shared<TCount>();
  c->x = x;
  c->y = y;
  c->Ammount = static_cast<float>(start);
  c->StartAmmount = start;
  c->TargetAmmount = target;
  c->Font = font;
  // A speed of 0 or below becomes 1, so Update never divides by zero.
  c->Speed = speed > 0 ? speed : 1;
  c->Centered = centered;
  c->Over = over;
  c->Drawable = drawable;
  c->UpdTime = EffectsNow();
  AddVisual(c);
  return c;
}

std::shared_ptr<TCount> TCount::CreateCount(int x, int y, int start, int target, const std::string& fontId, int speed,
                                            int centered, int over, int drawable) {
  // With no resource manager the font is none, and Draw then shows nothing.
  TBMFontRef font = G_ResManager ? G_ResManager->GetBMFont(fontId) : nullptr;
  return CreateCount(x, y, start, target, font, speed, centered, over, drawable);
}

void TCount::Update(float dt) {
  // Nothing moves while not started or while flag is set.
  if (!started || flag) return;
  float gap = static_cast<float>(TargetAmmount) - Ammount;
  if (gap == 0) return;
  // The step is max(1, |gap| / Speed) * dt: a gap of 100 at Speed 10 and dt 1 moves 10, then 9;
  // under a gap of Speed it moves 1 per dt, and it snaps once the rest fits in one step.
  CurrentStep = std::fmax(1.0f, std::fabs(gap) / Speed) * dt;
  if (std::fabs(gap) <= CurrentStep)
    Ammount = static_cast<float>(TargetAmmount);
  else
    Ammount += gap > 0 ? CurrentStep : -CurrentStep;
}

void TCount::Draw() {
  if (!Font) return;
  // Value truncates, so 9.7 shows as 9.
  std::string s = std::to_string(Value());
  float w = static_cast<float>(Font->TextWidth(s)) * Scale;
  float px = Centered ? x - w / 2 : static_cast<float>(x);
  fx::Push();
  fx::SetBlend(fx::BLEND_ALPHA);
  fx::SetScale(Scale, Scale);
  fx::SetRotation(0);
  // The shadow is the same text 2 px down and right, dark, at half alpha.
  if (Shadow) {
    fx::SetColor(10, 10, 30);
    fx::SetAlpha(0.5f);
    Font->DrawText(s, px + 2, y + 2.0f);
  }
  fx::SetColor(255, 255, 255);
  fx::SetAlpha(1);
  Font->DrawText(s, px, static_cast<float>(y));
  fx::Pop();
}

}  // namespace velmora
