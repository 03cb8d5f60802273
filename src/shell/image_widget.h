// A widget showing frame 0 of an image with a blend mode.
#pragma once

#include "platform/graphics.h"
#include "platform/image.h"
#include "shell/widget.h"

namespace velmora {

class TImageWidget : public TWidget {
 public:
  TImageRef Image;
  int Blend = ALPHA;

  TImageWidget() { MouseSensetive = 0; }
  void Draw() override;
};

// A new image widget showing `image` at (x, y), sized to the image; added to
// G_WidgetManager when `add` is 1.
std::shared_ptr<TImageWidget> CreateImageWidget(const TImageRef& image, float x, float y, int add);

}  // namespace velmora
