// Word-wrapped text in the current font.
#pragma once

#include <string>

namespace velmora {

class TImageFont;

// Draws `text` word-wrapped into a box `width` wide starting at (x, y);
// align 0 left, 1 centred, 2 right. A backslash followed by "n" breaks the
// line; a single word wider than the box stays whole on its own line. With
// `draw` 0 only measures. Returns the height: line height x number of lines.
// The layout is the shared one of shell/text_layout.h.
int DrawTextWrapped(float x, float y, const std::string& text, float width, int align, int draw);

// The width of every character code 0..255 in `font` as the layout uses it
// (codes below 32 are zero wide).
void MeasureFontCodes(TImageFont& font, float cw[256]);

}  // namespace velmora
