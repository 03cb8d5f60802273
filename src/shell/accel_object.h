// A value moving toward a target with growing speed, then (optionally)
// bouncing about the target with a damped impulse.
#pragma once

#include <memory>

namespace velmora {

class TImpulse;

class TAccelObject {
 public:
  float accel = 5;         // speed in units per frame; grows every update
  float SpeedAccel = 0.2f;  // growth of the speed per update
  std::shared_ptr<TImpulse> impulse;  // the bounce running now
  int Stopped = 0;
  float Target = 0;
  std::shared_ptr<TImpulse> ObjectImpulse;  // the bounce to run after arrival
  int Death = 0;

  // Moves `value` toward Target in direction `dir` (1 up, -1 down); after
  // arrival runs the bounce, then reports death.
  void Update(float dt, float& value, int dir);
  int IsDeath() const { return Death; }
};

}  // namespace velmora
