// TBlink: a rotating sparkle that flares up, fades and flares again, with
// a soft light under it. Lives until its owner sets Death.
#pragma once

#include <memory>

#include "effects/light.h"
#include "effects/visuals.h"

namespace velmora {

class TBlink : public TVisuals {
 public:
  float x = 0, y = 0, Scale = 0;
  TImageRef Image;  // "IMAGE_PART_STAR"
  float alpha = 0, angle = 0;
  int clockwise = 1;
  float anglespeed = 2, alphaspeed = 0.03f, scalespeed = 0.02f;
  int state = 0;  // 0 flaring, 1 fading, 2 resting
  int restUntil = 0;
  TLightRef Light;
  float alpha_light = 0;

  static std::shared_ptr<TBlink> Create(float x, float y);
  void Update(float dt) override;
  void Draw() override;
};

}  // namespace velmora
