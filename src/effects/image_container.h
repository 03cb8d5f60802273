// Small helpers that are not visuals: a picture at a place, and the level
// of the water surface.
#pragma once

#include <memory>

#include "platform/image.h"

namespace velmora {

class TImageContainer {
 public:
  int x = 0, y = 0;
  TImageRef Image;
  static std::shared_ptr<TImageContainer> Create(int x, int y, const TImageRef& image);
  void Draw();
};

class TWater_ {
 public:
  int Level = 0;  // y of the calm surface
};

}  // namespace velmora
