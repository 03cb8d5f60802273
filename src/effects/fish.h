// TFish: a fish that jumps out of the level water in an arc and dives back.
#pragma once

#include <memory>

#include "effects/visuals.h"
#include "platform/color.h"
#include "platform/image.h"

namespace velmora {

class TFish : public TVisuals {
 public:
  float x = 0, y = 0, scale = 1, dx = 0, dy = 0, fall_angle = 0, angle = 0, angle_speed = 0;
  float _angle = 0, _angle_speed = 0;  // tail wag
  TImageRef image;                     // "IMAGE_FISH" strip, or a drawn fish
  int frame = 0;
  float radius = 6;
  TColorRef Color;
  float water_y = 0;                   // surface it jumped from: below it again, it is gone

  // A fish at (x, y) jumping towards dir (1 right, -1 left).
  static std::shared_ptr<TFish> Create(float x, float y, int dir);
  // Draws every fish (the water draws them under its surface).
  static void DrawFishes();

  void Update(float dt) override;
  void Draw() override;
};

}  // namespace velmora
