// Bitmap fonts: a descriptor (XML: info, common, pages, chars, kernings)
// lists for every character code a rectangle on a page image plus the
// offsets and advance with which it is placed. One process-wide current
// font serves DrawBMText, BMTextWidth and BMFontHeight.
//
// TBMFont is also the drawing layer's image font: SetBMFont selects it
// there too, so the platform's DrawText / TextWidth and everything built on
// them (the shell's labels and word-wrapped text) write in it.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/content_hooks.h"
#include "platform/graphics.h"
#include "platform/image.h"

namespace velmora {

struct TBMChar {
  int id = 0, x = 0, y = 0, width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0, page = 0, chnl = 0;
};

struct TKerning {
  int first = 0, second = 0, amount = 0;
  static TKerning Create(int first, int second, int amount) { return TKerning{first, second, amount}; }
};

class TBMFont;
using TBMFontRef = std::shared_ptr<TBMFont>;

class TBMFont : public TImageFont {
 public:
  std::string Path;
  std::string Name;
  int Height = 0;
  int CharCount = 0;
  int PageCount = 0;
  int KerningCount = 0;
  int PageWidth = 0, PageHeight = 0;
  int StretchHeight = 0;
  std::array<int, 4> Padding{0, 0, 0, 0};  // up, right, down, left
  std::array<int, 2> Spacing{0, 0};        // horizontal, vertical
  std::vector<TImageRef> Pages;
  std::vector<TBMChar> Chars;
  std::vector<TKerning> Kernings;

  // Reads a descriptor through OpenDataFile and makes it current. None (and
  // the message box "Font not found: <path>") when it does not open.
  static TBMFontRef Load(const std::string& path);
  // The same from a stream already open; `path` gives the pages' folder.
  static TBMFontRef LoadFrom(TStream& stream, const std::string& path);

  // Sum of xadvance + right and left padding over the characters the font
  // has; kerning is not included.
  int TextWidth(const std::string& text) const;
  // Draws text with its line top at y; centre and right shift it left by
  // half / all of its width (both may apply). Kerning moves the pen.
  void DrawText(const std::string& text, float x, float y, bool centre = false, bool right = false);
  // The first character entry with the code of text[0], or none.
  const TBMChar* FindChar(const std::string& text) const;
  const TBMChar* FindCode(unsigned char code) const;
  int GetKerning(const TBMChar* a, const TBMChar* b) const;
  // Height + top and bottom padding.
  int LineHeight() const { return Height + Padding[0] + Padding[2]; }

  // TImageFont.
  void DrawString(const std::string& text, float x, float y) override { DrawText(text, x, y, false, false); }
  float StringWidth(const std::string& text) override { return static_cast<float>(TextWidth(text)); }
  float StringHeight(const std::string& text) override { return static_cast<float>(LineHeight()); }

  // Rebuilds the code -> entry index (after editing Chars by hand).
  void Reindex();

 private:
  std::array<int, 256> index_{};  // first entry per byte code, -1 none
};

// Loads a font page, widened with transparency to power-of-two sides when
// needed. None (and the message box "LoadImage2 failed") when it fails.
TImageRef LoadImage2(const std::string& path, int flags);
// How font pages are loaded: G_FontPageLoaderHook (content_hooks.h).

// The current font.
TBMFontRef LoadBMFont(const std::string& path);
void SetBMFont(const TBMFontRef& font);
TBMFontRef GetCurrentBMFont();
void DrawBMText(const std::string& text, float x, float y, bool centre = false, bool right = false);
int BMTextWidth(const std::string& text);
int BMFontHeight();

}  // namespace velmora
