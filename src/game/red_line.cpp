#include "game/red_line.h"

#include <algorithm>
#include <cmath>

#include "content/res_manager.h"
#include "game/block.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/world.h"
#include "platform/graphics.h"
#include "platform/graphics_state.h"
#include "platform/random.h"
#include "shell/globals.h"
#include "shell/sound.h"

namespace velmora {

void TRedLine::Init() {
  Pimpo = TAnimImage::Load2("IMAGE_PIMPO");
  Ray = G_ResManager ? G_ResManager->GetImage("IMAGE_RAY") : nullptr;
  Reset();
}

void TRedLine::Reset() {
  startX = PIVOT_X;
  startY = 200;
  radius = RADIUS;
  accel = 0.15f;
  speed = 0;
  clockwise = 1;
  Length = 0;
  sweep = 0;
  state = 0;
  starting = 0;
  timeout = 0;
  alpha = 1;
  alpha_state = 0;
  angle = 180;
  currentX = startX - radius;
  currentY = float(startY);
}

void TRedLine::Start(int delay) {
  if (state == 2 || state == 3) return;  // already sweeping or in place
  state = 1;
  timeout = G_Now + (delay > 0 ? delay : 0);
}

void TRedLine::StartWarning() {
  if (starting) return;
  starting = 1;
  timeout = G_Now;
}

void TRedLine::ResetWarning() { starting = 0; }

void TRedLine::Update(float dt) {
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  if (Pimpo) Pimpo->Update();
  // The holder worries while any block stands above the line (the block
  // rules mark such a block with its CriticalTime).
  bool critical = false;
  for (auto it = G_Blocks.begin(); it.Valid() && !critical; it.Next())
    if (it->CriticalTime != 0 && it->Released && !it->hided) critical = true;
  if (critical) StartWarning();
  else if (starting) ResetWarning();
  if (state == 1 && G_Now >= timeout) {
    Length = START_LENGTH;
    sweep = 0;
    speed = 0;
    state = 2;
    PlaySound("SOUND_RED_LINE");
  }
  if (state == 2) {
    // While the session waits on a menu the sweep holds still, so it never
    // ends the start pause behind an open menu.
    if (!(G_Game && G_Game->MenuOpen)) {
      speed += accel * dt;
      sweep += speed * dt;
      Length = START_LENGTH + int(sweep);
      if (Length > END_LENGTH - 1) {
        Length = END_LENGTH;
        state = 3;
        if (G_Game) G_Game->RedLineInPlace();
      }
    }
  }
  // The beam turns once round its holder and comes to rest pointing left
  // along the critical line.
  float swept = float(state == 3 ? END_LENGTH : (state == 2 ? Length : START_LENGTH));
  angle = 180.0f + (clockwise ? 1.0f : -1.0f) * float(END_LENGTH - swept);
  if (G_World && G_World->CriticalLine > 0) startY = G_World->CriticalLine;
  float rad = angle * 3.14159265f / 180.0f;
  currentX = startX + std::cos(rad) * radius;
  currentY = startY + std::sin(rad) * radius;
  // Flicker: steady, then now and then a dip and back.
  if (alpha_state == 0) {
    int range = std::max(1, int(6.0f / std::max(dt, 0.01f)));
    if (Rand(0, range) == 0) alpha_state = 2;
  } else if (alpha_state == 2) {
    alpha -= 0.08f * dt;
    if (alpha <= 0.55f) {
      alpha = 0.55f;
      alpha_state = 1;
    }
  } else {
    alpha += 0.08f * dt;
    if (alpha >= 1) {
      alpha = 1;
      alpha_state = 0;
    }
  }
}

void TRedLine::Draw() {
  TGraphicsStateGuard guard;
  SetRotation(0);
  SetScale(1, 1);
  SetColor(255, 255, 255);
  if (state == 2 || state == 3) {
    float len = std::hypot(currentX - startX, currentY - startY);
    SetBlend(LIGHT);
    SetColor(255, 90, 80);
    SetAlpha(alpha * (state == 3 ? 0.9f : 1.0f));
    if (Ray) {
      SetRotation(angle);
      SetScale(len / float(std::max(1, Ray->Width())), 1);
      DrawImage(Ray, float(startX), float(startY));
      SetScale(1, 1);
      SetRotation(0);
    } else {
      SetColor(255, 60, 60);
      SetLineWidth(3);
      DrawLine(float(startX), float(startY), currentX, currentY);
    }
  }
  // The holder: calm frames 0-3, warning frames 4-7.
  SetBlend(ALPHA);
  SetAlpha(1);
  SetColor(255, 255, 255);
  if (Pimpo && Pimpo->Image) {
    int frames = Pimpo->Image->Frames();
    int half = frames >= 8 ? 4 : std::max(1, frames);
    int f = Pimpo->Frame % half;
    if (starting && frames >= 8) f += 4;
    DrawImage(Pimpo->Image, float(startX) + 26, float(startY) - 6, f);
  }
}

}  // namespace velmora
