// A small built-in font (5x7 pixel glyphs drawn as rectangles; g, j, p, q
// and y reach two rows below the baseline) so the shell
// can show readable text before any bitmap font is loaded: the pause
// overlay, labels and the demo scene. Bitmap fonts of the data set replace it
// wherever they exist.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/graphics.h"

namespace velmora {

class TSimpleFont : public TImageFont {
 public:
  // `pixel` is the size of one glyph pixel.
  explicit TSimpleFont(float pixel = 2) : pixel_(pixel) {}
  void DrawString(const std::string& text, float x, float y) override;
  float StringWidth(const std::string& text) override;
  float StringHeight(const std::string& text) override;

 private:
  float pixel_;
};

// The shell's fallback font (one shared instance, 2-pixel glyph pixels).
TImageFontRef DefaultShellFont();

// The font to draw shell text with: the drawing state's image font, else the
// last bitmap font set, else the fallback font.
TImageFontRef CurrentTextFont();

// The built-in glyph of `c`: column `col` (0..4) as a bit mask, bit 0 the top
// row, bits 7 and 8 the rows under the baseline. 0 outside the glyph set.
uint16_t SimpleGlyphColumn(unsigned char c, int col);

}  // namespace velmora
