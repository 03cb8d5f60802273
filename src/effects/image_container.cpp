/*
 * Pairs a picture with a position. Unlike the visuals, Create does not register it anywhere, so
 * its owner must call Draw, which draws frame 0 at (x, y).
 */
#include "effects/image_container.h"

#include "effects/fx_draw.h"

namespace velmora {

std::shared_ptr<TImageContainer> TImageContainer::Create(int x, int y, const TImageRef& image) {
  auto c = std::make_shared<TImageContainer>();
  c->x = x;
  c->y = y;
  c->Image = image;
  return c;
}

void TImageContainer::Draw() { fx::DrawImage(Image, static_cast<float>(x), static_cast<float>(y)); }

}  // namespace velmora
