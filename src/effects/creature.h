// TCreature: a creature thrown off the stage, tumbling under gravity until
// it falls out of sight.
#pragma once

#include <memory>

#include "effects/visuals.h"
#include "platform/image.h"

namespace velmora {

class TCreature : public TVisuals {
 public:
  float x = 0, y = 0, scale = 1, dx = 0, dy = 0, g = 0.25f, angle = 0, angle_speed = 0;
  TImageRef image;
  int frame = 0;

  // Thrown from (x, y) up and to a random side.
  static std::shared_ptr<TCreature> Create(const TImageRef& image, float x, float y, float scale = 1, int frame = 0);
  void Update(float dt) override;
  void Draw() override;
};

}  // namespace velmora
