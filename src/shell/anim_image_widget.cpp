/*
 * The widget passes each Update and Draw to its animation, drawing at (0, 0), and is sized to one
 * animation frame.
 */
#include "shell/anim_image_widget.h"

namespace velmora {

void TAnimImageWidget::Update(float dt) {
  if (Anim) Anim->Update();
}

void TAnimImageWidget::Draw() {
  if (Anim) Anim->Draw(0, 0);
}

std::shared_ptr<TAnimImageWidget> CreateAnimImageWidget(const TAnimImageRef& anim, float x, float y, int add) {
  auto w = std::make_shared<TAnimImageWidget>();
  w->Anim = anim;
  // A null animation gives a 0x0 widget.
  w->Resize(x, y, anim ? anim->FrameWidth : 0, anim ? anim->FrameHeight : 0);
  if (add == 1) G_WidgetManager.AddWidget(w);
  return w;
}

}  // namespace velmora
