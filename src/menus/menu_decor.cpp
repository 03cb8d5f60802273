/*
 * Drives the title screen's moving decorations, each advanced by Update and drawn by Draw. The
 * logo sways on a small circle around its start point, the creature hops across the bottom under
 * simple gravity, and the zeppelin drifts right with a slow bob. Creature and zeppelin set their
 * own death flag once they leave the scene, and their owner drops them after that.
 */
#include "menus/menu_decor.h"

#include <algorithm>
#include <cmath>

#include "gui/gui_common.h"
#include "platform/graphics_state.h"
#include "platform/random.h"
#include "shell/globals.h"

namespace velmora {

namespace {

constexpr float kPi = 3.14159265f;
// Degrees to radians; each angle kept here is in degrees.
float Rad(float deg) { return deg * kPi / 180.0f; }

}  // namespace

void TPhysLogo::Update(float dt) {
  // Places the logo on a circle of `radius` around the start point. At angle 90 with radius 2 it
  // sits 2 to the right of startX, level with startY.
  currentX = startX + std::sin(Rad(angle)) * radius;
  currentY = startY - std::cos(Rad(angle)) * radius;
  angle += speed * dt;
  // Keeps the angle within 0..360 whichever way `speed` turns it.
  if (angle >= 360) angle = 0;
  if (angle < 0) angle = 360;
}

void TPhysLogo::Draw() {
  if (!Img) return;
  TGraphicsStateGuard guard;
  SetScale(1, 1);
  DrawImage(Img, currentX + currentY, startY);
}

// The creature picture is drawn at this size (its strip is large).
constexpr float kCreatureDraw = 0.6f;

std::shared_ptr<TMenuCreature> TMenuCreature::Create() {
  auto c = std::make_shared<TMenuCreature>();
  c->img = GuiImage("IMAGE_GUI_DIALOG_REDRICE_BIG");
  c->frame = 5;
  c->def_g_force = 0.13f;
  // A negative impulse moves the creature upwards, since jump_h is added to its screen y.
  c->def_jump_impulse = Rnd(-3.5f, -3.2f);
  c->scale = 1;
  // Starts at or just left of the scene's left edge, with 5 to 16 hops before the first stop.
  c->x = (float)Rand(-50, 1);
  c->y = 565;
  c->dx = Rnd(1.5f, 1.7f);
  c->jumps_num = Rand(5, 16);
  c->StopTime = Rand(2000, 6000);
  c->birth = G_Now;
  c->NextBlink = G_Now + Rand(500, 2000);
  // The creature is already in the air when it is first shown.
  c->TakeOff();
  return c;
}

void TMenuCreature::TakeOff() {
  jump_impulse = scale * def_jump_impulse;
  g_force = scale * def_g_force;
  jump_h = 0;
  jump_scale = 0.8f * scale;
  jump_state = 2;
}

void TMenuCreature::Update(float dt) {
  if (death) return;
  if (jump_state == 2) {
    x += dx * dt;
    // With an impulse of -3.3 and gravity of 0.13 per unit of dt, the rise ends after about 25
    // units, roughly 41 pixels up, and the creature lands about 25 units later.
    jump_h += jump_impulse * dt;
    jump_impulse += g_force * dt;
    jump_scale = std::min(scale, jump_scale + 0.01f * scale * dt);
    frame = jump_impulse < 0 ? 2 : 3;
    if (x > 900 || (jump_back && x < -100)) {
      death = 1;
      return;
    }
    if (jump_h >= 0 && jump_impulse > 0) {  // landed
      jump_h = 0;
      ++jumps;
      jump_scale = 0.9f * scale;
      scale_dy = 7;
      frame = 0;
      // Once face_state has reached 3 this never holds again, so after its one look about the
      // creature keeps hopping until it passes x 900.
      if (jumps >= jumps_num && !face_state) {
        jump_state = 0;
        Stop = G_Now;
        frame = 5;
      } else {
        TakeOff();
      }
    }
    return;
  }
  // Standing.
  scale_dy = std::max(0.0f, scale_dy - 0.9f * dt);
  jump_scale = std::min(scale, jump_scale + 0.02f * scale * dt);
  if (!Blink && G_Now >= NextBlink) {
    Blink = 1;
    BlinkTime = G_Now;
  }
  if (Blink && G_Now - BlinkTime > BlinkLifeTime) {
    Blink = 0;
    NextBlink = G_Now + Rand(500, 2000);
  }
  if (G_Now - Stop > StopTime) {
    // Looks up and about over two frames, then hops on.
    if (face_state == 0) {
      face_state = 1;
      frame = 8;
      frame_upd = G_Now;
    } else if (face_state == 1 && G_Now - frame_upd > frame_time) {
      face_state = 2;
      frame = 6;
      frame_upd = G_Now;
    } else if (face_state == 2 && G_Now - frame_upd > frame_time) {
      face_state = 3;
      frame = 5;
      jumps = 0;
      jumps_num = Rand(2, 8);
      TakeOff();
    }
  }
}

void TMenuCreature::Draw() {
  if (!img || death) return;
  // Frame 9 is the blink. The index is capped at the strip's last frame, so a shorter strip still
  // draws.
  const int f = std::min(Blink ? 9 : frame, img->Frames() - 1);
  const float w = img->Width() * kCreatureDraw * scale, h = img->Height() * kCreatureDraw * jump_scale;
  const float feet = y + 30 + jump_h + scale_dy;
  TGraphicsStateGuard guard;
  SetScale(kCreatureDraw * scale, kCreatureDraw * jump_scale);
  SetColor(0, 0, 0);
  SetAlpha(0.4f);
  // First pass is a dark shadow at 40% alpha, 4 pixels right and down; the second is the lightly
  // tinted creature itself.
  DrawImage(img, x - w / 2 + 4, feet - h + 4, f);
  SetColor(220, 220, 220);
  SetAlpha(1);
  DrawImage(img, x - w / 2, feet - h, f);
}

std::shared_ptr<TMenuZeppelin> TMenuZeppelin::Create() {
  auto z = std::make_shared<TMenuZeppelin>();
  z->img = GuiImage("IMAGE_MAINMENU_ZEPPELIN");
  // An even pick between a large, near zeppelin and a small, slow, far one.
  if (Rand(0, 1) == 0) {
    z->scale = 1;
    z->dx = 0.4f;
    z->radius = 4;
    z->x = -100;
    z->start_y = (float)Rand(200, 300);
  } else {
    z->scale = 0.4f;
    z->dx = 0.1f;
    z->radius = 2;
    z->x = 0;
    z->start_y = (float)Rand(100, 400);
  }
  // Starts just off the left edge whatever its size.
  if (z->img) z->x = std::min(z->x, -z->img->Width() * z->scale);
  z->dy = Rnd(1, 2);
  z->y = z->start_y;
  return z;
}

void TMenuZeppelin::Update(float dt) {
  y = start_y - std::cos(Rad(angle)) * radius;
  x += dx * dt;
  angle += dy * dt;
  // The bob angle wraps, so y keeps swinging between start_y plus and minus radius.
  if (angle >= 360) angle -= 360;
  if (x > 900) death = 1;
}

void TMenuZeppelin::Draw() {
  if (!img) return;
  TGraphicsStateGuard guard;
  SetScale(scale, scale);
  DrawImage(img, x, y);
}

}  // namespace velmora
