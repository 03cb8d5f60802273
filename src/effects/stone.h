// TStone: a stone that flies to a magnet point (the portal), turning and
// changing size, and vanishes on arrival or when its time is up.
#pragma once

#include <memory>

#include "effects/visuals.h"
#include "platform/image.h"

namespace velmora {

class TStone : public TVisuals {
 public:
  TImageRef Image;
  float x = 0, y = 0, Speed = 1;
  int TimeStart = 0;
  float LifeTime = 3000, Scale = 1, StartScale = 1, EndScale = 0.3f;
  float Magnet[5] = {1, 0, 0, 6, 1};  // enabled, x, y, speed, force
  float Dir = 0, angle = 0, angleSpeed = 0;

  // A stone at (x, y) drawn to (mx, my) at up to `speed` per frame.
  static std::shared_ptr<TStone> Create(const TImageRef& image, float x, float y, float mx, float my, float speed,
                                        int lifetime);
  void Update(float dt) override;
  void Draw() override;
};

}  // namespace velmora
