// Font baking: FreeType renders each glyph as coverage; the look (plain,
// shadow, outline, ink) is composed here; glyphs are packed on shelves into one
// page with 1 px between them, and the descriptor records where each glyph
// sits and how it is placed. Padding is always 0,0,0,0 so that the line
// height of wrapped text and the font height agree.
#include "fonts/font_baker.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <sys/stat.h>

namespace velmora::datagen {

namespace {

// Absolute system font paths. FontList names them in fallback order, and BakeFont takes the first
// one that exists as a regular file and that FreeType opens.
const char* const kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* const kComicBold = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf";
const char* const kDosisExtraBold = "/usr/share/fonts/opentype/dosis/Dosis-ExtraBold.otf";
const char* const kDosisBold = "/usr/share/fonts/opentype/dosis/Dosis-Bold.otf";
const char* const kCherryBomb = "/usr/share/fonts/opentype/cherrybomb/CherryBomb-Regular.otf";

// Interface colours: cream text, dark brown edges and shadows.
constexpr uint8_t kCream[3] = {0xFF, 0xF4, 0xD6};
// Fill colour of the Plain and Shadow looks. kDark is the underlayer of every look but Ink, which
// puts kCream under kInk.
constexpr uint8_t kWhite[3] = {0xFF, 0xFF, 0xFF};
constexpr uint8_t kDark[3] = {0x3A, 0x24, 0x12};
// Parchment text: ink glyphs with a light edge.
constexpr uint8_t kInk[3] = {0x4A, 0x35, 0x20};

bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Glyph coverage as row-major floats. At returns 0 outside the grid, so the shadow and outline
// passes can read neighbours past the edge.
struct Coverage {
  int w = 0, h = 0;
  std::vector<float> a;  // w * h, 0..1
  float At(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0.0f;
    return a[static_cast<size_t>(y) * w + x];
  }
};

// Owns the FreeType library; lib stays null when initialisation fails, which BakeFont checks
// first.
struct FtLibrary {
  FT_Library lib = nullptr;
  FtLibrary() { FT_Init_FreeType(&lib); }
  ~FtLibrary() {
    if (lib) FT_Done_FreeType(lib);
  }
};

// Owns one face. In BakeFont it is declared after the library, so it is destroyed first.
struct FtFace {
  FT_Face face = nullptr;
  ~FtFace() {
    if (face) FT_Done_Face(face);
  }
};

}  // namespace

// Built once on the first call. Outline fonts carry an edge of 2 px; the others leave edge at 0.
const std::vector<FontDef>& FontList() {
  static const std::vector<FontDef> list = {
      {"COMICS", {kComicBold, kDejaVuBold}, 20, FontLook::Shadow, 0},
      {"COMIC", {kComicBold, kDejaVuBold}, 17, FontLook::Plain, 0},
      {"HI", {kDosisExtraBold, kDejaVuBold}, 30, FontLook::Outline, 2},
      {"HELP", {kDejaVuBold}, 14, FontLook::Shadow, 0},
      {"POPUP", {kDosisBold, kDejaVuBold}, 20, FontLook::Shadow, 0},
      {"USERLIST", {kDejaVuBold}, 22, FontLook::Ink, 0},  // player list and name box: on parchment (rows are 0.8 of its line)
      {"LEVEL_SELECT", {kCherryBomb, kDosisExtraBold, kDejaVuBold}, 22, FontLook::Outline, 2},
      {"HIGH_SCORES", {kDosisExtraBold, kDejaVuBold}, 22, FontLook::Outline, 2},
      {"COMPLETE_SCORES", {kCherryBomb, kDosisExtraBold, kDejaVuBold}, 26, FontLook::Outline, 2},
      {"VILLAGE_SCORES", {kCherryBomb, kDosisExtraBold, kDejaVuBold}, 22, FontLook::Outline, 2},
      {"BUILD_01", {kDosisExtraBold, kDejaVuBold}, 22, FontLook::Shadow, 0},
      {"BUILD_02", {kDejaVuBold}, 14, FontLook::Shadow, 0},
      // Level and round titles, flying points and combo texts over the stage.
      {"INGAME", {kCherryBomb, kDosisExtraBold, kDejaVuBold}, 28, FontLook::Outline, 2},
  };
  return list;
}

std::string FontFileName(const std::string& id) {
  std::string s;
  // For example LEVEL_SELECT becomes level_select.xml.
  for (unsigned char c : id) s += static_cast<char>(std::tolower(c));
  return s + ".xml";
}

bool BakeFont(const FontDef& def, BakedFont& out, std::string& error) {
  FtLibrary ft;
  if (!ft.lib) {
    error = "FreeType did not initialise";
    return false;
  }
  FtFace face;
  for (const std::string& path : def.faces) {
    if (!FileExists(path)) continue;
    // Stops at the first face FreeType opens. A failed attempt resets the handle, so the null
    // check below catches the case where every path failed.
    if (FT_New_Face(ft.lib, path.c_str(), 0, &face.face) == 0) break;
    face.face = nullptr;
  }
  if (!face.face) {
    error = "no font file found for FONT_" + def.id;
    return false;
  }
  FT_Set_Pixel_Sizes(face.face, 0, static_cast<FT_UInt>(def.size));
  const FT_Size_Metrics& m = face.face->size->metrics;
  // Metrics are 26.6 fixed point, rounded up to whole pixels: an ascender of 1220 gives (1220 +
  // 63) >> 6 = 20.
  const int ascent = static_cast<int>((m.ascender + 63) >> 6);
  const int descent = static_cast<int>((-m.descender + 63) >> 6);
  // Outline needs edge pixels of room on every side. Shadow and Ink need one extra pixel at the
  // right and bottom.
  const int margin = def.look == FontLook::Outline ? def.edge : 0;
  const int shadow = def.look == FontLook::Shadow || def.look == FontLook::Ink ? 1 : 0;
  out.face = face.face->family_name ? face.face->family_name : "";
  out.size = def.size;
  out.base = ascent + margin;
  // Takes the larger of the face's height and ascent plus descent, then adds the look's room; for
  // HI at 30 px with edge 2 that adds 4.
  out.line_height = std::max<int>(static_cast<int>((m.height + 63) >> 6), ascent + descent) + 2 * margin + shadow;

  struct Cell {
    BakedGlyph g;
    Coverage fill;
  };
  std::vector<Cell> cells;
  // Bakes the 95 printable ASCII codes; one code FreeType cannot render fails the whole font.
  for (int code = 32; code <= 126; ++code) {
    Cell cell{};
    cell.g.id = code;
    if (FT_Load_Char(face.face, static_cast<FT_ULong>(code), FT_LOAD_RENDER) != 0) {
      error = "FreeType cannot render character " + std::to_string(code);
      return false;
    }
    FT_GlyphSlot slot = face.face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    // The advance is rounded to the nearest pixel and grows by margin once.
    cell.g.xadvance = static_cast<int>((slot->advance.x + 32) >> 6) + margin;
    // Blank glyphs such as the space keep width and height 0 from Cell{}. They take no page room
    // and are skipped when drawing, but still get an entry with their advance.
    if (bm.width == 0 || bm.rows == 0) {
      cell.g.xoffset = 0;
      cell.g.yoffset = out.base;
      cells.push_back(cell);
      continue;
    }
    // The glyph's coverage, with room for the outline or the shadow.
    Coverage c;
    // For edge 2, a 10 x 14 bitmap becomes 14 x 18; a shadow look makes it 11 x 15.
    c.w = static_cast<int>(bm.width) + 2 * margin + shadow;
    c.h = static_cast<int>(bm.rows) + 2 * margin + shadow;
    c.a.assign(static_cast<size_t>(c.w) * c.h, 0.0f);
    for (unsigned y = 0; y < bm.rows; ++y)
      for (unsigned x = 0; x < bm.width; ++x) {
        uint8_t v = bm.buffer[y * bm.pitch + x];
        c.a[static_cast<size_t>(y + margin) * c.w + x + margin] = v / 255.0f;
      }
    cell.fill = std::move(c);
    cell.g.width = cell.fill.w;
    cell.g.height = cell.fill.h;
    // Offsets move up and left by margin so the ink lands where FreeType placed it. yoffset counts
    // down from the top of the line through base.
    cell.g.xoffset = slot->bitmap_left - margin;
    cell.g.yoffset = out.base - slot->bitmap_top - margin;
    cells.push_back(std::move(cell));
  }

  // Shelf packing with 1 px between glyphs; the smallest square-ish page
  // width that holds them all.
  int page_w = 64, page_h = 0;
  // Tries widths 64, 128, 256 and so on, laying glyphs in rows with a 1 px border and gap. It
  // stops at the first width the page height does not exceed, or at 2048 whatever the height.
  for (;; page_w *= 2) {
    int x = 1, y = 1, row = 0;
    for (Cell& c : cells) {
      if (c.g.width == 0) continue;
      // A glyph wraps when it and its trailing gap would pass the edge. The next row starts one
      // gap below the tallest glyph of this row.
      if (x + c.g.width + 1 > page_w) {
        x = 1;
        y += row + 1;
        row = 0;
      }
      c.g.x = x;
      c.g.y = y;
      x += c.g.width + 1;
      row = std::max(row, c.g.height);
    }
    page_h = y + row + 1;
    if (page_h <= page_w || page_w >= 2048) break;
  }
  // The width is already a power of two. The height is rounded up to one, so 300 becomes 512, and
  // the extra rows stay transparent.
  int h2 = 1;
  while (h2 < page_h) h2 *= 2;
  out.page_w = page_w;
  out.page_h = h2;
  out.rgba.assign(static_cast<size_t>(page_w) * h2 * 4, 0);

  const uint8_t* fill_rgb = def.look == FontLook::Outline ? kCream : def.look == FontLook::Ink ? kInk : kWhite;
  const uint8_t* under_rgb = def.look == FontLook::Ink ? kCream : kDark;
  for (Cell& c : cells) {
    out.glyphs.push_back(c.g);
    if (c.g.width == 0) continue;
    const Coverage& f = c.fill;
    for (int y = 0; y < f.h; ++y)
      for (int x = 0; x < f.w; ++x) {
        float a = f.At(x, y);
        float under = 0.0f;
        if (def.look == FontLook::Shadow) {
          // Reading the pixel up and to the left puts the shadow one pixel down and to the right:
          // at 0.8 strength here and 0.5 for Ink.
          under = 0.8f * f.At(x - 1, y - 1);
        } else if (def.look == FontLook::Ink) {
          under = 0.5f * f.At(x - 1, y - 1);
        } else if (def.look == FontLook::Outline) {
          // Dilate the coverage by a disc of radius `edge`, with a soft rim.
          const int r = def.edge;
          for (int dy = -r - 1; dy <= r + 1; ++dy)
            for (int dx = -r - 1; dx <= r + 1; ++dx) {
              // The weight is full up to distance r - 0.5 and reaches 0 at r + 0.5. With r = 2,
              // distance 2 gives 0.5 and sqrt(5) gives about 0.26.
              float w = std::clamp(r + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f, 1.0f);
              if (w > 0) under = std::max(under, w * f.At(x + dx, y + dy));
            }
        }
        // Fill over underlayer: with a = 0.5 and under = 1, oa = 0.5 + 1 * 0.5 = 1.
        float oa = a + under * (1.0f - a);
        // Pixels with no coverage stay transparent zero, which also keeps the division below away
        // from zero.
        if (oa <= 0.0f) continue;
        uint8_t* px = &out.rgba[(static_cast<size_t>(c.g.y + y) * page_w + c.g.x + x) * 4];
        for (int k = 0; k < 3; ++k) {
          // The colour is the alpha-weighted mix, stored unpremultiplied; in the example above
          // each channel is half fill and half underlayer.
          float v = (fill_rgb[k] * a + under_rgb[k] * under * (1.0f - a)) / oa;
          px[k] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
        }
        px[3] = static_cast<uint8_t>(std::lround(std::clamp(oa * 255.0f, 0.0f, 255.0f)));
      }
  }
  return true;
}

// Writes the XML by hand in the order info, common, pages, chars; lineHeight, base and the page
// size come straight from BakeFont.
std::string FontDescriptor(const BakedFont& font, const std::string& page_file) {
  std::ostringstream o;
  o << "<?xml version=\"1.0\"?>\n<font>\n";
  // spacing 1,1 matches the 1 px gap the packer leaves between glyphs.
  o << "  <info face=\"" << font.face << "\" size=\"" << font.size
    << "\" bold=\"1\" italic=\"0\" charset=\"\" unicode=\"0\" stretchH=\"100\" smooth=\"1\" aa=\"1\""
       " padding=\"0,0,0,0\" spacing=\"1,1\"/>\n";
  o << "  <common lineHeight=\"" << font.line_height << "\" base=\"" << font.base << "\" scaleW=\""
    << font.page_w << "\" scaleH=\"" << font.page_h << "\" pages=\"1\" packed=\"0\"/>\n";
  o << "  <pages>\n    <page id=\"0\" file=\"" << page_file << "\"/>\n  </pages>\n";
  o << "  <chars count=\"" << font.glyphs.size() << "\">\n";
  for (const BakedGlyph& g : font.glyphs)
    o << "    <char id=\"" << g.id << "\" x=\"" << g.x << "\" y=\"" << g.y << "\" width=\"" << g.width
      << "\" height=\"" << g.height << "\" xoffset=\"" << g.xoffset << "\" yoffset=\"" << g.yoffset
      << "\" xadvance=\"" << g.xadvance << "\" page=\"0\" chnl=\"15\"/>\n";
  o << "  </chars>\n</font>\n";
  return o.str();
}

bool WritePngRgba(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba,
                  std::string& error) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot write " + path;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // setjmp returns here a second time, nonzero, if libpng reports an error in any later call. The
  // branch then frees the structs and closes the file, both for failed creation and for encoding
  // errors.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    error = "PNG encoding failed for " + path;
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 6);
  png_write_info(png, info);
  // Each row takes w * 4 bytes from rgba, so rgba must hold at least w * h * 4.
  for (int y = 0; y < h; ++y)
    png_write_row(png, const_cast<png_bytep>(&rgba[static_cast<size_t>(y) * w * 4]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The fclose result is checked because buffered bytes may only fail to reach the disk on close.
  bool ok = std::fclose(f) == 0;
  if (!ok) error = "cannot finish " + path;
  return ok;
}

}  // namespace velmora::datagen
