// TCount: a number that counts from its value to a target (points and
// coins on the panels).
#pragma once

#include <memory>
#include <string>

#include "content/bm_font.h"
#include "effects/visuals.h"

namespace velmora {

class TCount : public TVisuals {
 public:
  float Ammount = 0;
  int StartAmmount = 0, TargetAmmount = 0;
  TBMFontRef Font;
  int x = 0, y = 0;
  int Speed = 10;         // frames to close most of the gap
  int UpdTime = 0;
  float CurrentStep = 0;
  int flag = 0;           // 1: waiting (does not count)
  int started = 1;
  int Centered = 0;
  int Shadow = 0;
  float Scale = 1;

  // Arguments: position, start and target value, font, speed, centred,
  // drawn in the over layer, drawn by the visuals pass (0: its owner draws).
  static std::shared_ptr<TCount> CreateCount(int x, int y, int start, int target, const TBMFontRef& font, int speed,
                                             int centered, int over, int drawable);
  static std::shared_ptr<TCount> CreateCount(int x, int y, int start, int target, const std::string& fontId, int speed,
                                             int centered, int over, int drawable);
  void SetPosition(int nx, int ny) {
    x = nx;
    y = ny;
  }
  void SetTarget(int t) { TargetAmmount = t; }
  // The value shown now.
  int Value() const { return static_cast<int>(Ammount); }
  void Update(float dt) override;
  void Draw() override;
};

}  // namespace velmora
