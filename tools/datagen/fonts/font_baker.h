// Bitmap fonts: every FONT_ identifier baked with FreeType into a
// descriptor (XML) and one glyph page (PNG with alpha), glyphs 32-126.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::datagen {

enum class FontLook {
  Plain,    // white glyphs, coverage in alpha: the drawing colour tints them
  Shadow,   // white glyphs with a 1 px dark shadow down and to the right
  Outline,  // cream glyphs with a dark outline of `edge` pixels
  Ink,      // dark ink glyphs with a 1 px light edge down and to the right:
            // text printed on parchment, drawn untinted (white)
};

struct FontDef {
  std::string id;                  // identifier without "FONT_", e.g. "COMICS"
  std::vector<std::string> faces;  // font files to try, in order (DejaVu last)
  int size = 16;                   // pixel size
  FontLook look = FontLook::Plain;
  int edge = 0;                    // outline width for FontLook::Outline
};

const std::vector<FontDef>& FontList();

// The descriptor's file name under data/fonts/ ("comics.xml"); its page is
// the same name with "_0.png".
std::string FontFileName(const std::string& id);

struct BakedGlyph {
  int id, x, y, width, height, xoffset, yoffset, xadvance;
};

struct BakedFont {
  std::string face;        // family name of the face used
  int size = 0;
  int line_height = 0;
  int base = 0;
  int page_w = 0, page_h = 0;
  std::vector<uint8_t> rgba;  // page pixels, page_w * page_h * 4
  std::vector<BakedGlyph> glyphs;
};

// Bakes one font; false with a message in `error` when no face loads.
bool BakeFont(const FontDef& def, BakedFont& out, std::string& error);

// The descriptor text for a baked font whose page file is `page_file`.
std::string FontDescriptor(const BakedFont& font, const std::string& page_file);

// Writes RGBA pixels as a PNG file (no time stamp: the same bytes every run).
bool WritePngRgba(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba,
                  std::string& error);

}  // namespace velmora::datagen
