/*
 * Draws or measures word-wrapped text in the current shell font. Each character width is measured
 * once into a 256-entry table, which the shared layout of text_layout.h uses to prepare, wrap and
 * place the text. Characters are then drawn one at a time.
 */
#include "shell/text_wrap.h"

#include <vector>

#include "shell/simple_font.h"
#include "shell/text_layout.h"

namespace velmora {

void MeasureFontCodes(TImageFont& font, float cw[256]) {
  for (int c = 0; c < 256; ++c) cw[c] = c >= 32 ? font.StringWidth(std::string(1, char(c))) : 0.0f;
}

int DrawTextWrapped(float x, float y, const std::string& text, float width, int align, int draw) {
  TImageFontRef font = CurrentTextFont();
  // Widths of every character code, measured once.
  float cw[256];
  MeasureFontCodes(*font, cw);
  float lineHeight = font->StringHeight("A");

  std::string t = PrepareWrapText(text);
  // PlaceWrappedText aligns lines around x, so x moves to the box centre (truncated to a whole
  // pixel) or to the right edge.
  if (align == 1) x = float(int(x + width / 2));
  else if (align == 2) x = x + width;
  WrapPreparedText(t, width, cw);

  std::vector<TGlyphPlace> places;
  int lines = PlaceWrappedText(t, x, y, align, lineHeight, cw, draw ? &places : nullptr);
  for (const TGlyphPlace& g : places)
    if (t[g.index] != ' ') font->DrawString(std::string(1, t[g.index]), g.x, g.y);
  return int(lineHeight * lines);
}

}  // namespace velmora
