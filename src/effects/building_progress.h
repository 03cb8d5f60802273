// TBuildingProgress: the construction bar of an upgrade. TBlinker: the
// construction timer blinking over it, count by count.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "effects/visuals.h"
#include "platform/image.h"

namespace velmora {

class TBuildingProgress : public TVisuals {
 public:
  float x = 0, y = 0;
  int width = 0, height = 0;  // size of the front image
  TImageRef ImageBack, ImageFront;
  float CurWidth = 0, Alpha = 1, Speed = 0.24f;
  int AlphaState = 0, AlphaUpd = 0;
  float Target = 0, Current = 0;

  static std::shared_ptr<TBuildingProgress> Create(float x, float y);
  void SetState(float p);
  void Update(float dt) override;
  void Draw() override;
};

class TBlinker : public TVisuals {
 public:
  std::shared_ptr<TBuildingProgress> Progress;
  int x = 0, y = 0, count = 0, max_count = 0;
  float speed = 0.02f, alpha = 0;
  int upd_time = 0, blink_time = 130, state = 1;
  uint8_t accel_flag = 0;

  // `type` is the upgrade class ("road", "road2" ...).
  static std::shared_ptr<TBlinker> Create(const std::string& type, int x, int y, int state, int count, float speed);
  void Update(float dt) override;
  void Draw() override;

 private:
  void Count();
};

}  // namespace velmora
