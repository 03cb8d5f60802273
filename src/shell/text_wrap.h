// Word-wrapped text in the current font.
#pragma once

#include <string>

namespace velmora {

// Draws `text` word-wrapped into a box `width` wide starting at (x, y);
// align 0 left, 1 centred, 2 right. A backslash followed by "n" breaks the
// line; a single word wider than the box stays whole on its own line. With
// `draw` 0 only measures. Returns the height: line height x number of lines.
int DrawTextWrapped(float x, float y, const std::string& text, float width, int align, int draw);

}  // namespace velmora
