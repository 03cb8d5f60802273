// TAdvancedMessageLabel: a text that pops up, grows to its size with a
// little bounce, floats upwards and fades out (points, costs, "+1").
#pragma once

#include <memory>
#include <string>

#include "content/bm_font.h"
#include "effects/visuals.h"
#include "platform/color.h"

namespace velmora {

class TAdvancedMessageLabel : public TVisuals {
 public:
  std::string text;
  float x = 0, y = 0, dx = 0, dy = -0.6f, _dx = 0, _dy = 0;
  float ImpulseX = 0, ImpulseY = 0;
  int impulsed = 0;
  std::shared_ptr<TImpulse> impulse;
  float alpha = 1, Scale = 0.4f, TargetScale = 1, ScaleSpeed = 0.02f;
  TBMFontRef Font;
  TColorRef Color;

  // The points label of a removed block, centred on (x, y).
  static std::shared_ptr<TAdvancedMessageLabel> CreateLabel(const std::string& text, float x, float y,
                                                            const TBMFontRef& font, const TColorRef& colour);
  // A label that starts at `scale`, grows to `target` by `speed` per frame.
  static std::shared_ptr<TAdvancedMessageLabel> CreateLabel2(const std::string& text, float x, float y,
                                                             const TBMFontRef& font, const TColorRef& colour,
                                                             float scale, float target, float speed);
  void Update(float dt) override;
  void Draw() override;
};

}  // namespace velmora
