/*
 * Draws the text at unit scale, switching font and colour first only when they are set.
 */
#include "shell/label.h"

#include "shell/simple_font.h"

namespace velmora {

void TLabel::Draw() {
  SetScale(1, 1);
  if (Font) SetBMFont(Font);
  if (LabelColor) LabelColor->Set();
  TImageFontRef f = CurrentTextFont();
  f->DrawString(text, _x, _y);
}

}  // namespace velmora
