// The one word-wrap layout of the game. DrawTextWrapped, the dialog printer
// and the data generator's text checks all place text through these two
// functions, so a phrase breaks at the same characters wherever it is laid
// out. Header-only and free of the drawing layer (the generator uses it with
// the baked font metrics).
#pragma once

#include <string>
#include <vector>

namespace velmora {

// The text as the layout sees it: every backslash + "n" becomes a carriage
// return (a forced break, one character), and one space is appended, which
// closes the last word.
inline std::string PrepareWrapText(const std::string& text) {
  std::string t;
  t.reserve(text.size() + 1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      t += '\r';
      ++i;
    } else {
      t += text[i];
    }
  }
  t += ' ';
  return t;
}

// Breaks prepared text into lines of at most `width` (widths per character
// code in `cw`; codes below 32 are zero wide): a word runs up to and including
// the next space; when a character would reach the box width and the line
// already holds a word, the space before the current word becomes a carriage
// return and the word is measured again on the new line. A word wider than
// the box stays whole on its own line. Only spaces turn into breaks, so every
// character keeps its place in the text.
inline void WrapPreparedText(std::string& t, float width, const float* cw) {
  float lineW = 0;
  bool lineHasWord = false;
  size_t wordStart = 0;
  for (size_t i = 0; i < t.size();) {
    unsigned char c = (unsigned char)t[i];
    if (c == '\r') {
      lineW = 0;
      lineHasWord = false;
      wordStart = ++i;
      continue;
    }
    if (c >= 32) {
      if (lineW + cw[c] >= width && lineHasWord && wordStart > 0 && t[wordStart - 1] == ' ') {
        t[wordStart - 1] = '\r';
        lineW = 0;
        lineHasWord = false;
        i = wordStart;
        continue;
      }
      lineW += cw[c];
    }
    if (c == ' ') {
      lineHasWord = true;
      wordStart = i + 1;
    }
    ++i;
  }
}

// Where one character of wrapped text goes.
struct TGlyphPlace {
  size_t index = 0;  // position in the prepared text (0-based)
  float x = 0, y = 0;
  int line = 0;
};

// Places every character of wrapped text (carriage returns excluded): lines
// go down by `lineHeight` from y; align 0 starts each line at x, 1 centres it
// on x, 2 ends it at x. Returns the number of lines.
inline int PlaceWrappedText(const std::string& t, float x, float y, int align, float lineHeight, const float* cw,
                            std::vector<TGlyphPlace>* out) {
  int lines = 0;
  float ly = y;
  size_t start = 0;
  while (true) {
    size_t end = t.find('\r', start);
    size_t stop = end == std::string::npos ? t.size() : end;
    if (out) {
      // Centred and right-aligned lines are measured without their trailing
      // spaces (the space that closes the last word among them).
      size_t visible = stop;
      if (align != 0)
        while (visible > start && t[visible - 1] == ' ') --visible;
      float lw = 0;
      for (size_t i = start; i < visible; ++i) lw += cw[(unsigned char)t[i]];
      float pen = align == 1 ? x - lw / 2 : align == 2 ? x - lw : x;
      for (size_t i = start; i < stop; ++i) {
        unsigned char c = (unsigned char)t[i];
        if (c < 32) continue;
        out->push_back(TGlyphPlace{i, float(int(pen)), float(int(ly)), lines});
        pen += cw[c];
      }
    }
    ++lines;
    ly += lineHeight;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// Number of lines `text` takes in a box `width` wide.
inline int CountWrappedLines(const std::string& text, float width, const float* cw) {
  std::string t = PrepareWrapText(text);
  WrapPreparedText(t, width, cw);
  return PlaceWrappedText(t, 0, 0, 0, 0, cw, nullptr);
}

}  // namespace velmora
