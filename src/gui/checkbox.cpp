/*
 * Draws a check box and toggles it. Draw shows the picture matching Checked, or the unchecked
 * picture greyed and half transparent while Locked. MouseUp flips Checked on a left release
 * (button 1) while IsOver, and reports the new state to the listener if it still exists.
 */
#include "gui/checkbox.h"

#include "platform/graphics_state.h"

namespace velmora {

void TCheckbox::Draw() {
  SetBlend(ALPHA);
  if (Locked) {
    TGraphicsStateGuard guard;
    SetAlpha(0.5f);
    SetColor(100, 100, 100);
    DrawImage(UnCheckedImage, 0, 0);
    return;
  }
  DrawImage(Checked ? CheckedImage : UnCheckedImage, 0, 0);
}

void TCheckbox::MouseUp(int button) {
  if (Locked || button != 1 || !IsOver) return;
  Checked = !Checked;
  if (auto l = Listener.lock()) l->CheckBoxChecked(ID, Checked);
}

TCheckboxRef CreateCheckbox(const TImageRef& checkedImage, const TImageRef& uncheckedImage, int checked, float x,
                            float y, int id, const TWidgetRef& listener) {
  auto c = std::make_shared<TCheckbox>();
  c->CheckedImage = checkedImage;
  c->UnCheckedImage = uncheckedImage;
  c->Checked = checked ? 1 : 0;
  c->ID = id;
  c->Listener = listener;
  // Size comes only from the checked picture; without one the box is 0 x 0.
  c->Resize(x, y, checkedImage ? checkedImage->Width() : 0, checkedImage ? checkedImage->Height() : 0);
  return c;
}

}  // namespace velmora
