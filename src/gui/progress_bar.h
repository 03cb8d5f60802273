// Display-only bars: TProgressBar (a filled bar with a light that pulses
// now and then and an end border that follows the fill) and
// TSimpleProgressBar (a front picture over a back picture, filled
// horizontally or from the bottom up).
#pragma once

#include "gui/gui_common.h"
#include "platform/image.h"

namespace velmora {

class TProgressBar : public TWidget {
 public:
  TImageRef Image, ImageLight, ImageBorder;
  float State = 1.0f;     // 0..1
  float CurWidth = 0;
  float Alpha = 0;        // alpha of the light overlay
  float Speed = 0.005f;
  int AlphaState = 0;     // -1 fading out, 1 fading in, 2 waiting, 0 initial
  int AlphaUpd = 0;       // wall-clock ms when the wait began
  float Progress = 0;     // 0..100

  // p in percent, capped at 100.
  void SetState(float p);
  void Update(float dt) override;
  void Draw() override;
};

class TSimpleProgressBar : public TWidget {
 public:
  TImageRef ImageFront, ImageBack, ImageBorder;
  int VerticalMode = 0;
  float State = 1.0f;
  float CurWidth = 0, CurHeight = 0;
  float Progress = 0;

  // p in percent, capped at 100.
  void SetState(float p);
  void Draw() override;
};

using TProgressBarRef = std::shared_ptr<TProgressBar>;
using TSimpleProgressBarRef = std::shared_ptr<TSimpleProgressBar>;

}  // namespace velmora
