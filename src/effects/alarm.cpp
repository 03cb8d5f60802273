/*
 * Draws a red full-screen veil that pulses while it runs. The veil fades in to 0.4, holds for
 * blink_time ms, fades out, rests for blink_time ms, then starts again. Pause switches between
 * this cycle and a single fade-out that ends with the alarm off. Update advances the states
 * against EffectsNow(), and Draw fills the screen at the current alpha.
 */
#include "effects/alarm.h"

#include "effects/fx_draw.h"

namespace velmora {

void TAlarm::Init(int st, float sp) {
  state = st;
  speed = sp;
  alpha = 0;
  paused = 1;
  off = 1;
  Over = 1;
  width = 800;
  height = 600;
}

std::shared_ptr<TAlarm> TAlarm::Create(int st, float sp) {
  auto a = std::make_shared<TAlarm>();
  a->Init(st, sp);
  AddVisual(a);
  return a;
}

void TAlarm::Remove() { G_VisualsList.Remove(this); }

void TAlarm::Pause(int p) {
  if (!off && (p != 0) == (paused != 0)) return;  // already so
  if (off && p) return;                           // already off
  off = 0;
  paused = p;
  // Pausing jumps straight to the fall state, from whatever alpha it has now; starting again
  // always rises from zero.
  if (p) {
    state = 3;
  } else {
    state = 1;
    alpha = 0;
  }
}

void TAlarm::Update(float dt) {
  if (off) return;
  // Game over sets off, but the rest of this update still runs once.
  if (EffectsGameOver()) off = 1;
  int now = EffectsNow();
  switch (state) {
    case 1:
      alpha += speed * dt;
      if (alpha > 0.4f) {
        alpha = 0.4f;
        state = 2;
        upd_time = now;
      }
      break;
    case 2:
      if (now - upd_time >= blink_time) state = 3;
      break;
    case 3:
      alpha -= speed * dt;
      if (alpha < 0) {
        alpha = 0;
        state = 4;
        upd_time = now;
        // When paused, the end of the fade-out switches it off, and state is reset to 1 so the
        // next start rises.
        if (paused) {
          off = 1;
          state = 1;
        }
      }
      break;
    case 4:
      if (now - upd_time >= blink_time) state = 1;
      break;
    default:
      break;
  }
}

void TAlarm::Draw() {
  if (off || alpha <= 0) return;
  fx::Push();
  fx::SetOrigin(0, 0);
  fx::SetScale(1, 1);
  fx::SetRotation(0);
  fx::SetBlend(fx::BLEND_LIGHT);
  fx::SetColor(200, 0, 0);
  fx::SetAlpha(alpha);
  // The 10-unit margin on each side keeps the veil's edges off the screen.
  fx::FillRect(-10, -10, static_cast<float>(width + 20), static_cast<float>(height + 20));
  fx::Pop();
}

}  // namespace velmora
