/*
 * Holds short-lived full-screen pictures, each added to the visuals list when it is created. Each
 * one runs its own small state machine in Update, and sets Death when it is done. Hooks are
 * installed from outside: WalkRunning and SkipMove for the skip banner, and OnStart, MayLeave and
 * OnEnd for the hurry banner. Timing comes from EffectsNow() in ms and from the per-frame dt.
 */
#include "effects/banners.h"

#include <cmath>

#include "effects/fx_draw.h"

namespace velmora {

// ---- TTimeFreeze ----

std::shared_ptr<TTimeFreeze> TTimeFreeze::Create(int lifetime) {
  auto t = std::make_shared<TTimeFreeze>();
  t->Image = fx::Picture("IMAGE_CLOCK");
  t->LifeTime = lifetime;
  t->BirthTime = EffectsNow();
  t->Over = 1;
  AddVisual(t);
  return t;
}

// This walks the whole visuals list, so any live TTimeFreeze counts, not only the most recent one.
bool TTimeFreeze::Running() {
  for (auto it = G_VisualsList.begin(); it.Valid(); it.Next())
    if (dynamic_cast<TTimeFreeze*>(&*it) && !it->Death) return true;
  return false;
}

void TTimeFreeze::Update(float dt) {
  int now = EffectsNow();
  // State 0 fades in to 0.8 alpha and grows to scale 1. From the defaults, alpha takes 16 frames
  // (0.05 each) and scale takes about 17 frames (0.03 from 0.5). State 1 waits until LifeTime ms
  // have passed since creation, so the fade-in counts toward the life time. The last state fades
  // out while the clock keeps swelling past 1.
  switch (state) {
    case 0:
      alpha += alpha_speed * dt;
      scale += scale_speed * dt;
      if (alpha >= 0.8f) {
        alpha = 0.8f;
        state = 1;
      }
      if (scale > 1) scale = 1;
      break;
    case 1:
      if (now - BirthTime >= LifeTime) state = 2;
      break;
    default:
      alpha -= alpha_speed * dt;
      scale += scale_speed * dt;
      if (alpha <= 0) {
        alpha = 0;
        Death = 1;
      }
      break;
  }
}

void TTimeFreeze::Draw() {
  if (alpha <= 0) return;
  fx::Push();
  fx::SetBlend(fx::BLEND_ALPHA);
  fx::SetColor(200, 230, 255);
  fx::SetAlpha(alpha);
  fx::SetScale(scale, scale);
  fx::SetRotation(0);
  // Without the clock picture, an oval of radius 60×scale is drawn, centred on (400, 300).
  if (Image) {
    fx::DrawImage(Image, 400, 300);
  } else {
    fx::Oval(400 - 60 * scale, 300 - 60 * scale, 120 * scale, 120 * scale);
  }
  fx::Pop();
}

// ---- TSkipMove ----

std::function<bool()> TSkipMove::WalkRunning;
std::function<void()> TSkipMove::SkipMove;

std::shared_ptr<TSkipMove> TSkipMove::Create() {
  auto s = std::make_shared<TSkipMove>();
  s->Image = fx::Picture("IMAGE_SKIP");
  AddVisual(s);
  return s;
}

void TSkipMove::Update(float dt) {
  // s pulses between -0.05 and 0.05 by 0.003 a frame.
  if (state == 0) {
    scale += 0.003f * dt;
    if (scale >= 0.05f) {
      scale = 0.05f;
      state = 1;
    }
  } else {
    scale -= 0.003f * dt;
    if (scale <= -0.05f) {
      scale = -0.05f;
      state = 0;
    }
  }
  // With no WalkRunning hook installed, the banner is never ended this way, only by a click.
  if (WalkRunning && !WalkRunning()) Death = 1;
  // A click runs the skip hook if it is set, and then the banner ends either way.
  if (G_EffectsEnv.MouseClicked && G_EffectsEnv.MouseClicked()) {
    if (SkipMove) SkipMove();
    Death = 1;
  }
}

void TSkipMove::Draw() {
  if (!Image) return;
  fx::Push();
  fx::SetOrigin(0, 0);
  fx::SetBlend(fx::BLEND_ALPHA);
  fx::SetColor(255, 255, 255);
  fx::SetAlpha(1);
  // Here the ±0.05 pulse becomes a drawn scale of 0.95 to 1.05.
  fx::SetScale(1 + scale, 1 + scale);
  fx::SetRotation(0);
  fx::DrawImage(Image, EffectsVirtualWidth() / 2.0f, 550);
  fx::Pop();
}

// ---- THurry ----

std::function<void()> THurry::OnStart;
std::function<bool(const THurry&)> THurry::MayLeave;
std::function<void()> THurry::OnEnd;

std::shared_ptr<THurry> THurry::Create() {
  auto h = std::make_shared<THurry>();
  h->Over = 1;
  h->Image = fx::Picture("IMAGE_HURRY");
  // The impulse is only started once the banner has grown to full size.
  h->Impulse = TImpulse::CreateImpulse(0.05f, 0.3f, 0.2f, 0);
  h->StartTime = EffectsNow();
  // OnStart runs before the banner joins the visuals list.
  if (OnStart) OnStart();
  AddVisual(h);
  return h;
}

void THurry::Update(float dt) {
  switch (state) {
    case 0:
      scale += scale_speed * dt;
      if (scale > 1) {
        scale = 1;
        state = 1;
        if (Impulse) Impulse->started = 1;
      }
      break;
    case 1:
      // While the impulse lives, the banner swells by its strength. The banner leaves this state
      // once the impulse is missing or dead.
      scale = 1 + (Impulse ? Impulse->impulse_strength : 0);
      if (!Impulse || Impulse->Death) {
        scale = 1;
        state = 2;
      }
      break;
    case 2: {
      // An installed MayLeave replaces the default rule completely, and that rule is 10000 ms
      // since creation or a click.
      bool leave = MayLeave ? MayLeave(*this)
                            : (EffectsNow() - StartTime >= 10000 ||
                               (G_EffectsEnv.MouseClicked && G_EffectsEnv.MouseClicked()));
      if (leave) state = 3;
      break;
    }
    case 3:
      scale -= scale_speed * dt;
      if (scale < 0) {
        scale = 0;
        state = 4;
      }
      break;
    // Reached after the shrink in state 3: the banner ends, takes its impulse with it, and reports
    // the end.
    default:
      Death = 1;
      if (Impulse) Impulse->Death = 1;
      if (OnEnd) OnEnd();
      break;
  }
}

void THurry::Draw() {
  if (!Image || scale <= 0) return;
  fx::Push();
  fx::SetBlend(fx::BLEND_ALPHA);
  fx::SetColor(255, 255, 255);
  fx::SetAlpha(1);
  fx::SetScale(scale, scale);
  fx::SetRotation(0);
  fx::DrawImage(Image, 400, 300);
  fx::Pop();
}

// ---- TShowBrownie ----

std::shared_ptr<TShowBrownie> TShowBrownie::Create() {
  auto b = std::make_shared<TShowBrownie>();
  b->BirthTime = EffectsNow();
  b->Over = 1;
  AddVisual(b);
  return b;
}

void TShowBrownie::Update(float) {
  if (EffectsNow() - BirthTime >= LifeTime) Death = 1;
}

void TShowBrownie::Draw() {
  // f is the fraction of the 900 ms life already used. The alpha falls as its square: at 450 ms, f
  // = 0.5 and the alpha is 0.8 × 0.25 = 0.2.
  float f = static_cast<float>(EffectsNow() - BirthTime) / LifeTime;
  if (f >= 1) return;
  fx::Push();
  fx::SetOrigin(0, 0);
  fx::SetBlend(fx::BLEND_LIGHT);
  fx::SetColor(255, 250, 230);
  fx::SetAlpha(0.8f * (1 - f) * (1 - f));
  fx::SetScale(1, 1);
  fx::SetRotation(0);
  fx::FillRect(-10, -10, EffectsVirtualWidth() + 20.0f, EffectsVirtualHeight() + 20.0f);
  fx::Pop();
}

}  // namespace velmora
