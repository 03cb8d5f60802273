// The colour-vision check of the seven blocks: each block is drawn with and
// without its mark, seen as a player with normal vision, in greyscale, with
// deuteranopia and with protanopia. In every view each pair of blocks must be
// told apart by the mark alone: the mark's contrast maps of the two blocks
// (how far each mark pixel stands out from the bare body) must differ enough.
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "art.h"
#include "media.h"
#include "paint.h"

namespace velmora::datagen {

CreatureLook BlockLook(int c);  // decl_game.cpp

namespace {

constexpr int kSize = 64;  // the blocks' play size
constexpr int kViews = 4;
const char* kViewNames[kViews] = {"normal", "greyscale", "deuteranopia", "protanopia"};
const char* kColourNames[7] = {"red", "green", "blue", "orange", "purple", "brown", "sky"};
// Smallest mean difference of two marks' contrast maps over their area.
constexpr double kMinPairDifference = 0.12;

struct Px {
  double r, g, b;
};
using Image = std::vector<Px>;

double ToLinear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
double ToSrgb(double v) {
  v = std::clamp(v, 0.0, 1.0);
  return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

// Full-severity dichromacy simulation matrices in linear RGB.
const double kDeutan[9] = {0.367322, 0.860646, -0.227968, 0.280085, 0.672501,
                           0.047413, -0.011820, 0.042940, 0.968881};
const double kProtan[9] = {0.152286, 1.052583, -0.204868, 0.114503, 0.786281,
                           0.099216, -0.003882, -0.048116, 1.051998};

Px Simulate(Px p, int view) {
  if (view == 0) return p;
  double r = ToLinear(p.r), g = ToLinear(p.g), b = ToLinear(p.b);
  if (view == 1) {
    double y = ToSrgb(0.2126 * r + 0.7152 * g + 0.0722 * b);
    return {y, y, y};
  }
  const double* m = view == 2 ? kDeutan : kProtan;
  return {ToSrgb(m[0] * r + m[1] * g + m[2] * b), ToSrgb(m[3] * r + m[4] * g + m[5] * b),
          ToSrgb(m[6] * r + m[7] * g + m[8] * b)};
}

// A block's neutral frame over mid grey (the body is opaque where it matters).
Image Render(int colour, bool with_mark) {
  CreatureLook look = BlockLook(colour);
  if (!with_mark) look.mark = -1;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSize, kSize);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
  cairo_paint(cr);
  DrawCreature(cr, look, 0, 0, 0, kSize, kSize);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  Image img(kSize * kSize);
  const unsigned char* d = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      uint32_t v = *reinterpret_cast<const uint32_t*>(d + y * stride + x * 4);
      img[y * kSize + x] = {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
    }
  cairo_surface_destroy(s);
  return img;
}

double Dist(Px a, Px b) {
  double dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return std::sqrt((dr * dr + dg * dg + db * db) / 3);
}

}  // namespace

int ColourCheck(const std::string& out_png) {
  std::array<Image, 7> with, without;
  for (int c = 0; c < 7; ++c) {
    with[c] = Render(c, true);
    without[c] = Render(c, false);
  }
  // contrast[view][colour][pixel]: how far the mark stands out from the body.
  std::vector<std::array<std::vector<double>, 7>> contrast(kViews);
  std::array<std::vector<bool>, 7> area;
  for (int c = 0; c < 7; ++c) {
    area[c].assign(kSize * kSize, false);
    for (int i = 0; i < kSize * kSize; ++i) area[c][i] = Dist(with[c][i], without[c][i]) > 0.04;
    for (int v = 0; v < kViews; ++v) {
      contrast[v][c].resize(kSize * kSize);
      for (int i = 0; i < kSize * kSize; ++i)
        contrast[v][c][i] = Dist(Simulate(with[c][i], v), Simulate(without[c][i], v));
    }
  }
  bool ok = true;
  double worst = 1e9;
  std::string worst_text;
  for (int v = 0; v < kViews; ++v)
    for (int a = 0; a < 7; ++a)
      for (int b = a + 1; b < 7; ++b) {
        double sum = 0;
        int n = 0;
        for (int i = 0; i < kSize * kSize; ++i) {
          if (!area[a][i] && !area[b][i]) continue;
          sum += std::abs(contrast[v][a][i] - contrast[v][b][i]);
          ++n;
        }
        double diff = n ? sum / n : 0;
        if (diff < worst) {
          worst = diff;
          worst_text = std::string(kViewNames[v]) + " " + kColourNames[a] + "/" + kColourNames[b];
        }
        if (diff < kMinPairDifference) {
          ok = false;
          std::printf("colour check: %s: %s and %s marks differ by only %.3f (need %.2f)\n", kViewNames[v],
                      kColourNames[a], kColourNames[b], diff, kMinPairDifference);
        }
      }
  std::printf("colour check: 21 pairs x %d views, smallest mark difference %.3f (%s), threshold %.2f: %s\n",
              kViews, worst, worst_text.c_str(), kMinPairDifference, ok ? "pass" : "FAIL");

  if (!out_png.empty()) {
    // A sheet: one row per view, the seven blocks at twice play size.
    const int cell = kSize * 2, pad = 8;
    int W = 7 * (cell + pad) + pad, H = kViews * (cell + pad) + pad;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
    unsigned char* d = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) *reinterpret_cast<uint32_t*>(d + y * stride + x * 4) = 0x808080;
    for (int v = 0; v < kViews; ++v)
      for (int c = 0; c < 7; ++c)
        for (int y = 0; y < cell; ++y)
          for (int x = 0; x < cell; ++x) {
            Px p = Simulate(with[c][(y / 2) * kSize + x / 2], v);
            int X = pad + c * (cell + pad) + x, Y = pad + v * (cell + pad) + y;
            auto q = [](double t) { return uint32_t(std::lround(std::clamp(t, 0.0, 1.0) * 255)); };
            *reinterpret_cast<uint32_t*>(d + Y * stride + X * 4) = (q(p.r) << 16) | (q(p.g) << 8) | q(p.b);
          }
    cairo_surface_mark_dirty(s);
    bool wrote = cairo_surface_write_to_png(s, out_png.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    if (!wrote) {
      std::fprintf(stderr, "colour check: cannot write %s\n", out_png.c_str());
      return 1;
    }
  }
  return ok ? 0 : 1;
}

}  // namespace velmora::datagen
