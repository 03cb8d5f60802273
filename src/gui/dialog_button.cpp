/*
 * Builds a stretchable button from a three-frame picture. SetImage cuts the picture into a left
 * cap, a middle tile and a right cap, and Resize rounds the width down to whole caps. Draw lays
 * the caps at both ends with middle tiles between, before the base button draws its own part.
 */
#include "gui/dialog_button.h"

#include "platform/graphics_state.h"

namespace velmora {

void TDialogButton::SetImage(const TImageRef& image) {
  Image.reset();
  if (!image) return;
  const int cap = image->Width() / 3;
  const TPixmap* src = image->Pixmap(0);
  if (cap <= 0 || !src) return;
  Image = TImage::FromPixmapStrip(*src, cap, image->Height(), 0, 3, image->Flags());
}

void TDialogButton::Resize(float nx, float ny, int width, int height) {
  const int cap = CapWidth();
  // E.g. caps of 20 and a width of 130 give 120: two caps and four middle tiles.
  if (cap > 0) width = width / cap * cap;
  TButtonWidget::Resize(nx, ny, width, height);
}

void TDialogButton::Draw() {
  const int cap = CapWidth();
  if (cap > 0) {
    TGraphicsStateGuard guard;
    ApplyPressedOffset();
    SetBlend(ALPHA);
    // The button is greyed only when no separate locked picture exists.
    if (locked && !LockedImage) SetColor(100, 100, 100);
    const float h = (float)_height;
    DrawImageRect(Image, 0, 0, (float)cap, h, 0);
    DrawImageRect(Image, (float)(_width - cap), 0, (float)cap, h, 2);
    for (int i = 1; i <= (_width - 2 * cap) / cap; ++i) DrawImageRect(Image, (float)(cap * i), 0, (float)cap, h, 1);
  }
  TButtonWidget::Draw();
}

TDialogButtonRef CreateDialogButton(int id, const TImageRef& image, const TWidgetRef& listener, float x, float y,
                                    int width, const std::string& label, const TImageFontRef& font) {
  auto b = std::make_shared<TDialogButton>();
  b->ID = id;
  b->Listener = listener;
  b->Label = label;
  b->Font = font;
  b->SetImage(image);
  b->Resize(x, y, width, image ? image->Height() : 0);
  return b;
}

}  // namespace velmora
