// TLight: a soft additive glow under a block or at a fixed place. Not a
// visual: its owner updates and draws it.
#pragma once

#include <memory>

#include "effects/visual_target.h"
#include "platform/color.h"
#include "platform/image.h"

namespace velmora {

class TLight;
using TLightRef = std::shared_ptr<TLight>;

class TLight {
 public:
  float x = 0, y = 0;
  TVisualTargetWeak Block;  // followed object (none when stationary or gone)
  TColorRef Color;
  int Stationary = 0;
  float Scale = 3.0f;
  int Pulse = 1;
  int PulseState = 0;
  float CurrentScale = 3.0f;
  float Speed = 0.01f;

  static TLightRef Create() { return std::make_shared<TLight>(); }
  // Follows a block (its render position).
  void Init(const TVisualTargetRef& block, const TColorRef& colour);
  // Stays at (x, y).
  void Init2(float x, float y, const TColorRef& colour, float scale, int pulse);
  // Drops the block and colour references.
  void Remove();
  // Pulses between Scale / 1.5 and Scale.
  void Update(float dt);
  // Draws "IMAGE_LIGHT" additively at the given alpha, scaled by the
  // village's closing scale.
  void Draw(float alpha);
};

}  // namespace velmora
