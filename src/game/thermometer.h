// TThermometer: the gauge beside the stage (one instance, G_Thermometer).
// Trolleys read `percent` to decide whether they may leave.
#pragma once

#include <memory>

namespace velmora {

class TEmitter;

class TThermometer {
 public:
  float MaxValue = 0, TargetValue = 0, CurValue = 0, percent = 0;
  int x = 0, y = 0, lowy = 0;
  std::shared_ptr<TEmitter> Effect;

  void Init();
  void Update(float dt);
  void Draw();
};

}  // namespace velmora
