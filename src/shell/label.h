// A line of text at the widget's position, in a colour and an optional font
// (the built-in font when no font is set anywhere).
#pragma once

#include <string>

#include "content/bm_font.h"
#include "platform/color.h"
#include "platform/graphics.h"
#include "shell/widget.h"

namespace velmora {

class TLabel : public TWidget {
 public:
  std::string text;
  TColorRef LabelColor = NewColor(200, 200, 200);
  TBMFontRef Font;  // made the current bitmap font when set
  int id = 0;

  TLabel() { Clip = TClip::NONE; }
  void Draw() override;
};

}  // namespace velmora
