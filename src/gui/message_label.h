// TMessageLabel: a floating text that drifts by a fixed amount per update,
// runs its colour ramp over its lifetime and removes itself when that ends.
#pragma once

#include <string>

#include "gui/gui_common.h"
#include "platform/color.h"

namespace velmora {

class TMessageLabel : public TWidget {
 public:
  std::string Text;
  int Height = 0;         // wrapped text height
  float TranslateY = 0;   // vertical drift per update
  float Time = 0;         // lifetime in update units
  float PassedTime = 0;
  TColorRef Color;        // colour ramp over the lifetime (optional)
  TImageFontRef Font;

  void Update(float dt) override;
  void Draw() override;
};

using TMessageLabelRef = std::shared_ptr<TMessageLabel>;

// A new label of `width` x `height` centred on (cx, cy); Height is the text's
// wrapped height at that width. Not added to the manager.
TMessageLabelRef CreateMessageLabel(const std::string& text, float cx, float cy, int width, int height,
                                    const TImageFontRef& font, float drift, float lifetime);

}  // namespace velmora
