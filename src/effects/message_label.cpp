/*
 * Creates a label that grows from its start scale to its target. On arrival it starts one bounce
 * impulse, and only after that impulse ends does it fade out while drifting upward. Draw centres
 * the text on (x, y) at the bounced scale, with a dark half-transparent shadow 2 units below and
 * to the right.
 */
#include "effects/message_label.h"

#include <algorithm>

#include "effects/fx_draw.h"

namespace velmora {

std::shared_ptr<TAdvancedMessageLabel> TAdvancedMessageLabel::CreateLabel2(const std::string& text, float x, float y,
                                                                           const TBMFontRef& font,
                                                                           const TColorRef& colour, float scale,
                                                                           float target, float speed) {
  auto l = std::make_shared<TAdvancedMessageLabel>();
  l->text = text;
  l->x = x;
  l->y = y;
  l->Font = font;
  l->Color = colour;
  l->Scale = scale;
  l->TargetScale = target;
  // A speed of zero or less could never reach the target, so it falls back to 0.01.
  l->ScaleSpeed = speed > 0 ? speed : 0.01f;
  AddVisual(l);
  return l;
}

std::shared_ptr<TAdvancedMessageLabel> TAdvancedMessageLabel::CreateLabel(const std::string& text, float x, float y,
                                                                          const TBMFontRef& font,
                                                                          const TColorRef& colour) {
  // Growing from 0.5 to 1.0 at 0.03 per frame takes about 17 frames.
  return CreateLabel2(text, x, y, font, colour, 0.5f, 1.0f, 0.03f);
}

void TAdvancedMessageLabel::Update(float dt) {
  if (!impulsed) {
    Scale += ScaleSpeed * dt;
    // Clamps to the target and starts the bounce exactly once, since impulsed is never cleared.
    if (Scale >= TargetScale) {
      Scale = TargetScale;
      impulsed = 1;
      impulse = TImpulse::CreateImpulse(0.15f, 0.4f, 0.15f, 1);
    }
  } else {
    ImpulseY = impulse ? impulse->impulse_strength : 0;
    // Fading waits for the bounce to end. After that, 0.02 per frame empties alpha 1 in 50 frames.
    if (!impulse || impulse->Death) alpha -= 0.02f * dt;
  }
  _dx += dx * dt;
  // With dy at −0.6, the label rises 0.6 units per frame for its whole life, growth included.
  _dy += dy * dt;
  if (alpha <= 0) {
    alpha = 0;
    Death = 1;
    // Ends the impulse with the label, in case it is still running.
    if (impulse) impulse->Death = 1;
  }
}

void TAdvancedMessageLabel::Draw() {
  if (!Font || alpha <= 0) return;
  float s = Scale * (1 + ImpulseY);
  // Width and height are taken at the drawn scale, so the text stays centred on (x, y) as it grows
  // and bounces.
  float w = static_cast<float>(Font->TextWidth(text)) * s;
  float h = static_cast<float>(Font->LineHeight()) * s;
  fx::Push();
  fx::SetBlend(fx::BLEND_ALPHA);
  fx::SetScale(s, s);
  fx::SetRotation(0);
  // The shadow is drawn first, in dark blue at half alpha, so the text covers it.
  fx::SetAlpha(alpha * 0.5f);
  fx::SetColor(10, 10, 30);
  Font->DrawText(text, x + _dx - w / 2 + 2, y + _dy - h / 2 + 2);
  if (Color)
    fx::SetColor(Color->r, Color->g, Color->b);
  else
    fx::SetColor(255, 255, 255);
  fx::SetAlpha(alpha);
  Font->DrawText(text, x + _dx - w / 2, y + _dy - h / 2);
  fx::Pop();
}

}  // namespace velmora
