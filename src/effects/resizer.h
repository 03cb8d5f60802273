// TResizer: shrinks (or grows) a block's scale by an amount at a speed.
// TPulser: makes a block's scale pulse around its size until stopped.
#pragma once

#include <memory>

#include "effects/visual_target.h"
#include "effects/visuals.h"

namespace velmora {

class TResizer : public TVisuals {
 public:
  TVisualTargetWeak Block;
  float speed = 0.004f;  // scale change per frame
  float ammount = 0.2f;  // total change (positive shrinks)
  float scale = 1;       // current scale
  float target = 0.8f;

  static std::shared_ptr<TResizer> Create(const TVisualTargetRef& block, float speed, float ammount);
  void Update(float dt) override;
  void Draw() override {}
};

class TPulser : public TVisuals {
 public:
  TVisualTargetWeak Block;
  float speed = 0.01f, ammount = 0.08f, scale = 1;
  float base = 1, phase = 0;

  static std::shared_ptr<TPulser> Create(const TVisualTargetRef& block, float speed, float ammount);
  // Ends the pulse, giving the block its size back.
  void Stop();
  void Update(float dt) override;
  void Draw() override {}
};

}  // namespace velmora
