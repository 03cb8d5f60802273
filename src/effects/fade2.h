// TQuakeEffect: the earthquake of the snow village's story, with its own
// veil, shakes and story steps.
#pragma once

#include <functional>
#include <memory>

#include "effects/visuals.h"

namespace velmora {

class TQuakeEffect : public TVisuals {
 public:
  int BirthTime = 0, ShakeTime = 0, state = 0, StartTime = 0;
  TFade2 Fade2;
  int shaking = 0;  // the current state shakes the screen

  // The village's part of each step: called with the state being entered or
  // acted on (1 scroll, 3 geysers, 4 conversation 2024, 6 gate and scroll,
  // 8 conversation 2025, 9 the three characters, 11 their leaving; 0 the
  // start: music stops). States 5, 9 and 11 are set from outside.
  static std::function<void(TQuakeEffect&, int step)> StoryHook;

  static std::shared_ptr<TQuakeEffect> Create();
  // A shake of (amount, 0.5) at most every 200 ms.
  void Shake(int amount);
  void Update(float dt) override;
  void Draw() override;
};

}  // namespace velmora
