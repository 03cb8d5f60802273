/*
 * The single tutorial pointer, G_StoryPointer. Create starts it fading in at a target,
 * StartHiding2 makes it fade out, Update advances its alpha and a pulse clock, and Draw draws an
 * arrow that bobs with the pulse. The arrow is an image or a drawn shape, with an optional pulsing
 * ring. Draw does nothing until Create has set shown.
 */
#include "gui/tutorial_pointer.h"

#include <algorithm>
#include <cmath>

#include "content/res_manager.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "shell/globals.h"

namespace velmora {

TTutorialPointer G_StoryPointer;

void TTutorialPointer::Create(int px, int py, int withCircle) {
  x = px;
  y = py;
  circle = withCircle;
  hiding = 0;
  shown = 1;
  // Alpha restarts at 0, so each new target fades in from nothing, even when the pointer was
  // already showing.
  alpha = 0;
  pulse = 0;
  ++points;
}

void TTutorialPointer::StartHiding2() {
  // Ignored while nothing is shown, so a fade cannot start on a hidden pointer.
  if (shown) hiding = 1;
}

void TTutorialPointer::Update(float dt) {
  // While hidden, the pulse clock stays frozen as well.
  if (!shown) return;
  pulse += 0.08f * dt;
  if (hiding) {
    alpha -= 0.05f * dt;
    if (alpha <= 0) {
      alpha = 0;
      shown = 0;
      hiding = 0;
    }
  } else {
    // At 0.05 per unit, a full fade in or out takes 20 units of dt.
    alpha = std::min(1.0f, alpha + 0.05f * dt);
  }
}

void TTutorialPointer::Draw() {
  if (!shown || alpha <= 0) return;
  const bool mirror = x < 0;
  const float tipX = float(G_CanvasOffsetX + (mirror ? -x : x)), tipY = float(y);
  // Bob moves between -6 and 6 pixels along the arrow's direction.
  const float bob = std::sin(pulse) * 6.0f;
  float ox, oy;
  GetOrigin(ox, oy);
  SetOrigin(0, 0);
  float a0 = GetAlpha();
  if (circle) {
    TImageRef ring = G_ResManager ? G_ResManager->GetImage("IMAGE_GUI_CIRCLE") : nullptr;
    float s = 1.0f + 0.1f * std::sin(pulse * 1.3f);
    SetBlend(LIGHT);
    // Ring opacity swings between 0.5 and 1.0 times the pointer's alpha.
    SetAlpha(alpha * (0.75f + 0.25f * std::sin(pulse * 1.3f)));
    if (ring) {
      SetScale(s, s);
      SetColor(255, 255, 255);
      DrawImage(ring, tipX, tipY);
      SetScale(1, 1);
    } else {
      SetColor(120, 255, 120);
      SetAlpha(GetAlpha() * 0.35f);
      // Fallback ring: a tinted circle 68 pixels wide, scaled with the pulse and centred on the
      // tip.
      DrawOval(tipX - 34 * s, tipY - 34 * s, 68 * s, 68 * s);
    }
    SetBlend(ALPHA);
  }
  SetAlpha(alpha);
  SetColor(255, 255, 255);
  TImageRef arrow = G_ResManager ? G_ResManager->GetImage("IMAGE_GUI_ARROW") : nullptr;
  // The arrow points right with its tip at its right edge, centred in height;
  // it sits left of the target (right of it when mirrored) and bobs along.
  if (arrow) {
    float w = float(arrow->Width()), h = float(arrow->Height());
    // The max stops a modulo by zero when the image reports no frames.
    int frame = int(pulse * 2) % std::max(1, arrow->Frames());
    if (mirror) {
      SetScale(-1, 1);
      DrawImage(arrow, tipX + w + 8 + bob, tipY - h / 2, frame);
      SetScale(1, 1);
    } else {
      DrawImage(arrow, tipX - w - 8 - bob, tipY - h / 2, frame);
    }
  } else {
    float d = mirror ? 1.0f : -1.0f;
    float bx = tipX + d * (8 + bob);
    float head[] = {bx, tipY, bx + d * 30, tipY - 20, bx + d * 30, tipY + 20};
    SetColor(80, 200, 60);
    DrawPoly(head, 3);
    // The min finds the shaft's left edge in both directions. Unmirrored, d = -1: the head's base
    // is at bx - 30 and the shaft runs from bx - 64 to bx - 30.
    DrawRect(std::min(bx + d * 30, bx + d * 64), tipY - 8, 34, 16);
  }
  SetAlpha(a0);
  SetOrigin(ox, oy);
}

void StoryPointerPoint(int x, int y, int circle) { G_StoryPointer.Create(x, y, circle); }

void StoryPointerFade() { G_StoryPointer.StartHiding2(); }

}  // namespace velmora
