/*
 * Screen shake as a visual. Creating one ends every running shake and zeroes G_ShakeX and
 * G_ShakeY. Each Update of the new shake then writes whole-pixel offsets from a damped cosine of
 * its own clock, with a sign per axis picked at random in Init. Once the clock passes pi, it
 * zeroes the offsets and ends.
 */
#include "effects/screen_shake.h"

#include <cmath>

#include "effects/fx_random.h"

namespace velmora {

void TScreenShake::Init(int amount, float attenuation) {
  Ammount = amount;
  attenuation_coef = attenuation;
  x = FxRand(0, 1) ? 1 : -1;
  y = FxRand(0, 1) ? 1 : -1;
}

std::shared_ptr<TScreenShake> TScreenShake::CreateScreenShake(int amount, float attenuation) {
  for (auto it = G_VisualsList.begin(); it.Valid(); it.Next())
    if (dynamic_cast<TScreenShake*>(&*it)) it->Death = 1;
  G_ShakeX = G_ShakeY = 0;
  auto s = std::make_shared<TScreenShake>();
  s->Init(amount, attenuation);
  AddVisual(s);
  return s;
}

void TScreenShake::Update(float dt) {
  if (Death) return;  // ended by a newer shake: leave the offsets alone
  constexpr double kPi = 3.14159265358979323846;
  // At t = 0 the offset is the full Ammount. The cosine crosses zero at t = 0.5 and peaks negative
  // at t = 1, while e^(-attenuation * t) shrinks each swing.
  double s = std::cos(kPi * impulse_t) * std::exp(-attenuation_coef * impulse_t) * Ammount;
  // At 0.15 per dt the clock passes pi after about 21 frames at dt 1.
  impulse_t += 0.15f * dt;
  // The int cast truncates toward zero, so swings under one pixel give no offset.
  G_ShakeX = static_cast<float>(static_cast<int>(x * s));
  G_ShakeY = static_cast<float>(static_cast<int>(s * y));
  if (impulse_t > kPi) {
    Death = 1;
    G_ShakeX = G_ShakeY = 0;
  }
}

}  // namespace velmora
