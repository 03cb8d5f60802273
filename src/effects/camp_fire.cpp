/*
 * Builds a camp fire from two fire place pictures, six particle emitters and two lights. Create
 * sets up the lights, then Start spawns the emitters. SetState pauses or resumes the emitters.
 * Update eases alpha toward 1 while burning and 0 while out, which fades the lit picture and both
 * lights. Draw paints the pictures and then the emitters; DrawLight is a separate call for the
 * light pass.
 */
#include "effects/camp_fire.h"

#include <algorithm>

#include "effects/fx_draw.h"
#include "effects/fx_random.h"

namespace velmora {

std::shared_ptr<TCampFire> TCampFire::Create(float x, float y, const std::string& place, const std::string& place2) {
  auto f = std::make_shared<TCampFire>();
  f->x = x;
  f->y = y;
  f->Image = fx::Picture(place);
  f->Image2 = fx::Picture(place2);
  f->Image3 = fx::Picture("IMAGE_LIGHT");
  f->Light = TLight::Create();
  // Both lights sit 10 above the fire: a smaller flickering one and a wider, dimmer ambient one.
  f->Light->Init2(x, y - 10, TColor::Create(255, 170, 80), 2.2f, 1);
  f->Light->Speed = 0.03f;
  f->Ambient = TLight::Create();
  f->Ambient->Init2(x, y - 10, TColor::Create(255, 140, 60), 5.0f, 0);
  f->Start();
  return f;
}

void TCampFire::Start() {
  // Each emitter starts above the fire: the flames 8 up, the sparks 12 and the smoke 30.
  auto make = [this](const char* id, float dy) {
    auto e = TEmitter::Create(x, y + dy, id, 0);
    return e;
  };
  Body = make("EFFECT_FIRE_BODY", -8);
  Body2 = make("EFFECT_FIRE_BODY2", -8);
  Smoke = make("EFFECT_FIRE_SMOKE", -30);
  Smoke2 = make("EFFECT_FIRE_SMOKE2", -30);
  Sparks = make("EFFECT_FIRE_SPARKS", -12);
  Sparks2 = make("EFFECT_FIRE_SPARKS2", -12);
}

void TCampFire::SetState(int s) {
  // Repeating the current state returns early, so the emitters' Pause flags are not rewritten.
  if (s == state) return;
  state = s;
  // State 0 pauses every existing emitter, and any other value resumes them.
  for (auto* e : {&Body, &Body2, &Smoke, &Smoke2, &Sparks, &Sparks2})
    if (*e) (*e)->Pause = s ? 0 : 1;
}

void TCampFire::Kill() {
  for (auto* e : {&Body, &Body2, &Smoke, &Smoke2, &Sparks, &Sparks2})
    if (*e) (*e)->Stop();
  // The emitters are stopped first, so they end along with the fire.
  Death = 1;
}

void TCampFire::Update(float dt) {
  float target = state ? 1.0f : 0.0f;
  // Moving 0.02 per dt, a full fade from 1 to 0 takes 50 dt units.
  alpha += (alpha < target ? 0.02f : -0.02f) * dt;
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  // A light that flickers with the flames.
  if (Light) {
    Light->Update(dt);
    // When FxRand returns 0, the current scale drops by 0.1, but never below two thirds of Scale.
    if (FxRand(0, 5) == 0) Light->CurrentScale = std::max(Light->Scale / 1.5f, Light->CurrentScale - 0.1f);
  }
  for (auto* e : {&Body, &Body2, &Smoke, &Smoke2, &Sparks, &Sparks2})
    if (*e) (*e)->Update(dt);
}

void TCampFire::Draw() {
  fx::Push();
  fx::SetBlend(fx::BLEND_ALPHA);
  fx::SetColor(255, 255, 255);
  fx::SetScale(1, 1);
  fx::SetRotation(0);
  fx::SetAlpha(1);
  if (Image) fx::DrawImage(Image, x, y);
  // The lit picture is laid over the base one at alpha, so the fire place dims as the fire dies.
  if (Image2 && alpha > 0) {
    fx::SetAlpha(alpha);
    fx::DrawImage(Image2, x, y);
  }
  fx::Pop();
  // Smoke is drawn first so the flames and sparks cover it.
  for (auto* e : {&Smoke, &Smoke2, &Body, &Body2, &Sparks, &Sparks2})
    if (*e) (*e)->Draw(1.0f);
}

void TCampFire::DrawLight() {
  if (alpha <= 0) return;
  // At full alpha the ambient glow is drawn at 0.25 and the flicker light at 0.7.
  if (Ambient) Ambient->Draw(0.25f * alpha);
  if (Light) Light->Draw(0.7f * alpha);
}

}  // namespace velmora
