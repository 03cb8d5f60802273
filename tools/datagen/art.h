// The house style of every picture: palette, soft gradients lit from the
// upper left, outlines in a darkened tone of the fill, soft shadows, painted
// captions, SVG templates and the PNG/JPEG writers.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace velmora::datagen {

struct RGB {
  double r = 0, g = 0, b = 0;
};

RGB Hex(uint32_t rgb);
RGB Mix(RGB a, RGB b, double t);
RGB Darken(RGB c, double f);   // f in 0..1: how much darker
RGB Lighten(RGB c, double f);  // f in 0..1: how much toward white
std::string HexText(RGB c);    // "#rrggbb" for SVG templates

// The palette of ART.md.
namespace pal {
extern const RGB kBlock[7];  // red, green, blue, orange, purple, brown, sky
extern const RGB kParasite, kEvil, kGlow;
extern const RGB kWood, kWoodLight, kWoodDark;
extern const RGB kParchment, kParchmentDark, kInk;
extern const RGB kSand, kCliff, kSea, kSkyTop, kSkyLow;
extern const RGB kSnow, kIce, kPine, kNightTop, kNightLow;
extern const RGB kCream, kTextShadow, kHighlight;
extern const RGB kGold, kSteel, kOrange;
}  // namespace pal

void SetColor(cairo_t* cr, RGB c, double a = 1.0);

// Paths.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void Star(cairo_t* cr, double cx, double cy, double r_out, double r_in, int points, double rot_deg = -90);

// Fills the current path with the house shading of `base` (light upper left,
// shade lower right, in the box x,y,w,h), then strokes the outline in a
// darkened tone. The path is consumed.
void ShadedFill(cairo_t* cr, RGB base, double x, double y, double w, double h,
                double outline = 2.5);
// Radial variant for round things (ball, coin, eye).
void ShadedFillRound(cairo_t* cr, RGB base, double cx, double cy, double r, double outline = 2.5);
// A soft white gloss ellipse in the upper left of a box.
void Gloss(cairo_t* cr, double x, double y, double w, double h, double alpha = 0.35);

// Blurs an ARGB32 image surface in place (three box passes).
void Blur(cairo_surface_t* s, int radius);
// Draws `paint` into a temporary layer, blurs it and paints it with an
// offset and alpha as a soft shadow or glow (tinted with `tint`).
void SoftShadow(cairo_t* cr, int w, int h, const std::function<void(cairo_t*)>& paint, double dx,
                double dy, int radius, double alpha, RGB tint = {0.16, 0.09, 0.04});

// Text in the game's faces, drawn with a baked outline or shadow.
enum class Face { Display, Comic, Sans, Dosis };
struct TextStyle {
  Face face = Face::Display;
  double size = 24;
  RGB fill = {1.0, 0.957, 0.839};  // cream
  RGB outline = {0.227, 0.141, 0.071};
  double outline_width = 3;  // 0: none
  double shadow = 2;         // shadow offset; 0: none
};
// Measures a caption: width and the height of capitals.
void TextExtent(const TextStyle& st, const std::string& s, double* w, double* h);
// Draws a caption centred at (cx, cy) (cy is the middle of the capitals).
void DrawText(cairo_t* cr, const TextStyle& st, const std::string& s, double cx, double cy);
// Shrinks the style's size until the caption fits max_w.
TextStyle FitText(TextStyle st, const std::string& s, double max_w);

// Renders an SVG template from data-src/svg/<name>.svg after replacing every
// "{{KEY}}" with its value, into the box (x, y, w, h) of `cr`.
bool RenderSvgTemplate(cairo_t* cr, const std::string& name,
                       const std::map<std::string, std::string>& vars, double x, double y, double w,
                       double h);
std::string DataSrcDir();

// Deterministic encoders (no time stamps, fixed settings).
bool WritePng(cairo_surface_t* s, const std::string& path);
// Writes an opaque JPEG of the colour channels (alpha is composited over
// `back` first).
bool WriteJpeg(cairo_surface_t* s, const std::string& path, int quality, RGB back = {0, 0, 0});
// Writes the alpha of `s` as a grey JPEG mask: white opaque, black transparent.
bool WriteJpegMask(cairo_surface_t* s, const std::string& path, int quality);

// Creates folders of a file path.
bool MakeParentDirs(const std::string& path);
bool WriteTextFile(const std::string& path, const std::string& text);

// A small deterministic random generator for procedural art.
class Rng {
 public:
  explicit Rng(uint32_t seed) : s_(seed ? seed : 1) {}
  uint32_t Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  double Uniform(double a, double b) { return a + (b - a) * (Next() % 100000) / 100000.0; }
  int Int(int a, int b) { return a + int(Next() % uint32_t(b - a + 1)); }

 private:
  uint32_t s_;
};
uint32_t HashText(const std::string& s);

}  // namespace velmora::datagen
