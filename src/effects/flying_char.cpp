/*
 * Lays out a text as one visual per character, each placed by the width of the text before it.
 * Update moves each character through rising, hanging and scattering. Scattering drives its size
 * from an impulse object, which it ends together with itself. RemoveAll ends every character in
 * the shared visuals list at once.
 */
#include "effects/flying_char.h"

#include <algorithm>

#include "effects/fx_draw.h"
#include "effects/fx_random.h"
#include "platform/graphics.h"

namespace velmora {

float TFlyingChar::TextWidth(const TBMFontRef& font, const std::string& text) {
  return font ? static_cast<float>(font->TextWidth(text)) : 0.0f;
}

std::shared_ptr<TFlyingChar> TFlyingChar::CreateFlyingChar(const std::string& ch, float x, float y, float velocity,
                                                           int time, const TBMFontRef& font, int mode, int flag) {
  auto c = std::make_shared<TFlyingChar>();
  c->Char = ch;
  c->x = x;
  c->y = y;
  // A velocity of zero or less falls back to 1, since every phase moves by velocity × dt and would
  // otherwise stall.
  c->velocity = velocity > 0 ? velocity : 1;
  c->time = std::max(0, time);
  c->Font = font;
  c->mode = mode;
  c->flag = flag;
  // Starts 40 units below the resting place. At velocity 1 the rise takes 10 frames, the same time
  // the fade-in needs to reach 1.
  c->dy = 40;
  c->BirthTime = EffectsNow();
  AddVisual(c);
  return c;
}

void TFlyingChar::CreateFlyingText(const std::string& text, float x, float y, int time, float velocity,
                                   const TBMFontRef& font, int mode, int flag, int sound) {
  for (size_t i = 0; i < text.size(); ++i) {
    // Each character starts where the text before it ends. With x = 100 and a prefix 30 wide, it
    // lands between 128 and 132.
    float cx = static_cast<float>(static_cast<int>(TextWidth(font, text.substr(0, i)) * 1.0f + x + FxRand(-2, 2)));
    float cy = y + FxRand(-2, 2);
    // Hang times are jittered so the characters scatter one after another: ±100 ms when mode is
    // set, ±300 ms otherwise.
    int ct = time + (mode != 0 ? FxRand(-100, 100) : FxRand(-300, 300));
    CreateFlyingChar(text.substr(i, 1), cx, cy, velocity, ct, font, mode, flag);
  }
  if (sound) EffectsPlaySound("SOUND_FLYING_TEXT");
}

void TFlyingChar::RemoveAll() {
  for (auto it = G_VisualsList.begin(); it.Valid(); it.Next())
    if (dynamic_cast<TFlyingChar*>(&*it)) G_VisualsList.Remove(it.Value());
}

void TFlyingChar::Update(float dt) {
  int now = EffectsNow();
  switch (state) {
    case 0:  // rise into place and fade in
      dy -= 4 * velocity * dt;
      alpha = std::min(1.0f, alpha + 0.1f * velocity * dt);
      if (dy <= 0) {
        dy = 0;
        alpha = 1;
        state = 1;
        HangTime = now;
      }
      break;
    case 1:  // hang
      if (now - HangTime >= time) {
        state = 2;
        // The impulse's strength is added to the scale, giving the scatter its damped bounce.
        Impulse = TImpulse::CreateImpulse(0.5f, 0.5f, 0.15f * velocity, 1);
        sx = FxRnd(-1.5f, 1.5f);
        // sdy is always negative, so scattering characters drift upwards, while sx drifts them
        // either way.
        sdy = -FxRnd(1.0f, 2.5f);
      }
      break;
    default:  // scatter: bounce in size, drift away and fade
      scale = 1 + (Impulse ? Impulse->impulse_strength : 0);
      x += sx * velocity * dt;
      y += sdy * velocity * dt;
      // At velocity 1, fading from 1 takes 25 frames.
      alpha -= 0.04f * velocity * dt;
      if (alpha <= 0) {
        alpha = 0;
        Death = 1;
        // Ends the impulse too, so it does not outlive its character.
        if (Impulse) Impulse->Death = 1;
      }
      break;
  }
}

void TFlyingChar::Draw() {
  if (!Font || alpha <= 0) return;
  fx::Push();
  fx::SetBlend(fx::BLEND_ALPHA);
  fx::SetColor(255, 255, 255);
  fx::SetAlpha(alpha);
  fx::SetScale(scale, scale);
  fx::SetRotation(0);
  // Drawn at y + dy, so the rise offset moves only the drawing and never the resting place.
  Font->DrawText(Char, x, y + dy);
  fx::Pop();
}

}  // namespace velmora
