// TRedLine: the critical line swept in at the start of a level (one
// instance, G_RedLine). Blocks standing above it too long lose the level.
#pragma once

#include <memory>

namespace velmora {

class TImage;

class TRedLine {
 public:
  int startX = 0, startY = 0;       // pivot
  float currentX = 0, currentY = 0;  // end of the beam
  float angle = 0, speed = 0, accel = 0, radius = 0, alpha = 0;
  int alpha_state = 0;  // 0 steady, 1 brightening, 2 dimming
  int clockwise = 0;
  std::shared_ptr<TImage> Pimpo;  // the creature holding the line
  std::shared_ptr<TImage> Ray;    // the beam picture
  int Length = 0;                 // swept angle in degrees
  int state = 0;                  // 0 waiting, 1 starting, 2 sweeping, 3 in place
  int starting = 0;
  int timeout = 0;

  void Init();
  // Starts the opening sweep after `delay` ms; when it ends the session's
  // start pause ends.
  void Start(int delay);
  void Update(float dt);
  void Draw();
};

}  // namespace velmora
