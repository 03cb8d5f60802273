// The pictures the levels use by path: stage decorations (desert and snow
// variants), breakable rocks with their damage strips, the shelf rail, and
// the level-select icons drawn from each level's own files. Also declares the
// level archives themselves.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "decl_util.h"
#include "levels/campaign.h"
#include "paint.h"

namespace velmora::datagen {

namespace {

// Folder prefixes that DecoPath joins to a picture name; the snow folder name also matters to
// PaintIcon, which picks the snow variant by finding "/snow/" in an image's path.
const char* kDesertDir = "data/img/levels/desert/";
const char* kSnowDir = "data/img/levels/snow/";

// Only builds a closed triangle path; the caller fills or strokes it, usually with ShadedFill over
// the triangle's bounding box.
void Tri(cairo_t* cr, double x1, double y1, double x2, double y2, double x3, double y3) {
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  cairo_line_to(cr, x3, y3);
  cairo_close_path(cr);
}

// A small snow cap on top of a prop (snow variants).
void SnowCap(cairo_t* cr, double cx, double y, double w) {
  // The cap is a mound whose base sits at y+6, with a top bulge up to about y-4 and a wavy lower
  // edge; the shaded box of height 14 from y-4 covers that span.
  cairo_move_to(cr, cx - w / 2, y + 6);
  cairo_curve_to(cr, cx - w / 2, y - 4, cx + w / 2, y - 4, cx + w / 2, y + 6);
  cairo_curve_to(cr, cx + w / 4, y + 10, cx - w / 4, y + 2, cx - w / 2, y + 6);
  ShadedFill(cr, pal::kSnow, cx - w / 2, y - 4, w, 14, 1.5);
}

void PaintPalm(cairo_t* cr, int w, int h, bool snow) {
  // Trunk: a curved band of segments.
  for (int i = 0; i < 9; ++i) {
    // t runs from 0 to 8/9, so the segments climb from h-10 towards h-10-(8/9)(h-60) and sway
    // sideways by up to 14 px along a sine; on the 200 px palm the top segment sits near y 75.6.
    // Alternate segments mix half towards the light wood for a banded look.
    double t = i / 9.0, x = w * 0.5 + std::sin(t * 2.2) * 14, y = h - 10 - t * (h - 60);
    RoundRect(cr, x - 9, y - 18, 18, 20, 6);
    ShadedFill(cr, Mix(pal::kWood, pal::kWoodLight, (i % 2) * 0.5), x - 9, y - 18, 18, 20, 1.5);
  }
  // The crown sits at the x the trunk's sine reaches at t=1, nudged 4 px left, at a fixed height
  // of 52 whatever h is.
  double tx = w * 0.5 + std::sin(2.2) * 14 - 4, ty = 52;
  RGB leaf = snow ? Hex(0x3E7F5E) : Hex(0x4FA23A);
  for (int k = 0; k < 6; ++k) {
    // Six fronds start at -0.95π and step by 0.38π, ending at 0.95π, so they fan almost all the
    // way round the crown.
    double a = -M_PI * 0.95 + k * M_PI * 0.38;
    cairo_save(cr);
    cairo_translate(cr, tx, ty);
    cairo_rotate(cr, a);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, 20, -16, 42, -10, 56, 8);
    cairo_curve_to(cr, 40, 2, 20, 4, 0, 0);
    ShadedFill(cr, leaf, 0, -16, 56, 24, 1.5);
    cairo_restore(cr);
  }
  // The nut is drawn after the fronds so it covers their shared root.
  Ellipse(cr, tx, ty + 4, 7, 7);
  ShadedFillRound(cr, Hex(0x7A4A1E), tx, ty + 4, 7, 1.2);
  if (snow) SnowCap(cr, tx, ty - 14, 40);
}

void PaintCactus(cairo_t* cr, int w, int h, bool snow) {
  RGB g = snow ? Hex(0x5E8F78) : Hex(0x5BAA4A);
  // The body is a tall rounded bar and each arm is two pieces, an upright and a horizontal bar
  // that joins it to the body.
  RoundRect(cr, w * 0.36, 8, w * 0.28, h - 12, w * 0.14);
  ShadedFill(cr, g, w * 0.36, 8, w * 0.28, h - 12, 2);
  RoundRect(cr, 6, h * 0.35, w * 0.22, h * 0.3, w * 0.1);
  ShadedFill(cr, g, 6, h * 0.35, w * 0.22, h * 0.3, 2);
  RoundRect(cr, 6, h * 0.56, w * 0.4, 12, 6);
  ShadedFill(cr, g, 6, h * 0.56, w * 0.4, 12, 2);
  RoundRect(cr, w * 0.74, h * 0.22, w * 0.2, h * 0.3, w * 0.1);
  ShadedFill(cr, g, w * 0.74, h * 0.22, w * 0.2, h * 0.3, 2);
  RoundRect(cr, w * 0.56, h * 0.46, w * 0.38, 12, 6);
  ShadedFill(cr, g, w * 0.56, h * 0.46, w * 0.38, 12, 2);
  // Snow variants get a cap and desert ones a pink flower at the top, never both.
  if (snow) SnowCap(cr, w * 0.5, 6, w * 0.3);
  else {
    Star(cr, w * 0.5, 10, 7, 3, 5);
    ShadedFill(cr, Hex(0xF07AA0), w * 0.5 - 7, 3, 14, 14, 1);
  }
}

void PaintCrate(cairo_t* cr, int w, int h, bool snow) {
  DrawWoodRect(cr, 3, 3, w - 6, h - 6, 6, pal::kWoodLight);
  cairo_set_line_width(cr, 4);
  SetColor(cr, Darken(pal::kWood, 0.2));
  cairo_move_to(cr, 10, 10);
  cairo_line_to(cr, w - 10, h - 10);
  cairo_stroke(cr);
  if (snow) SnowCap(cr, w / 2.0, 0, w - 8);
}

void PaintCrystal(cairo_t* cr, int w, int h, bool snow, bool evil) {
  // evil takes precedence over snow, so an evil crystal has the same red in both tilesets.
  RGB c = evil ? Hex(0xC43A5A) : snow ? pal::kIce : Hex(0xE8A64A);
  Tri(cr, w * 0.5, 4, w * 0.78, h - 6, w * 0.22, h - 6);
  ShadedFill(cr, c, w * 0.22, 4, w * 0.56, h - 10, 2);
  Tri(cr, w * 0.2, h * 0.4, w * 0.38, h - 6, 4, h - 6);
  ShadedFill(cr, Darken(c, 0.1), 4, h * 0.4, w * 0.34, h * 0.6, 2);
  Tri(cr, w * 0.82, h * 0.5, w - 4, h - 6, w * 0.62, h - 6);
  ShadedFill(cr, Lighten(c, 0.15), w * 0.62, h * 0.5, w * 0.36, h * 0.5, 2);
  // A highlight laid over the main shard after all three shards are filled.
  Gloss(cr, w * 0.35, 10, w * 0.2, h * 0.5, 0.5);
}

void PaintSkull(cairo_t* cr, int w, int h, bool snow) {
  // A bleached horned skull half in the sand or snow.
  Ellipse(cr, w * 0.5, h * 0.5, w * 0.3, h * 0.34);
  ShadedFillRound(cr, Hex(0xEDE3CC), w * 0.5, h * 0.5, w * 0.3, 1.8);
  // Eye sockets at 38% and 62% of the width, filled flat with no shading.
  for (double sx : {0.38, 0.62}) {
    Ellipse(cr, w * sx, h * 0.48, 4.5, 5.5);
    SetColor(cr, Hex(0x4A3520));
    cairo_fill(cr);
  }
  // The two horns are mirror images about the centre line; each curve pair makes a closed
  // crescent.
  cairo_move_to(cr, w * 0.24, h * 0.36);
  cairo_curve_to(cr, w * 0.05, h * 0.3, w * 0.02, h * 0.1, w * 0.12, 2);
  cairo_curve_to(cr, w * 0.14, h * 0.18, w * 0.22, h * 0.24, w * 0.3, h * 0.28);
  ShadedFill(cr, Hex(0xD8CBA8), 2, 2, w * 0.3, h * 0.36, 1.5);
  cairo_move_to(cr, w * 0.76, h * 0.36);
  cairo_curve_to(cr, w * 0.95, h * 0.3, w * 0.98, h * 0.1, w * 0.88, 2);
  cairo_curve_to(cr, w * 0.86, h * 0.18, w * 0.78, h * 0.24, w * 0.7, h * 0.28);
  ShadedFill(cr, Hex(0xD8CBA8), w * 0.68, 2, w * 0.3, h * 0.36, 1.5);
  // The mound is drawn last so it hides the lower edge of the skull.
  Ellipse(cr, w * 0.5, h - 6, w * 0.46, 8);
  ShadedFillRound(cr, snow ? pal::kSnow : pal::kSand, w * 0.5, h - 6, w * 0.46, 0);
}

void PaintPine(cairo_t* cr, int w, int h, bool evil) {
  RoundRect(cr, w * 0.44, h - 40, w * 0.12, 38, 3);
  ShadedFill(cr, pal::kWoodDark, w * 0.44, h - 40, w * 0.12, 38, 1.5);
  RGB g = evil ? Hex(0x2E3F4F) : pal::kPine;
  for (int k = 0; k < 4; ++k) {
    // Each of the four tiers starts lower and is wider than the last: top steps by (h-50)/4.5,
    // each tier is (h-50)/2.4 tall, and half-width grows from 22% to 49% of w. For h 200 that is
    // tops at 6, 39.3, 72.7, 106 and a height of 62.5.
    double top = 6 + k * (h - 50) / 4.5, bot = top + (h - 50) / 2.4, half = w * (0.22 + k * 0.09);
    Tri(cr, w * 0.5, top, w * 0.5 + half, bot, w * 0.5 - half, bot);
    ShadedFill(cr, g, w * 0.5 - half, top, 2 * half, bot - top, 2);
    // Snow along the branch tips.
    cairo_move_to(cr, w * 0.5 - half, bot);
    // A lens of snow along each tier's lower edge, bulging up to about 6 px above it; drawn every
    // time whatever the tileset.
    cairo_curve_to(cr, w * 0.5 - half * 0.4, bot - 8, w * 0.5 + half * 0.4, bot - 8, w * 0.5 + half, bot);
    cairo_curve_to(cr, w * 0.5 + half * 0.3, bot - 3, w * 0.5 - half * 0.3, bot - 3, w * 0.5 - half, bot);
    SetColor(cr, pal::kSnow, 0.95);
    cairo_fill(cr);
  }
}

void PaintSnowman(cairo_t* cr, int w, int h, bool evil) {
  double r1 = w * 0.36, r2 = w * 0.26, r3 = w * 0.19;
  // Each ball sits on the one below, overlapping by 14 px for the middle and 10 px for the head.
  // For w 80 and h 110: radii 28.8, 20.8, 15.2, centres at 79.2, 43.6, 18.2.
  double y1 = h - r1 - 2, y2 = y1 - r1 - r2 + 14, y3 = y2 - r2 - r3 + 10;
  // Bottom to top, so each upper ball is painted over the one beneath.
  for (auto [r, y] : {std::pair{r1, y1}, {r2, y2}, {r3, y3}}) {
    Ellipse(cr, w / 2.0, y, r, r);
    ShadedFillRound(cr, pal::kSnow, w / 2.0, y, r, 2);
  }
  // Eyes at ±35% of the head radius; evil snowmen get red ones.
  for (double sx : {-0.35, 0.35}) {
    Ellipse(cr, w / 2.0 + sx * r3, y3 - 3, 2.6, 2.6);
    SetColor(cr, evil ? Hex(0xFF4A3A) : Hex(0x2A2A3A));
    cairo_fill(cr);
  }
  // A carrot nose pointing right, reaching 90% of the head radius from its centre.
  Tri(cr, w / 2.0, y3 + 1, w / 2.0 + r3 * 0.9, y3 + 4, w / 2.0, y3 + 6);
  ShadedFill(cr, pal::kOrange, w / 2.0, y3, r3, 7, 1);
  // The band at the top of the head, one head-width wide.
  RoundRect(cr, w / 2.0 - r3, y3 - r3 - 1, 2 * r3, 8, 3);
  ShadedFill(cr, Hex(0xB03A3A), w / 2.0 - r3, y3 - r3 - 1, 2 * r3, 8, 1.2);
}

void PaintSign(cairo_t* cr, int w, int h, bool snow) {
  RoundRect(cr, w * 0.45, h * 0.45, w * 0.1, h * 0.55, 3);
  ShadedFill(cr, pal::kWoodDark, w * 0.45, h * 0.45, w * 0.1, h * 0.55, 1.5);
  DrawWoodRect(cr, 4, 6, w - 8, h * 0.5, 8, pal::kWood);
  // Painted arrow pointing up: "keep below the line".
  cairo_move_to(cr, w * 0.5, 12);
  // The arrowhead tip is at y 12 and the shaft runs down to 46% of h, just below the top of the
  // board at 6+h*0.5... the shaft ends near the board's lower edge.
  cairo_line_to(cr, w * 0.66, h * 0.3);
  cairo_line_to(cr, w * 0.56, h * 0.3);
  cairo_line_to(cr, w * 0.56, h * 0.46);
  cairo_line_to(cr, w * 0.44, h * 0.46);
  cairo_line_to(cr, w * 0.44, h * 0.3);
  cairo_line_to(cr, w * 0.34, h * 0.3);
  cairo_close_path(cr);
  SetColor(cr, pal::kCream, 0.9);
  cairo_fill(cr);
  if (snow) SnowCap(cr, w / 2.0, 2, w - 14);
}

void PaintGround(cairo_t* cr, int w, int h, bool snow) {
  // Fixed seeds keep each variant the same on every run.
  Rng rng(snow ? 77 : 55);
  if (snow) {
    cairo_move_to(cr, 0, h);
    // A jagged snow line every 25 px around 35% of the height, closed down to the bottom edge; the
    // 250 px strip gets 11 points.
    for (int x = 0; x <= w; x += 25) cairo_line_to(cr, x, h * 0.35 + rng.Uniform(-4, 4));
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    ShadedFill(cr, pal::kSnow, 0, 0, w, h, 0);
    return;
  }
  // 26 grass blades of random position, height (50 to 95% of h), tip lean and tint, all rising
  // from the bottom edge.
  for (int i = 0; i < 26; ++i) {
    double x = rng.Uniform(0, w), bh = rng.Uniform(h * 0.5, h * 0.95);
    Tri(cr, x - 5, h, x + rng.Uniform(-6, 6), h - bh, x + 5, h);
    ShadedFill(cr, Mix(Hex(0x6FAA3A), Hex(0x9CC24A), rng.Uniform(0, 1)), x - 6, h - bh, 12, bh, 1);
  }
}

void PaintLamp(cairo_t* cr, int w, int h, bool snow) {
  RoundRect(cr, w * 0.42, 30, w * 0.16, h - 32, 3);
  ShadedFill(cr, snow ? pal::kSteel : pal::kWoodDark, w * 0.42, 30, w * 0.16, h - 32, 1.5);
  // A soft glow centred on the lamp head, fading to fully transparent at half the width;
  // cairo_paint covers the whole surface, so the glow is limited only by its fade.
  cairo_pattern_t* g = cairo_pattern_create_radial(w / 2.0, 20, 2, w / 2.0, 20, w * 0.5);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.6, 0.9);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.8, 0.3, 0);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
  // The head goes on after the glow so it stays solid on top.
  RoundRect(cr, w * 0.25, 8, w * 0.5, 24, 5);
  ShadedFill(cr, Hex(0xFFD34D), w * 0.25, 8, w * 0.5, 24, 1.5);
}

void PaintHang(cairo_t* cr, int w, int h, bool snow, bool right) {
  // Left and right hangings use different seeds so they don't look mirrored or identical.
  Rng rng(right ? 31 : 17);
  if (snow) {
    // Icicles under a snowy ledge.
    for (int i = 0; i < 9; ++i) {
      // Nine icicles spaced evenly from x 6 to w-6 (9.75 px apart at width 90), each hanging from
      // y 8 down to a random length.
      double x = 6 + i * (w - 12) / 8.0, len = rng.Uniform(h * 0.35, h * 0.95);
      Tri(cr, x - 5, 8, x + 5, 8, x, len);
      ShadedFill(cr, pal::kIce, x - 5, 8, 10, len, 1);
    }
    // The ledge is painted after the icicles so their tops are hidden under it.
    RoundRect(cr, 0, 0, w, 12, 5);
    ShadedFill(cr, pal::kSnow, 0, 0, w, 12, 1.2);
    return;
  }
  // Vines with leaves.
  for (int v = 0; v < 4; ++v) {
    // Four vines evenly spaced from x 8 to w-8, each with a random length between half the height
    // and 4 px short of the bottom.
    double x = 8 + v * (w - 16) / 3.0, len = rng.Uniform(h * 0.5, h - 4);
    cairo_move_to(cr, x, 0);
    cairo_curve_to(cr, x + 8, len * 0.3, x - 8, len * 0.6, x + 2, len);
    SetColor(cr, Hex(0x3C7A2A));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    for (int l = 1; l < 4; ++l) {
      // Three leaves per vine at quarter points, alternating right and left of the vine's start x.
      double ly = len * l / 4.0, lx = x + (l % 2 ? 5 : -5);
      Ellipse(cr, lx, ly, 6, 3.5);
      ShadedFillRound(cr, Hex(0x5DB444), lx, ly, 6, 1);
    }
  }
}

void PaintRail(cairo_t* cr, int w, int h, bool snow) {
  // A corner radius of half the inner height makes both ends fully round.
  RoundRect(cr, 1, 2, w - 2, h - 4, (h - 4) / 2.0);
  ShadedFill(cr, snow ? pal::kSteel : pal::kWoodDark, 1, 2, w - 2, h - 4, 1.2);
  // Gold studs every 24 px starting at 12 while x < w-6; the 260 px rail gets 11, the last at 252.
  for (int x = 12; x < w - 6; x += 24) {
    Ellipse(cr, x, h / 2.0, 2, 2);
    SetColor(cr, pal::kGold);
    cairo_fill(cr);
  }
}

// A breakable rock (or the old machine); `damage` 0 whole, then cracked
// frames; a parasite rock is overgrown with slime that thins with damage.
void PaintRock(cairo_t* cr, int w, int h, bool snow, int kind, int damage) {
  // Kind 2 is grey in both tilesets; the other kinds take a snow or cliff colour.
  RGB base = kind == 2 ? Hex(0x8A8F9A) : snow ? Hex(0x9FB6C8) : pal::kCliff;
  // Parasite rocks tint the base 40% towards the parasite colour; the cracks below are darkened
  // from this tinted base.
  if (kind == 1) base = Mix(base, pal::kParasite, 0.4);
  if (kind == 2) {
    RoundRect(cr, 8, 10, w - 16, h - 14, 10);
    ShadedFill(cr, base, 8, 10, w - 16, h - 14, 2);
    // The two gears get the fifth argument damage*0.4 with opposite signs, so they differ from
    // frame to frame in opposite directions.
    DrawGear(cr, w * 0.3, h * 0.55, 18, 10, damage * 0.4, pal::kGold);
    DrawGear(cr, w * 0.62, h * 0.45, 14, 8, -damage * 0.4, pal::kSteel);
  } else {
    cairo_move_to(cr, 4, h - 2);
    cairo_curve_to(cr, 10, h * 0.3, w * 0.3, 6, w * 0.5, 8);
    cairo_curve_to(cr, w * 0.75, 6, w - 10, h * 0.35, w - 4, h - 2);
    cairo_close_path(cr);
    ShadedFill(cr, base, 4, 6, w - 8, h - 8, 2.5);
    Gloss(cr, w * 0.2, 10, w * 0.4, h * 0.4, 0.25);
  }
  if (kind == 1) {
    // A fixed seed gives the same blob sequence on every frame, and with 9-2·damage blobs each
    // damage step drops the last two: 9, 7, 5, 3, 1 for damage 0 to 4.
    Rng rng(9);
    for (int i = 0; i < 9 - damage * 2; ++i) {
      double x = rng.Uniform(20, w - 20), y = rng.Uniform(h * 0.3, h * 0.8), r = rng.Uniform(5, 10);
      Ellipse(cr, x, y, r, r * 0.7);
      ShadedFillRound(cr, pal::kEvil, x, y, r, 1);
    }
  }
  // Cracks.
  cairo_set_line_width(cr, 2.5);
  SetColor(cr, Darken(base, 0.55));
  // Also fixed, so a frame's first cracks are exactly the ones in the frame before it and damage
  // only adds new ones, two per step.
  Rng rng(3);
  for (int c = 0; c < damage * 2; ++c) {
    double x = rng.Uniform(w * 0.2, w * 0.8), y = rng.Uniform(h * 0.3, h * 0.6);
    cairo_move_to(cr, x, y);
    for (int s = 0; s < 3; ++s) {
      // Each crack is three segments, always going downwards by 4 to 12 px and sideways by up to
      // 14.
      x += rng.Uniform(-14, 14);
      y += rng.Uniform(4, 12);
      cairo_line_to(cr, x, y);
    }
    cairo_stroke(cr);
  }
}

// The corner slopes of the field: a wedge of rock (desert) or packed snow,
// its slanted face where the world's slope line lies.
void PaintWedge(cairo_t* cr, int w, int h, bool snow, bool right) {
  // The right wedge has its upright side on the right and slopes down to the left; the left wedge
  // mirrors it.
  if (right) {
    cairo_move_to(cr, w - 1, 1);
    cairo_line_to(cr, 1, h - 1);
    cairo_line_to(cr, w - 1, h - 1);
  } else {
    cairo_move_to(cr, 1, 1);
    cairo_line_to(cr, w - 1, h - 1);
    cairo_line_to(cr, 1, h - 1);
  }
  cairo_close_path(cr);
  ShadedFill(cr, snow ? pal::kIce : pal::kCliff, 0, 0, w, h, 2.5);
}

using DecoFn = std::function<void(cairo_t*, int, int, bool)>;
// A named decoration picture: its pixel size and a painter that takes the target size and the snow
// flag.
struct DecoDef {
  const char* name;
  int w, h;
  DecoFn paint;
};

// Built once on first call; the vector lives for the whole run, so pointers from FindDeco stay
// valid.
const std::vector<DecoDef>& Decos() {
  static const std::vector<DecoDef> d = {
      {"deco_palm", 120, 200, [](cairo_t* c, int w, int h, bool s) { PaintPalm(c, w, h, s); }},
      {"deco_cactus", 70, 110, PaintCactus},
      {"deco_crate", 70, 60, PaintCrate},
      {"deco_crystal", 60, 90, [](cairo_t* c, int w, int h, bool s) { PaintCrystal(c, w, h, s, false); }},
      {"deco_crystal_evil", 60, 90, [](cairo_t* c, int w, int h, bool s) { PaintCrystal(c, w, h, s, true); }},
      {"deco_skull", 60, 50, PaintSkull},
      {"deco_pine", 110, 200, [](cairo_t* c, int w, int h, bool s) { PaintPine(c, w, h, false); }},
      {"deco_snowman", 80, 110, [](cairo_t* c, int w, int h, bool s) { PaintSnowman(c, w, h, false); }},
      {"deco_sign", 90, 80, PaintSign},
      {"deco_ground", 250, 28, PaintGround},
      {"deco_lamp", 36, 120, PaintLamp},
      {"deco_hang", 90, 60, [](cairo_t* c, int w, int h, bool s) { PaintHang(c, w, h, s, false); }},
      {"deco_hang_r", 90, 60, [](cairo_t* c, int w, int h, bool s) { PaintHang(c, w, h, s, true); }},
      {"deco_rail", 260, 10, PaintRail},
      {"deco_wedge_l", 72, 214, [](cairo_t* c, int w, int h, bool s) { PaintWedge(c, w, h, s, false); }},
      {"deco_wedge_r", 94, 214, [](cairo_t* c, int w, int h, bool s) { PaintWedge(c, w, h, s, true); }},
  };
  return d;
}

// A linear search by exact name; returns nullptr for any name not in the table, such as a rock.
const DecoDef* FindDeco(const std::string& name) {
  for (const DecoDef& d : Decos())
    if (name == d.name) return &d;
  return nullptr;
}

// Rock kinds: name, kind (0 rock, 1 parasite rock, 2 machine), damage frames.
struct RockDef {
  const char* name;
  int kind, frames;
};
// frames is how many damage steps the strip holds; the undamaged picture is separate.
const RockDef kRocks[] = {{"rock", 0, 2}, {"paraz_rock", 1, 4}, {"machine", 2, 2}};

// --- icons ------------------------------------------------------------------

std::string BackgroundId(int level) {
  // Level numbers map to backgrounds by range: up to 20, 21–31, 32–46, 47–65, and everything
  // above.
  if (level <= 20) return "IMAGE_BACK";
  if (level <= 31) return "IMAGE_BACK_EVIL";
  if (level <= 46) return "IMAGE_SNOW_BACK";
  if (level <= 65) return "IMAGE_SNOW_BACK2";
  return "IMAGE_SNOW_BACK_EVIL";
}

void DrawBlockIcon(cairo_t* cr, const TBlockDesc& b, double cx, double cy) {
  // Scale 0.55 is the reference: there the icon is 48·1.1 = 52.8 px.
  const double size = 48 * b.scale / 0.55 * 1.1;
  int cls = b.cls, armour = 0;
  // Trailing zeros of the class count armour: 30 becomes class 3 with armour 1, 300 class 3 with
  // armour 2. Class 11 is kept whole so the boss is not read as class 1 with armour.
  if (cls != 11)
    while (cls >= 10 && cls % 10 == 0) {
      cls /= 10;
      ++armour;
    }
  cairo_save(cr);
  // Classes 1–7 are ordinary creatures; the look's colour and marking come from the class index.
  if (cls >= 1 && cls <= 7) {
    CreatureLook l;
    l.fill = pal::kBlock[cls - 1];
    l.mark = cls - 1;
    // Only classes 2 and 5 get mouth 4, the rest mouth 0.
    l.mouth = (cls - 1) % 3 == 1 ? 4 : 0;
    DrawCreature(cr, l, 0, cx - size / 2, cy - size / 2, size, size);
    if (armour) {
      RoundRect(cr, cx - size / 2 + 2, cy - size / 2 + 2, size - 4, size - 4, size * 0.2);
      SetColor(cr, armour == 1 ? pal::kSteel : pal::kGold);
      cairo_set_line_width(cr, 4);
      cairo_stroke(cr);
    }
  } else if (cls == 11) {
    // A boss as its own character, the same look as its picture in play.
    static const Character kBoss[] = {Character::Parazite, Character::Parazite, Character::Yeti,
                                      Character::EvilYeti, Character::Elite,    Character::BrownieFull,
                                      Character::Brownie,  Character::SmallElite};
    // A boss_class outside 1–7 falls back to entry 1.
    CreatureLook l = CharacterLook(kBoss[b.boss_class >= 1 && b.boss_class <= 7 ? b.boss_class : 1]);
    // Scale is capped at 0.88, and the boss box is 30% larger than an ordinary block.
    l.scale = std::min(l.scale, 0.88);
    const double big = size * 1.3;
    DrawCreature(cr, l, 0, cx - big / 2, cy - big / 2, big, big);
  } else if (cls == 8) {
    CreatureLook l;
    l.fill = pal::kParasite;
    l.mark = -1;
    l.evil = true;
    l.mouth = 2;
    DrawCreature(cr, l, 0, cx - size / 2, cy - size / 2, size, size);
  } else {
    // Bonus: a round token; chests a gold box.
    if (b.bonus_class == 2 || b.bonus_class == 3) {
      // Bonus classes 2 and 3 are box-shaped, 3 in gold; every other bonus class is a round token.
      RoundRect(cr, cx - size * 0.4, cy - size * 0.3, size * 0.8, size * 0.6, 5);
      ShadedFill(cr, b.bonus_class == 3 ? pal::kGold : pal::kWoodLight, cx - size * 0.4, cy - size * 0.3,
                 size * 0.8, size * 0.6, 2);
    } else {
      Ellipse(cr, cx, cy, size * 0.42, size * 0.42);
      // Token colour by bonus class: 1 red-orange, 5 ice, any other gold-yellow.
      ShadedFillRound(cr, b.bonus_class == 1 ? Hex(0xE0522E) : b.bonus_class == 5 ? pal::kIce
                                                                   : Hex(0xF2C230),
                      cx, cy, size * 0.42, 2);
      DrawStarShape(cr, cx, cy, size * 0.22, pal::kCream);
    }
  }
  cairo_restore(cr);
}

// Draws the stage of a level as the player first sees it: background, the
// decorations behind the pile, walls, rocks, bricks, water, the pile, the
// first trolley standing with its load, the front decorations.
void PaintIcon(cairo_t* cr, int w, int h, const TLevelFilesDesc& lv, const Painter& back) {
  // The icon shows the square from (130, 60) to (670, 600) of the 800×600 world, scaled to the
  // icon size; at 160 px that is about 0.296.
  const double view_x = 130, view_y = 60, view = 540;
  cairo_save(cr);
  cairo_scale(cr, w / view, h / view);
  cairo_translate(cr, -view_x, -view_y);
  // An empty painter skips the backdrop; it is drawn at the full world size so the transform above
  // crops it.
  if (back) {
    cairo_save(cr);
    back(cr, 0, 800, 600);
    cairo_restore(cr);
  }
  // The tileset only affects brick and water colours; each decoration's variant comes from its own
  // path.
  const bool snow = lv.description.params.tileset == "snow";
  // Paints every image of the given layer at its world position, in document order.
  auto deco = [&](int layer) {
    for (const TLevelImageDesc& im : lv.description.images) {
      if (im.layer != layer) continue;
      // Strips the folder and extension: ".../snow/deco_palm.png" becomes "deco_palm". With no
      // slash or dot, rfind gives npos and the whole string is kept.
      std::string file = im.path.substr(im.path.rfind('/') + 1);
      file = file.substr(0, file.rfind('.'));
      const bool s = im.path.find("/snow/") != std::string::npos;
      cairo_save(cr);
      cairo_translate(cr, im.x, im.y);
      // Painting into a group and then pasting it with alpha fades the whole picture at once, so
      // overlapping fills inside it don't show through each other.
      cairo_push_group(cr);
      if (const DecoDef* d = FindDeco(file)) {
        d->paint(cr, d->w, d->h, s);
      } else {
        // Rock names are matched only if no decoration has the name; rocks are always shown whole
        // (damage 0) at their picture size.
        for (const RockDef& r : kRocks)
          if (file == r.name) PaintRock(cr, 160, 70, s, r.kind, 0);
      }
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, im.alpha);
      cairo_restore(cr);
    }
  };
  // Layer 0 is behind everything else; layers 1–4 are painted last, in front.
  deco(0);
  // Bricks (bottom rows).
  if (lv.has_bricks) {
    // An 8×8 grid of 48 px cells starting at (185, 210); empty cells are skipped.
    for (int x = 0; x < 8; ++x)
      for (int y = 0; y < 8; ++y) {
        if (lv.bricks.cell[x][y].empty) continue;
        RoundRect(cr, 185 + 48 * x + 1, 210 + 48 * y + 1, 46, 46, 5);
        ShadedFill(cr, snow ? pal::kIce : Hex(0xB8643A), 185 + 48 * x, 210 + 48 * y, 48, 48, 2);
      }
  }
  // Walls and lines of the world.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Statics flagged as obstacles are not drawn; every other line is at least 6 px thick, or 2.5
  // times its radius if that is more.
  for (const TStaticDesc& s : lv.world.statics) {
    if (s.obstacle) continue;
    cairo_move_to(cr, s.x1, s.y1);
    cairo_line_to(cr, s.x2, s.y2);
    SetColor(cr, pal::kWoodDark);
    cairo_set_line_width(cr, std::max(6.0, s.radius * 2.5));
    cairo_stroke(cr);
  }
  // Blocks with trolley 0 are the pile itself, drawn where they stand.
  for (const TBlockDesc& b : lv.blocks)
    if (b.trolley == 0) DrawBlockIcon(cr, b, b.cx, b.cy);
  // The first trolley, standing under the crane.
  bool any_trolley = false;
  for (const TBlockDesc& b : lv.blocks)
    if (b.trolley == 1) {
      // Trolley-1 blocks are moved 405 px right and 20 px up, where the first trolley stands in
      // this view.
      DrawBlockIcon(cr, b, b.cx + 405, b.cy - 20);
      any_trolley = true;
    }
  // The trolley outline is drawn if any block rides trolley 1 or the level says it has trolleys.
  if (any_trolley || lv.has_trolleys) {
    cairo_move_to(cr, 197, 370);
    cairo_line_to(cr, 220, 525);
    cairo_line_to(cr, 542, 525);
    cairo_line_to(cr, 565, 370);
    SetColor(cr, pal::kWood);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
  }
  if (lv.description.params.water) {
    // The water fills from the water level down past the view's bottom edge.
    cairo_rectangle(cr, 150, lv.description.params.waterlevel, 500, 600);
    SetColor(cr, snow ? Hex(0x4F8FC8) : pal::kSea, 0.45);
    cairo_fill(cr);
  }
  for (int layer = 1; layer <= 4; ++layer) deco(layer);
  // The frame is drawn after restore, so it is in icon pixels and not scaled.
  cairo_restore(cr);
  // A thin frame so the icon reads as a picture of the stage.
  cairo_rectangle(cr, 1, 1, w - 2, h - 2);
  SetColor(cr, pal::kWoodDark);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

}  // namespace

// For example "deco_palm" with snow becomes "data/img/levels/snow/deco_palm.png".
std::string DecoPath(const std::string& name, bool snow) {
  return std::string(snow ? kSnowDir : kDesertDir) + name + ".png";
}

// Each decoration and each rock is declared twice, once under the desert folder and once under the
// snow folder, with the snow flag fixed in the painter.
void DeclareLevelArt(Manifest& m) {
  for (bool snow : {false, true}) {
    for (const DecoDef& d : Decos()) {
      // The painter is copied into the lambda so the declared picture carries its own drawing
      // function.
      DecoFn paint = d.paint;
      m.Loose(DecoPath(d.name, snow), d.w, d.h).Paint([paint, snow](cairo_t* cr, int, int w, int h) {
        paint(cr, w, h, snow);
      });
    }
    for (const RockDef& r : kRocks) {
      const int kind = r.kind, frames = r.frames;
      // The plain rock picture is the undamaged state, damage 0.
      m.Loose(DecoPath(r.name, snow), 160, 70).Paint([kind, snow](cairo_t* cr, int, int w, int h) {
        PaintRock(cr, w, h, snow, kind, 0);
      });
      // The damage strip: whole pictures, one cell per damage step, left to
      // right, each the picture's size.
      std::string anim = DecoPath(std::string(r.name) + "_anim", snow);
      // The strip is frames cells of 160 px; cell f shows damage f+1, so the paraz_rock strip is
      // 640 px wide with damages 1 to 4.
      m.Loose(anim, 160 * frames, 70).Paint([kind, snow, frames](cairo_t* cr, int, int w, int h) {
        for (int f = 0; f < frames; ++f) {
          cairo_save(cr);
          cairo_translate(cr, 160.0 * f, 0);
          PaintRock(cr, 160, h, snow, kind, f + 1);
          cairo_restore(cr);
        }
      });
    }
  }
}

// Writes one 160×160 JPEG (quality 88) per level, named by its number padded to three digits:
// level 7 gives "007.jpg".
void DeclareLevelIcons(Manifest& m, const std::vector<TLevelFilesDesc>& levels) {
  for (const TLevelFilesDesc& lv : levels) {
    const int n = lv.description.params.num;
    char name[64];
    std::snprintf(name, sizeof name, "data/img/gui/level_select/%03d.jpg", n);
    Painter back;
    // The backdrop is used only if a picture with that id is already on the manifest; otherwise
    // the icon has none.
    if (const Pic* p = m.FindPic(BackgroundId(n))) back = p->paint;
    // The level is copied into shared storage so the painter keeps its own copy after this loop
    // and the caller's vector are gone.
    auto level = std::make_shared<TLevelFilesDesc>(lv);
    m.Loose(name, 160, 160).Jpeg(88).Paint([level, back](cairo_t* cr, int, int w, int h) {
      PaintIcon(cr, w, h, *level, back);
    });
  }
}

void DeclareLevels(Manifest& m) {
  std::vector<TLevelFilesDesc> levels;
  for (const LevelSpec& s : CampaignTable()) {
    // Each level is built once, written as a .lvl file and also kept, since the icons are painted
    // from the same built data.
    levels.push_back(BuildLevel(s));
    std::vector<uint8_t> bytes = WriteLevel(levels.back());
    char name[64];
    std::snprintf(name, sizeof name, "data/levels/level%03d.lvl", s.num);
    m.File(name, std::string(bytes.begin(), bytes.end()));
  }
  // Art comes first, then icons, which need the built levels collected above.
  DeclareLevelArt(m);
  DeclareLevelIcons(m, levels);
}

}  // namespace velmora::datagen
