// TScreenShake: shakes every widget through G_ShakeX / G_ShakeY with a
// damped cosine. Only one shake runs at a time.
#pragma once

#include <memory>

#include "effects/visuals.h"

namespace velmora {

class TScreenShake : public TVisuals {
 public:
  int Ammount = 5;
  float impulse_t = 0;
  int x = 1, y = 1;  // directions, -1 or +1
  float attenuation_coef = 0;

  void Init(int amount, float attenuation);
  // Ends every running shake (offsets back to 0), then starts a new one.
  static std::shared_ptr<TScreenShake> CreateScreenShake(int amount, float attenuation);
  void Update(float dt) override;
  void Draw() override {}
};

}  // namespace velmora
