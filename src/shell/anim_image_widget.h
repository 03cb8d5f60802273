// A widget showing a frame animation.
#pragma once

#include "content/anim_image.h"
#include "shell/widget.h"

namespace velmora {

class TAnimImageWidget : public TWidget {
 public:
  TAnimImageRef Anim;

  TAnimImageWidget() { MouseSensetive = 0; }
  void Update(float dt) override;
  void Draw() override;
};

// A new animated-image widget at (x, y), sized to one frame of the
// animation; added to G_WidgetManager when `add` is 1.
std::shared_ptr<TAnimImageWidget> CreateAnimImageWidget(const TAnimImageRef& anim, float x, float y, int add);

}  // namespace velmora
