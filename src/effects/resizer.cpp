/*
 * Drives a target's drawing scale through two visuals. TResizer walks the scale in a straight line
 * toward a fixed target and then ends. TPulser swings the scale around the value it started from
 * until Stop is called. Both hold the target weakly and read TargetScale once at creation. Each
 * Update writes SetTargetScale, and each ends itself as soon as the target is gone.
 */
#include "effects/resizer.h"

#include <cmath>

#include "platform/mathx.h"

namespace velmora {

std::shared_ptr<TResizer> TResizer::Create(const TVisualTargetRef& block, float speed, float ammount) {
  auto r = std::make_shared<TResizer>();
  r->Block = block;
  r->speed = std::fabs(speed);
  r->ammount = ammount;
  r->scale = block ? block->TargetScale() : 1.0f;
  // A positive ammount shrinks and a negative one grows; scale 1 with ammount 0.2 gives 0.8. The
  // 0.05 floor keeps a large amount from reaching zero or below.
  r->target = r->scale - ammount;
  if (r->target < 0.05f) r->target = 0.05f;
  AddVisual(r);
  return r;
}

void TResizer::Update(float dt) {
  auto b = Block.lock();
  if (!b) {
    Death = 1;
    return;
  }
  float step = speed * dt;
  // The last step lands exactly on target instead of overshooting it. At speed 0.004 and dt 1,
  // going from 1 to 0.8 takes 50 frames.
  if (std::fabs(target - scale) <= step) {
    scale = target;
    Death = 1;
  } else {
    scale += scale < target ? step : -step;
  }
  b->SetTargetScale(scale);
}

std::shared_ptr<TPulser> TPulser::Create(const TVisualTargetRef& block, float speed, float ammount) {
  auto p = std::make_shared<TPulser>();
  p->Block = block;
  p->speed = speed;
  p->ammount = ammount;
  p->base = p->scale = block ? block->TargetScale() : 1.0f;
  AddVisual(p);
  return p;
}

void TPulser::Stop() {
  if (auto b = Block.lock()) b->SetTargetScale(base);
  Death = 1;
}

void TPulser::Update(float dt) {
  auto b = Block.lock();
  if (!b) {
    Death = 1;
    return;
  }
  // speed counts whole cycles per unit of dt, so 0.01 gives one pulse every 100 frames at dt 1.
  phase += speed * dt * 360;
  if (phase >= 360) phase -= 360;
  // With ammount 0.08 the scale swings between 0.92 and 1.08 times base.
  scale = base * (1 + ammount * Sin(phase));
  b->SetTargetScale(scale);
}

}  // namespace velmora
