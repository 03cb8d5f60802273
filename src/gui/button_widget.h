// TButtonWidget: the image button every screen is built from. It shows a
// normal face with a hover highlight that fades in and out (or pulses when
// blinking), a pressed face shifted by a small offset, and a locked look. A
// press with the left button plays the click sound; releasing over the
// button reports DePress(ID) to the listener.
#pragma once

#include <memory>
#include <string>

#include "gui/gui_common.h"
#include "platform/graphics.h"
#include "content/anim_image.h"
#include "platform/image.h"

namespace velmora {

// Placement of a button's caption across its width.
enum class TJustify { LEFT, CENTRE, RIGHT };
// A button's blinking highlight: off, or the way it is heading now.
enum class TButtonBlink { NONE, BRIGHTEN, DARKEN };

class TButtonWidget : public TWidget {
 public:
  int ID = 0;                 // passed to the listener
  TImageRef ButtonImage;      // normal face, drawn stretched
  TImageRef OverImage;        // hover face, drawn over the normal one at OverAlpha
  TImageRef DownImage;        // pressed face
  TImageRef LockedImage;      // locked face; without it the normal face is tinted grey
  TListenerRef Listener;      // receives the events
  TImageFontRef Font;         // font of Label
  float OverAlpha = 0;        // hover highlight 0..1
  float OverAlphaSpeed = 0.1f;
  int IsDown = 0;             // pressed with the left button
  int TranslateX = 0, TranslateY = 0;  // face offset while pressed and hovered
  int locked = 0;             // locked look: no sound, no pressed state, no click
  TImageRef Anim;             // optional strip: frame 0 normal, 1 hover, 2 pressed
  std::string Label;          // optional caption
  TJustify LabelJustify = TJustify::CENTRE;
  int LabelYDef = 0;          // caption offset from the centre line
  TButtonBlink blink = TButtonBlink::NONE;  // a blinking highlight, by its direction now
  int blink_time = 0;         // G_Now when the highlight last reached an end
  int blink_pause = 200;      // hold at each end of a blink, ms

  void Update(float dt) override;
  void Draw() override;
  void MouseDown(int button) override;
  void MouseUp(int button) override;
  void MouseEnter() override;
  void MouseLeave() override;
  // Clears the highlight and the hover flag, then hides or shows.
  void SetHided(int h) override;

  // Uses a frame strip instead of the three images and sizes the button to
  // one frame, keeping its position. None keeps the size.
  void SetAnim(const TImageRef& strip);
  // The same with a frame animation's strip (TAnimImage::Load2).
  void SetAnim(const TAnimImageRef& anim) { SetAnim(anim ? anim->Image : nullptr); }
  // The listener, or none when it is gone.
  TWidgetRef GetListener() const { return Listener.lock(); }

 protected:
  // While the button is held under the pointer: moves the drawing origin
  // and the viewport by (TranslateX, TranslateY). Call inside a state guard.
  void ApplyPressedOffset();
  // The faces (images and strip frames) under the pressed shift.
  void DrawFaces();
  void DrawCaption();
};

using TButtonWidgetRef = std::shared_ptr<TButtonWidget>;

// A new button at (x, y): with an image its size is the image's size. Sets
// ButtonImage, Label, ID, Listener and the pressed offset. Not added to the
// widget manager.
TButtonWidgetRef CreateButton(float x, float y, const TImageRef& image, const std::string& label, int id,
                              const TWidgetRef& listener, int translateX = 0, int translateY = 0);

}  // namespace velmora
