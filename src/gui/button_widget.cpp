/*
 * Implements the button's highlight, drawing and mouse handling. Update raises OverAlpha while
 * hovered and otherwise lowers it or runs the blink cycle. Draw shifts the origin for a held press
 * inside a state guard, then draws the faces and the caption, so the shift moves both. MouseDown
 * only arms IsDown; MouseUp turns it into DePress when the pointer is still over the button.
 */
#include "gui/button_widget.h"

#include "platform/graphics_state.h"
#include "shell/globals.h"

namespace velmora {

void TButtonWidget::Update(float dt) {
  if (IsOver) {
    // Sent on every Update while hovered, not just once.
    if (auto l = GetListener()) l->EventMouseOver(ID);
    OverAlpha += dt * OverAlphaSpeed;
    if (OverAlpha > 1) OverAlpha = 1;
    return;
  }
  // Reaching an end records blink_time, and the direction flips after blink_pause ms. With speed
  // 0.1 and dt 1, fading from 0 to 1 takes 10 updates, then the highlight holds for 200 ms.
  switch (blink) {
    case TButtonBlink::BRIGHTEN:
      if (OverAlpha < 1) {
        OverAlpha += dt * OverAlphaSpeed;
        if (OverAlpha >= 1) {
          OverAlpha = 1;
          blink_time = G_Now;
        }
      } else if (G_Now > blink_time + blink_pause) {
        blink = TButtonBlink::DARKEN;
      }
      break;
    case TButtonBlink::DARKEN:
      if (OverAlpha > 0) {
        OverAlpha -= dt * OverAlphaSpeed;
        if (OverAlpha <= 0) {
          OverAlpha = 0;
          blink_time = G_Now;
        }
      } else if (G_Now > blink_time + blink_pause) {
        blink = TButtonBlink::BRIGHTEN;
      }
      break;
    default:
      OverAlpha -= dt * OverAlphaSpeed;
      if (OverAlpha < 0) OverAlpha = 0;
      break;
  }
}

void TButtonWidget::DrawFaces() {
  const float w = (float)_width, h = (float)_height;
  SetBlend(ALPHA);
  SetColor(255, 255, 255);
  // A locked button shows no hover or pressed face.
  if (locked) {
    if (LockedImage) {
      DrawImageRect(LockedImage, 0, 0, w, h);
    } else {
      SetColor(100, 100, 100);
      DrawImageRect(ButtonImage, 0, 0, w, h);
      DrawImage(Anim, 0, 0, 0);
      SetColor(255, 255, 255);
    }
    return;
  }
  DrawImageRect(ButtonImage, 0, 0, w, h);
  DrawImage(Anim, 0, 0, 0);
  if (OverAlpha > 0) {
    SetAlpha(OverAlpha);
    DrawImageRect(OverImage, 0, 0, w, h);
    // The hover frame needs a strip of at least 2 frames; the pressed frame needs 3.
    if (Anim && Anim->Frames() > 1) DrawImage(Anim, 0, 0, 1);
  }
  if (IsDown && IsOver) {
    SetAlpha(1);
    DrawImageRect(DownImage, 0, 0, w, h);
    if (Anim && Anim->Frames() > 2) DrawImage(Anim, 0, 0, 2);
  }
}

void TButtonWidget::DrawCaption() {
  if (Font) SetImageFont(Font);
  if (Label.empty()) return;
  SetAlpha(1);
  SetColor(255, 255, 255);
  const int wt = (int)TextWidth(Label);
  const int ht = (int)TextHeight(Label);
  int tx = 0;
  // With width 100 and text width 40, tx = 30.
  if (LabelJustify == TJustify::CENTRE)
    tx = (int)(_width / 2.0f - wt / 2.0f);
  else if (LabelJustify == TJustify::RIGHT)
    tx = _width - wt;
  const int ty = _height / 2 + LabelYDef - ht / 2;
  DrawText(Label, (float)tx, (float)ty);
}

void TButtonWidget::ApplyPressedOffset() {
  // The guard in Draw restores the origin and viewport afterwards.
  if (!(IsDown && IsOver && (TranslateX || TranslateY))) return;
  float ox, oy;
  GetOrigin(ox, oy);
  SetOrigin(ox + TranslateX, oy + TranslateY);
  int vx, vy, vw, vh;
  GetViewport(vx, vy, vw, vh);
  SetViewport(vx + TranslateX, vy + TranslateY, vw, vh);
}

void TButtonWidget::Draw() {
  TGraphicsStateGuard guard;
  ApplyPressedOffset();
  DrawFaces();
  DrawCaption();
}

void TButtonWidget::MouseDown(int button) {
  // Only button 1 counts, and a second press while already down is ignored.
  if (button != 1 || locked || IsDown) return;
  GuiPlaySound(SOUND_BT_CLICK_ID, 0);
  IsDown = 1;
}

void TButtonWidget::MouseUp(int button) {
  // The manager sends the release to the widget that took the press,
  // wherever the pointer is: only a release over the button is a click. A
  // locked button never reports one.
  if (IsOver && !locked) {
    if (auto l = GetListener()) {
      // Cleared before DePress, so the button is already released when the listener reacts.
      OverAlpha = 0;
      IsDown = 0;
      l->DePress(ID);
    }
  }
  // Cleared in every case, including a release away from the button or with no listener.
  IsDown = 0;
}

void TButtonWidget::MouseEnter() {
  if (auto l = GetListener()) l->EventMouseEnter(ID);
}

void TButtonWidget::MouseLeave() {
  if (auto l = GetListener()) l->EventMouseLeave(ID);
}

void TButtonWidget::SetHided(int h) {
  // A button shown again does not start highlighted.
  OverAlpha = 0;
  IsOver = 0;
  TWidget::SetHided(h);
}

void TButtonWidget::SetAnim(const TImageRef& strip) {
  Anim = strip;
  if (strip) Resize(_x, _y, strip->Width(), strip->Height());
}

TButtonWidgetRef CreateButton(float x, float y, const TImageRef& image, const std::string& label, int id,
                              const TWidgetRef& listener, int translateX, int translateY) {
  auto b = std::make_shared<TButtonWidget>();
  // The position is taken also without an image (the size then comes from
  // SetAnim later).
  b->Resize(x, y, image ? image->Width() : 0, image ? image->Height() : 0);
  b->ButtonImage = image;
  b->Label = label;
  b->ID = id;
  b->Listener = listener;
  b->TranslateX = translateX;
  b->TranslateY = translateY;
  return b;
}

}  // namespace velmora
