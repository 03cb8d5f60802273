/*
 * Each Update moves the value toward Target at a speed that grows by SpeedAccel per call and
 * clamps it on arrival, then adds ObjectImpulse's offset until that bounce dies.
 */
#include "shell/accel_object.h"

#include "effects/visuals.h"

namespace velmora {

void TAccelObject::Update(float dt, float& value, int dir) {
  if (!Stopped) {
    accel += SpeedAccel;
    float v = value + dt * accel * float(dir);
    if ((dir >= 0 && v >= Target) || (dir < 0 && v <= Target)) {
      v = Target;
      Stopped = 1;
      impulse = ObjectImpulse;
    }
    value = v;
    return;
  }
  // With no bounce, or once the bounce has finished, the next call marks the object dead.
  if (!impulse) {
    Death = 1;
    return;
  }
  impulse->Update(dt);
  if (impulse->Death) {
    impulse.reset();
    value = Target;
  } else {
    value = Target + impulse->impulse_strength;
  }
}

}  // namespace velmora
