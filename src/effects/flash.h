// TFlash: a one-shot glow that flares up at a place and fades away.
#pragma once

#include <memory>

#include "effects/visuals.h"
#include "platform/color.h"
#include "platform/image.h"

namespace velmora {

class TFlash : public TVisuals {
 public:
  int frame = 0, updTime = 0, AnimSpeed = 30;  // strip frame and ms per frame
  TImageRef Image;                             // "IMAGE_FLASH"
  int x = 0, y = 0;
  float scale = 1, alpha = 1, speed = 1;       // size, peak alpha, fade speed
  int fading = 0;                              // 1: rises softly before fading
  TColorRef color;
  // Internal: current brightness 0..1 and whether it is still rising.
  float level = 1;
  int rising = 0;

  // A flash at (x, y) of the given scale, peak alpha and colour (none =
  // white). `speed` is how fast it fades: the flash lasts about 100 / speed
  // frames. With `fading` = 1 it first rises to its peak.
  static std::shared_ptr<TFlash> CreateFlash(int x, int y, float scale, float alpha, const TColorRef& color,
                                             float speed, int fading);
  void Update(float dt) override;
  void Draw() override;
};

}  // namespace velmora
