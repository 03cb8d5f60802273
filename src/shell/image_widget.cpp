/*
 * Draws a widget's image at its origin with its blend mode, and builds such widgets sized to their
 * image.
 */
#include "shell/image_widget.h"

#include "platform/graphics_state.h"

namespace velmora {

void TImageWidget::Draw() {
  TGraphicsStateGuard guard;
  SetBlend(Blend);
  DrawImage(Image, 0, 0);
}

std::shared_ptr<TImageWidget> CreateImageWidget(const TImageRef& image, float x, float y, int add) {
  auto w = std::make_shared<TImageWidget>();
  w->Image = image;
  // A null image gives a 0x0 widget instead of being dereferenced.
  w->Resize(x, y, image ? image->Width() : 0, image ? image->Height() : 0);
  // Any other value leaves adding to the caller.
  if (add == 1) G_WidgetManager.AddWidget(w);
  return w;
}

}  // namespace velmora
