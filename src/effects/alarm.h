// TAlarm: the red flashing veil while blocks stay above the critical line.
// States: 1 rising, 2 holding, 3 falling, 4 resting; `off` stops it.
#pragma once

#include <memory>

#include "effects/visuals.h"

namespace velmora {

class TAlarm : public TVisuals {
 public:
  int width = 0, height = 0;
  int paused = 0, off = 0;
  float speed = 0.1f, alpha = 0;
  int upd_time = 0, blink_time = 130, state = 0;

  void Init(int state, float speed);
  static std::shared_ptr<TAlarm> Create(int state, float speed);
  // Takes it out of G_VisualsList.
  void Remove();
  // p = 1: fade out and switch off; p = 0: start flashing. Asking for the
  // state it is already in changes nothing, so callers may call it every
  // frame without restarting the flash.
  void Pause(int p);
  void Update(float dt) override;
  void Draw() override;
};

}  // namespace velmora
