/*
 * Shared cairo drawing helpers for the data generator. Colour math turns 0xRRGGBB values into 0..1
 * RGB and mixes, darkens or lightens them, and the pal constants are built from it. RoundRect,
 * Ellipse and Star only add subpaths; ShadedFill and ShadedFillRound then paint the pending path
 * with gradients, so a shape is built first and filled second. SoftShadow renders a callback into
 * a scratch surface, blurs it with box passes and uses it as a mask, while text goes through
 * per-thread FreeType faces for measuring, fitting and outlined drawing. SVG templates with
 * {{key}} placeholders are rendered with librsvg, and the writers create parent directories before
 * saving PNG, JPEG colour or JPEG alpha files.
 */
#include "art.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <jpeglib.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace velmora::datagen {

// Each byte becomes a 0..1 channel; for example, 0xFF8000 gives (1, 128/255 ≈ 0.502, 0).
RGB Hex(uint32_t rgb) {
  return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0};
}
RGB Mix(RGB a, RGB b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
// Worked example: white with f = 0.2 first scales to 0.8 per channel, then moves 5% toward the
// brown, giving about (0.772, 0.766, 0.763).
RGB Darken(RGB c, double f) {
  // Darker and a little warmer, never toward pure black.
  RGB d = {c.r * (1 - f), c.g * (1 - f), c.b * (1 - f)};
  return Mix(d, RGB{0.23, 0.12, 0.05}, f * 0.25);
}
// The target is a warm off-white, so f = 1 gives (1, 1, 0.96) rather than pure white.
RGB Lighten(RGB c, double f) { return Mix(c, RGB{1, 1, 0.96}, f); }
std::string HexText(RGB c) {
  char buf[16];
  // Channels are clamped before rounding, so out-of-range values still give two hex digits; 0.5
  // becomes 128, which is written as "80".
  auto ch = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", ch(c.r), ch(c.g), ch(c.b));
  return buf;
}

namespace pal {
// Colour 4 is the game's ORANGE block: a clear amber orange, far from the
// red's crimson and the brown's dark umber.
const RGB kBlock[7] = {Hex(0xD8322E), Hex(0x3DB83A), Hex(0x2F62D8), Hex(0xF59A1C),
                       Hex(0xA23DC4), Hex(0x96500F), Hex(0x28D6E0)};
// Each constant is converted by Hex when the program starts.
const RGB kParasite = Hex(0x5A5A3C), kEvil = Hex(0x6B2D7A), kGlow = Hex(0xFF4A3A);
const RGB kWood = Hex(0x8A5A2B), kWoodLight = Hex(0xB57B3E), kWoodDark = Hex(0x5E3B1A);
const RGB kParchment = Hex(0xF3E2B8), kParchmentDark = Hex(0xE2C98F), kInk = Hex(0x4A3520);
const RGB kSand = Hex(0xEED49A), kCliff = Hex(0xC98A4B), kSea = Hex(0x2DB5B0),
          kSkyTop = Hex(0x8FD3F4), kSkyLow = Hex(0xFDE9B0);
const RGB kSnow = Hex(0xF4F8FC), kIce = Hex(0xA9D8F0), kPine = Hex(0x2E6B4F),
          kNightTop = Hex(0x1B2A5A), kNightLow = Hex(0x3E5FA8);
const RGB kCream = Hex(0xFFF4D6), kTextShadow = Hex(0x3A2412), kHighlight = Hex(0xFFD34D);
const RGB kGold = Hex(0xF5B92E), kSteel = Hex(0x9AA7B4), kOrange = Hex(0xF08A24);
}  // namespace pal

void SetColor(cairo_t* cr, RGB c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius is capped at half of the shorter side, so the corner arcs never overlap. For
  // example, w = 10, h = 40 and r = 8 gives r = 5, which makes round pill ends.
  r = std::min({r, w / 2, h / 2});
  // A new subpath keeps the shape from joining the previous current point. The arcs run clockwise
  // from the top-right corner, and the path is only built, never filled.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // A zero or negative radius adds nothing. A scale by zero would also leave a matrix that cannot
  // be inverted.
  if (rx <= 0 || ry <= 0) return;
  // The unit circle is drawn under a scaled matrix. The path is stored in device space, so
  // cairo_restore brings back the matrix but keeps the ellipse, and a later stroke uses the normal
  // line width.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

void Star(cairo_t* cr, double cx, double cy, double ro, double ri, int points, double rot) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // There are 2·points vertices, each 180/points degrees apart, alternating outer radius ro and
    // inner radius ri; rot is in degrees. For points = 5 the vertices are 36° apart.
    double a = (rot + i * 180.0 / points) * M_PI / 180;
    double r = (i % 2) ? ri : ro;
    if (i == 0)
      cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    else
      cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
  }
  cairo_close_path(cr);
}

void ShadedFill(cairo_t* cr, RGB base, double x, double y, double w, double h, double outline) {
  // The gradient runs diagonally from (x, y) to (x + 0.45w, y + h): the highlight at the top-left,
  // base at 45% and the darker tone at the end.
  cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x + w * 0.45, y + h);
  RGB hi = Lighten(base, 0.32), lo = Darken(base, 0.22);
  cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(p, 0.45, base.r, base.g, base.b);
  cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, p);
  // fill_preserve keeps the path for the outline stroke. cairo_set_source holds its own reference,
  // so the pattern can be destroyed right after.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  if (outline > 0) {
    SetColor(cr, Darken(base, 0.5));
    cairo_set_line_width(cr, outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  } else {
    // Clearing the path keeps the next shape from inheriting this one.
    cairo_new_path(cr);
  }
}

void ShadedFillRound(cairo_t* cr, RGB base, double cx, double cy, double r, double outline) {
  // The inner circle sits up and to the left of the centre as the highlight. The outer radius of
  // 1.05r puts the darkest stop just outside the edge.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.1, cx, cy, r * 1.05);
  RGB hi = Lighten(base, 0.4), lo = Darken(base, 0.25);
  cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(p, 0.5, base.r, base.g, base.b);
  cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  if (outline > 0) {
    SetColor(cr, Darken(base, 0.5));
    cairo_set_line_width(cr, outline);
    cairo_stroke(cr);
  } else {
    cairo_new_path(cr);
  }
}

// Fills an ellipse centred at 36% of the width and 24% of the height, with white fading from alpha
// at y to zero at 45% of the height. Any path already pending in cr is filled with it, so call
// this with no open path. save/restore puts the previous source back.
void Gloss(cairo_t* cr, double x, double y, double w, double h, double alpha) {
  cairo_save(cr);
  double cx = x + w * 0.36, cy = y + h * 0.24;
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h * 0.45);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
  Ellipse(cr, cx, cy, w * 0.3, h * 0.16);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- blur

static void BoxPass(std::vector<uint32_t>& src, std::vector<uint32_t>& dst, int w, int h, int stride,
                    int r, bool horiz) {
  // Sliding-window box filter along each row (horiz) or each column, summing the four bytes of
  // every pixel separately. Samples outside the line count as zero, so edges fade toward
  // transparent. The at clamp never changes an index, because every call is guarded.
  int n = horiz ? w : h, lines = horiz ? h : w;
  std::vector<int> acc(4);
  for (int l = 0; l < lines; ++l) {
    auto at = [&](int i) -> uint32_t& {
      i = std::clamp(i, 0, n - 1);
      return horiz ? src[size_t(l) * stride + i] : src[size_t(i) * stride + l];
    };
    int s[4] = {0, 0, 0, 0};
    for (int i = -r; i <= r; ++i) {
      // The initial window is [-r, r] around index 0.
      uint32_t v = (i < 0 || i >= n) ? 0 : at(i);
      for (int c = 0; c < 4; ++c) s[c] += (v >> (8 * c)) & 255;
    }
    int div = 2 * r + 1;
    for (int i = 0; i < n; ++i) {
      uint32_t out = 0;
      for (int c = 0; c < 4; ++c) out |= uint32_t(s[c] / div) << (8 * c);
      (horiz ? dst[size_t(l) * stride + i] : dst[size_t(i) * stride + l]) = out;
      // Sliding the window adds index i+r+1 and drops i-r. With r = 1 and one channel of 30, 60,
      // 90, the sums are 90, 180 and 150, so the output is 30, 60, 50; the integer division
      // truncates.
      int a = i - r, b = i + r + 1;
      uint32_t va = (a < 0 || a >= n) ? 0 : at(a);
      uint32_t vb = (b < 0 || b >= n) ? 0 : at(b);
      for (int c = 0; c < 4; ++c) s[c] += int((vb >> (8 * c)) & 255) - int((va >> (8 * c)) & 255);
    }
  }
}

// Three horizontal plus vertical box passes approximate a Gaussian blur. The work ping-pongs
// between a and b: each horizontal pass writes b and each vertical pass writes back to a, so the
// result ends in a.
void Blur(cairo_surface_t* s, int radius) {
  if (radius <= 0) return;
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  // The stride is turned from bytes to pixels, which assumes 4-byte pixels (ARGB32 or RGB24). Row
  // padding is copied back unchanged.
  int stride = cairo_image_surface_get_stride(s) / 4;
  auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
  std::vector<uint32_t> a(data, data + size_t(stride) * h), b(a.size());
  // Each pass uses half the radius, with a minimum of 1; radius 8 gives a 9-pixel window per pass.
  int r = std::max(1, radius / 2);
  for (int k = 0; k < 3; ++k) {
    BoxPass(a, b, w, h, stride, r, true);
    BoxPass(b, a, w, h, stride, r, false);
  }
  // cairo requires the flush before reading the pixels directly and mark_dirty after writing them.
  std::copy(a.begin(), a.end(), data);
  cairo_surface_mark_dirty(s);
}

void SoftShadow(cairo_t* cr, int w, int h, const std::function<void(cairo_t*)>& paint, double dx,
                double dy, int radius, double alpha, RGB tint) {
  // The callback draws into a fresh, fully transparent w×h surface. Only the alpha of what it
  // paints matters, because the blurred surface is used as a mask, tinted with tint at alpha and
  // shifted by dx, dy.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* c = cairo_create(s);
  paint(c);
  cairo_destroy(c);
  Blur(s, radius);
  cairo_save(cr);
  SetColor(cr, tint, alpha);
  cairo_mask_surface(cr, s, dx, dy);
  cairo_restore(cr);
  cairo_surface_destroy(s);
}

// ---------------------------------------------------------------- text

namespace {
// A per-thread cache: one FreeType library, plus one cairo face per Face value, indexed by
// int(Face).
struct FontSet {
  FT_Library lib = nullptr;
  cairo_font_face_t* faces[4] = {nullptr, nullptr, nullptr, nullptr};
};

// Face::Sans falls through to the DejaVu path, which is also the fallback when another font fails
// to load.
const char* FontFile(Face f) {
  switch (f) {
    case Face::Display: return "/usr/share/fonts/opentype/cherrybomb/CherryBomb-Regular.otf";
    case Face::Comic: return "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf";
    case Face::Dosis: return "/usr/share/fonts/opentype/dosis/Dosis-ExtraBold.otf";
    case Face::Sans: break;
  }
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

cairo_font_face_t* GetFace(Face f) {
  // One FreeType library and face per thread: FreeType faces are not shared
  // between threads.
  thread_local FontSet set;
  int i = int(f);
  // Faces load lazily. If the requested font fails, the DejaVu file is tried instead. If both
  // fail, the slot stays null, this function returns null and the next call tries again.
  if (!set.faces[i]) {
    if (!set.lib) FT_Init_FreeType(&set.lib);
    FT_Face face = nullptr;
    if (FT_New_Face(set.lib, FontFile(f), 0, &face) != 0) {
      FT_New_Face(set.lib, FontFile(Face::Sans), 0, &face);
    }
    set.faces[i] = face ? cairo_ft_font_face_create_for_ft_face(face, 0) : nullptr;
  }
  return set.faces[i];
}

// Hinting is off and metrics are unhinted, so advances are not snapped to whole pixels. Widths
// measured on TextExtent's scratch surface then match the drawn text and change smoothly with
// size, which FitText relies on. With a null face, the context keeps its current face.
void SelectFace(cairo_t* cr, const TextStyle& st) {
  cairo_font_face_t* ff = GetFace(st.face);
  if (ff) cairo_set_font_face(cr, ff);
  cairo_set_font_size(cr, st.size);
  cairo_font_options_t* o = cairo_font_options_create();
  cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
  cairo_set_font_options(cr, o);
  cairo_font_options_destroy(o);
}
}  // namespace

void TextExtent(const TextStyle& st, const std::string& s, double* w, double* h) {
  // A throwaway 1×1 surface gives a context for measuring without needing a real target.
  cairo_surface_t* sf = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(sf);
  SelectFace(cr, st);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  cairo_text_extents_t cap;
  cairo_text_extents(cr, "H", &cap);
  // The outline is stroked at twice outline_width around the glyphs, so it adds half of that on
  // each side, which is outline_width in total.
  if (w) *w = e.x_advance + st.outline_width;
  // The height is the cap height of "H", not of s, so every string in the same style reports the
  // same height. A null pointer skips that output.
  if (h) *h = cap.height;
  cairo_destroy(cr);
  cairo_surface_destroy(sf);
}

TextStyle FitText(TextStyle st, const std::string& s, double max_w) {
  double w = 0;
  for (int i = 0; i < 40; ++i) {
    TextExtent(st, s, &w, nullptr);
    // Each try shrinks the size by 6%, for at most 40 tries or until the size drops below 6. For
    // example, size 40 measuring 500 against a limit of 400 needs 4 steps (0.94^4 ≈ 0.78), which
    // gives about 31.2. If the limit is reached, the result can still be too wide.
    if (w <= max_w || st.size < 6) break;
    st.size *= 0.94;
  }
  return st;
}

void DrawText(cairo_t* cr, const TextStyle& st, const std::string& s, double cx, double cy) {
  cairo_save(cr);
  SelectFace(cr, st);
  cairo_text_extents_t e, cap;
  cairo_text_extents(cr, s.c_str(), &e);
  cairo_text_extents(cr, "H", &cap);
  // The text is centred on cx by its advance and placed vertically so cy falls halfway up the
  // capital letters.
  double x = cx - e.x_advance / 2 - e.x_bearing * 0, y = cy + cap.height / 2;
  // Clearing first keeps any earlier path from being copied into the glyph path. The copy is then
  // appended again for the shadow, the outline and the fill, in back-to-front order.
  cairo_new_path(cr);
  cairo_move_to(cr, x, y);
  cairo_text_path(cr, s.c_str());
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_new_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The shadow is offset by (0.7·shadow, shadow) and drawn in the outline colour at 55% alpha,
  // both stroked and filled, so it matches the outlined letter's silhouette.
  if (st.shadow > 0) {
    cairo_save(cr);
    cairo_translate(cr, st.shadow * 0.7, st.shadow);
    cairo_append_path(cr, path);
    SetColor(cr, st.outline, 0.55);
    if (st.outline_width > 0) {
      cairo_set_line_width(cr, st.outline_width * 2);
      cairo_stroke_preserve(cr);
    }
    cairo_fill(cr);
    cairo_restore(cr);
  }
  // The stroke is twice the width because its inner half is covered by the fill drawn next.
  if (st.outline_width > 0) {
    cairo_append_path(cr, path);
    SetColor(cr, st.outline);
    cairo_set_line_width(cr, st.outline_width * 2);
    cairo_stroke(cr);
  }
  cairo_append_path(cr, path);
  // A soft vertical sheen on the letters.
  double top = y - cap.height, bot = y;
  cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bot);
  RGB hi = Lighten(st.fill, 0.3), lo = Darken(st.fill, 0.12);
  cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
  cairo_pattern_add_color_stop_rgb(p, 0.5, st.fill.r, st.fill.g, st.fill.b);
  cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_path_destroy(path);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- svg

std::string DataSrcDir() {
#ifdef VELMORA_DATA_SRC
  // The environment variable overrides the compiled-in path only in builds that define
  // VELMORA_DATA_SRC; other builds always use the relative "data-src".
  if (const char* e = std::getenv("VELMORA_DATA_SRC")) return e;
  return VELMORA_DATA_SRC;
#else
  return "data-src";
#endif
}

// A file that is missing or cannot be read gives an empty string, the same result as an empty
// file.
static std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

bool RenderSvgTemplate(cairo_t* cr, const std::string& name,
                       const std::map<std::string, std::string>& vars, double x, double y, double w,
                       double h) {
  std::string text = ReadFile(DataSrcDir() + "/svg/" + name + ".svg");
  if (text.empty()) {
    std::fprintf(stderr, "datagen: missing SVG template %s\n", name.c_str());
    return false;
  }
  // Every "{{key}}" is replaced, in the map's sorted key order. A value containing a later key's
  // placeholder is substituted too, when that later key is processed.
  for (const auto& [k, v] : vars) {
    std::string key = "{{" + k + "}}";
    // Each search resumes after the inserted value, so a value that contains its own placeholder
    // is not rescanned forever.
    for (size_t p = text.find(key); p != std::string::npos; p = text.find(key, p + v.size()))
      text.replace(p, key.size(), v);
  }
  GError* err = nullptr;
  RsvgHandle* hd =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()), text.size(), &err);
  if (!hd) {
    std::fprintf(stderr, "datagen: SVG %s: %s\n", name.c_str(), err ? err->message : "?");
    if (err) g_error_free(err);
    return false;
  }
  // The SVG document is rendered into this rectangle of cr's user space. On both error paths the
  // GError is freed, and the handle is released whether or not rendering succeeded.
  RsvgRectangle vp = {x, y, w, h};
  bool ok = rsvg_handle_render_document(hd, cr, &vp, &err);
  if (!ok) {
    std::fprintf(stderr, "datagen: SVG %s: %s\n", name.c_str(), err ? err->message : "?");
    if (err) g_error_free(err);
  }
  g_object_unref(hd);
  return ok;
}

// ---------------------------------------------------------------- files

bool MakeParentDirs(const std::string& path) {
  // A bare file name has no parent and returns true; directories that already exist are not an
  // error.
  std::error_code ec;
  auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  return !ec;
}

bool WriteTextFile(const std::string& path, const std::string& text) {
  // The directory result is ignored; a missing directory shows up as fopen failing.
  MakeParentDirs(path);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // Returns true only when every byte was written and the close succeeded; buffered write errors
  // can first appear at fclose.
  return std::fclose(f) == 0 && ok;
}

bool WritePng(cairo_surface_t* s, const std::string& path) {
  MakeParentDirs(path);
  // The flush makes pending drawing reach the pixels before they are encoded.
  cairo_surface_flush(s);
  return cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// px holds tightly packed rows of w·comps bytes; comps 3 is RGB and any other value is grayscale.
// jpeg_std_error's default handler exits the process on a fatal libjpeg error. optimize_coding
// computes Huffman tables for this image.
static bool WriteJpegRaw(const std::string& path, int w, int h, int comps,
                         const std::vector<uint8_t>& px, int quality) {
  MakeParentDirs(path);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = w;
  c.image_height = h;
  c.input_components = comps;
  c.in_color_space = comps == 3 ? JCS_RGB : JCS_GRAYSCALE;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  c.optimize_coding = TRUE;
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    // Row offset is next_scanline · w · comps, one row per write call.
    JSAMPROW row = const_cast<uint8_t*>(&px[size_t(c.next_scanline) * w * comps]);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  return std::fclose(f) == 0;
}

bool WriteJpeg(cairo_surface_t* s, const std::string& path, int quality, RGB back) {
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  const uint8_t* d = cairo_image_surface_get_data(s);
  std::vector<uint8_t> px(size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Reads the native 32-bit ARGB32 pixel: alpha in the top byte, then premultiplied red, green
      // and blue.
      uint32_t v = *reinterpret_cast<const uint32_t*>(d + size_t(y) * stride + x * 4);
      double a = ((v >> 24) & 255) / 255.0;
      // Premultiplied colour over the background.
      double rgb[3] = {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
      double bk[3] = {back.r, back.g, back.b};
      for (int c = 0; c < 3; ++c) {
        double o = a > 0 ? rgb[c] / a : 0;  // unpremultiplied: keeps edge colours clean under a mask
        o = std::clamp(o, 0.0, 1.0);
        // Pixels with alpha at or below 0.02 take the background colour. An alpha byte of 5
        // (≈0.0196) gets the background, while 6 (≈0.0235) keeps its colour. Example:
        // premultiplied red 64 at alpha 128 gives 64/128 = 0.5, which is written as 128.
        double val = a > 0.02 ? o : bk[c];
        px[(size_t(y) * w + x) * 3 + c] = uint8_t(std::lround(val * 255));
      }
    }
  return WriteJpegRaw(path, w, h, 3, px, quality);
}

bool WriteJpegMask(cairo_surface_t* s, const std::string& path, int quality) {
  cairo_surface_flush(s);
  int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  int stride = cairo_image_surface_get_stride(s);
  const uint8_t* d = cairo_image_surface_get_data(s);
  // Stores only the alpha byte of each pixel as a one-channel grayscale JPEG with the same size as
  // WriteJpeg's output.
  std::vector<uint8_t> px(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px[size_t(y) * w + x] = uint8_t(*reinterpret_cast<const uint32_t*>(d + size_t(y) * stride + x * 4) >> 24);
  return WriteJpegRaw(path, w, h, 1, px, quality);
}

// 32-bit FNV-1a: XOR each byte in, then multiply by the FNV prime, wrapping modulo 2^32. An empty
// string returns the offset basis 2166136261.
uint32_t HashText(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace velmora::datagen
