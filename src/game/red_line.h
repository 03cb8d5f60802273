// TRedLine: the critical line swept in at the start of a level (one
// instance, G_RedLine). Blocks standing above it too long lose the level.
#pragma once

#include <memory>

#include "content/anim_image.h"

namespace velmora {

class TRedLine {
 public:
  int startX = 0, startY = 0;       // pivot
  float currentX = 0, currentY = 0;  // end of the beam
  float angle = 0, speed = 0, accel = 0, radius = 0, alpha = 0;
  int alpha_state = 0;  // 0 steady, 1 brightening, 2 dimming
  int clockwise = 0;
  TAnimImageRef Pimpo;            // the creature holding the line
  TImageRef Ray;                  // the beam picture
  int Length = 0;                 // swept angle in degrees
  int state = 0;                  // 0 waiting, 1 starting, 2 sweeping, 3 in place
  int starting = 0;  // the warning runs (blocks stand above the line)
  int timeout = 0;   // ms: while waiting, when the sweep begins; while
                     // warning, when the warning started
  float sweep = 0;   // degrees swept so far (0 .. 336)

  void Init();
  // Starts the opening sweep after `delay` ms; when it ends the session's
  // start pause ends.
  void Start(int delay);
  void Update(float dt);
  void Draw();
  // Back to waiting (a new level): no beam, no warning.
  void Reset();
  // Blocks stand above the line: the holder shows its warning (the first
  // call records the time); ResetWarning when none is critical any more.
  void StartWarning();
  void ResetWarning();
  // True once the sweep has ended and the line stands in place.
  bool InPlace() const { return state == 3; }

  // The beam's end lies on the critical line when in place: pivot at the
  // right, the beam pointing left.
  static constexpr int PIVOT_X = 646;
  static constexpr float RADIUS = 526;
  static constexpr int START_LENGTH = 23, END_LENGTH = 359;
};

}  // namespace velmora
