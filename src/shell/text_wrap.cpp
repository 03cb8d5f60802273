#include "shell/text_wrap.h"

#include <vector>

#include "shell/simple_font.h"

namespace velmora {

int DrawTextWrapped(float x, float y, const std::string& text, float width, int align, int draw) {
  TImageFontRef font = CurrentTextFont();
  // Backslash + "n" becomes a carriage return; a space closes the last word.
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
  if (align == 1) x = float(int(x + width / 2));
  else if (align == 2) x = x + width;

  // Widths of every character code, measured once.
  float cw[256];
  for (int c = 0; c < 256; ++c) cw[c] = c >= 32 ? font->StringWidth(std::string(1, char(c))) : 0.0f;
  float lineHeight = font->StringHeight("A");

  // Layout: a word runs up to and including the next space; when a character
  // would reach the box width and the line already holds a word, the space
  // before the current word becomes a line break and the word is measured
  // again on the new line.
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

  // Drawing, line by line.
  int lines = 0;
  float ly = y;
  size_t start = 0;
  while (true) {
    size_t end = t.find('\r', start);
    std::string line = t.substr(start, end == std::string::npos ? std::string::npos : end - start);
    ++lines;
    if (draw) {
      float lw = 0;
      for (unsigned char c : line) lw += cw[c];
      float pen = align == 1 ? x - lw / 2 : align == 2 ? x - lw : x;
      for (unsigned char c : line) {
        if (c >= 32) {
          if (c != ' ') font->DrawString(std::string(1, char(c)), float(int(pen)), float(int(ly)));
          pen += cw[c];
        }
      }
    }
    ly += lineHeight;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return int(lineHeight * lines);
}

}  // namespace velmora
