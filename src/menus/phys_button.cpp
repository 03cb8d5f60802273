/*
 * Steps the title screen's rope physics and draws and hit-tests its hanging signs. MenuPhysicsStep
 * runs the engine's update and then damps each free particle. TPhysButton::Update fades the hover
 * layer and follows the Center particle. Draw lays the button image over the corners that Quad
 * returns, and Contains tests the point against the group's particles.
 */
#include "menus/phys_button.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics_state.h"

namespace velmora {

void PrepareMenuPhysics(TPhysEngine& physics) { physics.STOPLIMIT = kMenuStopLimit; }

void MenuPhysicsStep(TPhysEngine& physics, float dt) {
  physics.Update(dt);
  for (auto it = physics.Particles.begin(); it.Valid(); it.Next()) {
    TPhysEngine_Particle& p = *it.Value();
    if (p.static_ || p.mass <= 0) continue;
    // The Verlet speed is x - ox, so keeping 0.98 of it moves ox toward x. For example, x=100 and
    // ox=90 give ox = 100 - 10*0.98 = 90.2, a speed of 9.8.
    p.ox = p.x - (p.x - p.ox) * kMenuAirDrag;
    p.oy = p.y - (p.y - p.oy) * kMenuAirDrag;
  }
}

void TPhysButton::Update(float dt) {
  // OverAlphaSpeed is applied per unit of dt. At 0.1 with dt 1, the hover layer takes ten steps to
  // fade fully in or out. The value stays within 0 to 1.
  if (isOver || isDown) OverAlpha = std::min(1.0f, OverAlpha + OverAlphaSpeed * dt);
  else OverAlpha = std::max(0.0f, OverAlpha - OverAlphaSpeed * dt);
  if (Center) {
    x = Center->x;
    y = Center->y;
  }
}

std::vector<float> TPhysButton::Quad() const {
  std::vector<float> q;
  if (!Center || !UpLeft || !UpRight || !DownLeft || !DownRight) return q;
  const float px = Center->x, py = Center->y - 5;
  for (const auto* p : {UpLeft.get(), UpRight.get(), DownRight.get(), DownLeft.get()}) {
    q.push_back(px + (p->x - px) * 1.3f);
    q.push_back(py + (p->y - py) * 1.3f);
  }
  return q;
}

void TPhysButton::Draw() {
  std::vector<float> q = Quad();
  if (q.size() != 8 || !Anim) return;
  static const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  float xyuv[16];
  for (int i = 0; i < 4; ++i) {
    xyuv[i * 4] = q[i * 2];
    xyuv[i * 4 + 1] = q[i * 2 + 1];
    xyuv[i * 4 + 2] = uv[i * 2];
    xyuv[i * 4 + 3] = uv[i * 2 + 1];
  }
  TGraphicsStateGuard guard;
  SetBlend(ALPHA);
  SetAlpha(1);
  DrawImagePoly(Anim, xyuv, 4, 0);
  if (OverAlpha > 0) {
    // Frame 0 is already drawn as the base layer. The overlay picks pressed, then hover, and is
    // clamped to the strip's last frame when the strip is shorter.
    int frame = isDown ? 2 : (isOver || wasOver) ? 1 : 0;
    if (frame >= Anim->Frames()) frame = Anim->Frames() - 1;
    SetAlpha(OverAlpha);
    DrawImagePoly(Anim, xyuv, 4, frame);
  }
}

bool TPhysButton::Contains(float px, float py) const {
  if (!Group) return false;
  for (auto* p = Group->frstp.get(); p; p = p->nxt.get()) {
    if (std::fabs(px - p->x) <= p->radius && std::fabs(py - p->y) <= p->radius) return true;
  }
  return false;
}

}  // namespace velmora
