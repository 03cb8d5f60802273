// TRing and TStaticRing: a ring that widens, turns and fades, on a block
// or at a place.
#pragma once

#include <memory>

#include "effects/visual_target.h"
#include "effects/visuals.h"
#include "platform/image.h"

namespace velmora {

class TRing : public TVisuals {
 public:
  TVisualTargetWeak Block;
  float x = 0, y = 0;  // last position
  TImageRef img;       // "IMAGE_RING", or a drawn ring
  float speed = 0.02f, alpha_speed = 0.02f, scale = 0.2f, alpha = 1, angle = 0, angle_speed = 1;

  // A ring on a block: it widens by `speed` and fades by `alpha_speed` per frame.
  static std::shared_ptr<TRing> Create(const TVisualTargetRef& block, float speed = 0.02f, float alpha_speed = 0.02f);
  void Update(float dt) override;
  void Draw() override;
};

// The same ring at a fixed place (it has no block to follow).
class TStaticRing : public TRing {
 public:
  static std::shared_ptr<TStaticRing> Create(float x, float y, float speed, float alpha_speed);
};

}  // namespace velmora
