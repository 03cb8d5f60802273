/*
 * Holds the process-wide visual list and the shake offsets, and runs the frame cycle.
 * UpdateVisuals advances the chain lights, the arcs and then each visual, dropping those that set
 * Death. The three draw entries draw one layer each under the canvas offset. ClearVisuals and
 * ResetEffects empty the list at two strengths. The black veil is also here (TFade2, and TFade as
 * a visual with a saved snapshot), along with TImpulse, a damped cosine value that its owner
 * reads.
 */
#include "effects/visuals.h"

#include <cmath>

#include "effects/fx_draw.h"

namespace velmora {

TList<TVisuals> G_VisualsList;
float G_ShakeX = 0;
float G_ShakeY = 0;

// Class-wide lists of the helpers that are updated and drawn with the visuals
// (defined in their own files).
void ChainLightsUpdate(float dt);
void ChainLightsDraw();
void ChainLightsClear();
void ElectroUpdate(float dt);
void ElectroClear();
void EmitterCachesReset();

void AddVisual(const TVisualsRef& v) {
  if (v) G_VisualsList.AddLast(v);
}

void TVisuals::UpdateVisuals(float dt) {
  ChainLightsUpdate(dt);
  ElectroUpdate(dt);
  for (auto it = G_VisualsList.begin(); it.Valid(); it.Next()) {
    // v is held by value, so the object stays alive while Remove takes it out of the list.
    TVisualsRef v = it.Value();
    v->Update(dt);
    // Death is checked right after the visual's own update, so a visual that ends itself leaves in
    // the same pass. One killed by another visual runs Update once more at its own turn, which is
    // why TScreenShake::Update returns early on Death.
    if (v->Death) G_VisualsList.Remove(v);
  }
}

namespace {
void DrawLayer(int under, int over, bool chain) {
  fx::Push();
  // Only x is shifted by the canvas offset; y stays at 0.
  fx::SetOrigin(static_cast<float>(EffectsCanvasOffsetX()), 0);
  if (chain) ChainLightsDraw();
  for (auto it = G_VisualsList.begin(); it.Valid(); it.Next()) {
    TVisualsRef v = it.Value();
    // A visual killed earlier in the frame is skipped even though it is still listed.
    if (v->Under == under && v->Over == over && v->Drawable && !v->Death) v->Draw();
  }
  fx::Pop();
}
}  // namespace

// Only the normal layer draws the chain lights.
void TVisuals::DrawVisuals() { DrawLayer(0, 0, true); }
void TVisuals::DrawVisuals_Under() { DrawLayer(1, 0, false); }
void TVisuals::DrawVisuals_Over() { DrawLayer(0, 1, false); }

void TVisuals::ClearVisuals() {
  ElectroClear();
  ChainLightsClear();
  for (auto it = G_VisualsList.begin(); it.Valid(); it.Next()) {
    TVisualsRef v = it.Value();
    // Constant visuals stay listed; the shake offsets and emitter caches are left as they are.
    if (!v->Constant) G_VisualsList.Remove(v);
  }
}

void ResetEffects() {
  G_VisualsList.Clear();
  ElectroClear();
  ChainLightsClear();
  G_ShakeX = G_ShakeY = 0;
  EmitterCachesReset();
}

// ---- TFade2, TFade ----

void TFade2::Init(float a, float s, float m) {
  alpha = a;
  speed = s;
  max_alpha = m;
  pause = 0;
  set = 1;
  // The veil size is taken at Init only, so a later change of the virtual screen shows after the
  // next Init.
  width = EffectsVirtualWidth();
  height = EffectsVirtualHeight();
}

void TFade2::Update(float dt) {
  // set stays 0 until Init, so a veil that was never initialised does not move.
  if (pause || !set) return;
  alpha += speed * dt;
  // A positive speed fades in and holds at max_alpha; a negative one fades out and holds at 0.
  // Nothing here sets Death, so a fade stays listed after reaching either end.
  if (alpha > max_alpha) alpha = max_alpha;
  if (alpha < 0) alpha = 0;
}

void TFade2::Draw() {
  if (pause || alpha <= 0) return;
  fx::Push();
  if (wholeWindow_) fx::SetFullViewport();
  fx::SetOrigin(0, 0);
  fx::SetScale(1, 1);
  fx::SetRotation(0);
  fx::SetBlend(fx::BLEND_ALPHA);
  fx::SetColor(0, 0, 0);
  fx::SetAlpha(alpha);
  // The 10 px margin on each side covers the screen edges.
  fx::FillRect(-10, -10, static_cast<float>(width + 20), static_cast<float>(height + 20));
  fx::Pop();
}

void TFade::Init(float a, float s, float m) {
  TFade2::Init(a, s, m);
  // Over is set after the base Init, which puts the fade in the over layer.
  Over = 1;
}

std::shared_ptr<TFade> TFade::Create(float a, float s, float m) {
  auto f = std::make_shared<TFade>();
  f->Init(a, s, m);
  AddVisual(f);
  return f;
}

void TFade::SetPaused(int p) {
  if (p == paused) return;
  if (p) {
    // p = 1 only takes the snapshot and leaves the current values as they are; p = 0 copies the
    // snapshot back.
    _alpha = alpha;
    _speed = speed;
    _over = Over;
    _pause = pause;
    _set = set;
    _max_alpha = max_alpha;
  } else {
    alpha = _alpha;
    speed = _speed;
    Over = _over;
    pause = _pause;
    set = _set;
    max_alpha = _max_alpha;
  }
  paused = p;
}

// ---- TImpulse ----

void TImpulse::Init(float scale, float attenuation, float speed, int start) {
  impulse_scale = scale;
  attenuation_coef = attenuation;
  Speed = speed;
  started = start;
  impulse_t = 0;
}

std::shared_ptr<TImpulse> TImpulse::CreateImpulse(float scale, float attenuation, float speed, int start) {
  auto i = std::make_shared<TImpulse>();
  i->Init(scale, attenuation, speed, start);
  AddVisual(i);
  return i;
}

void TImpulse::Update(float dt) {
  if (!started) return;
  constexpr double kPi = 3.14159265358979323846;
  // With scale 10 and attenuation 0, strength is 10 at t = 0, 0 at t = 0.5 and -10 at t = 1.
  impulse_strength = static_cast<float>(impulse_scale * std::exp(-attenuation_coef * impulse_t) *
                                        std::cos(kPi * impulse_t));  // cos(180 * t degrees)
  impulse_t += Speed * dt;
  // Running t up to pi covers about one and a half cosine periods; at Speed 0.1 and dt 1 that is
  // 32 frames.
  if (impulse_t > kPi) Death = 1;
}

}  // namespace velmora
