/*
 * Draws the picture side's artwork with cairo: wood boards, rope, plank buttons, round glyph
 * buttons, parchment panels, creatures filled in from an SVG template, glows, coins, stars, gears
 * and landscape backdrops. The Draw functions work on a caller's context at given coordinates and
 * build on one another: DrawPlank and DrawPanel stand on DrawWoodRect, DrawPanel adds DrawRope
 * lashings, and DrawLandscape stacks sky, clouds, hills, trees and overlays back to front. The
 * Painter factories wrap them in lambdas that paint one w x h cell at the origin. They read the
 * frame as a button state or eye pose unless a fixed face is given, so one strip holds every
 * state. Random detail is seeded from sizes or from a caller's seed.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velmora::datagen {

// Takes a weighted luma (0.3, 0.59, 0.11) and aims at a grey whose blue is 0.95 of it, a slightly
// warm grey; t is handed to Mix, and the locked button states pass 0.75 and 0.8.
static RGB Grey(RGB c, double t) {
  double l = c.r * 0.3 + c.g * 0.59 + c.b * 0.11;
  return Mix(c, RGB{l, l, l * 0.95}, t);
}

// ---------------------------------------------------------------- wood

static void WoodGrain(cairo_t* cr, double x, double y, double w, double h, RGB base, uint32_t seed) {
  Rng rng(seed);
  cairo_save(cr);
  cairo_set_line_width(cr, 1.1);
  // One grain line per 6 px of height, at least 3; for h = 40 that is 6 lines, each centred in its
  // own band and moved by up to 1.5 px.
  int lines = std::max(3, int(h / 6));
  for (int i = 0; i < lines; ++i) {
    double yy = y + h * (i + 0.5) / lines + rng.Uniform(-1.5, 1.5);
    cairo_move_to(cr, x, yy);
    double amp = rng.Uniform(0.5, 2.2), ph = rng.Uniform(0, 6.28);
    // The wave is sampled every 6 px, so it can stop up to 6 px short of the right edge.
    for (double xx = x; xx <= x + w; xx += 6)
      cairo_line_to(cr, xx, yy + amp * std::sin(xx * 0.045 + ph));
    SetColor(cr, Darken(base, 0.3), 0.35);
    cairo_stroke(cr);
  }
  // A knot or two.
  for (int k = 0; k < int(w / 120) + 1; ++k) {
    // Knot count is int(w / 120) + 1, so w = 250 gives 3; the radii are capped, and for h = 40
    // they come to min(7, 4.8) + 2 = 6.8 by min(3, 2.4) + 1 = 3.4.
    double kx = x + rng.Uniform(0.15, 0.85) * w, ky = y + rng.Uniform(0.3, 0.7) * h;
    Ellipse(cr, kx, ky, std::min(7.0, h * 0.12) + 2, std::min(3.0, h * 0.06) + 1);
    SetColor(cr, Darken(base, 0.35), 0.35);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
  }
  // Pairs with the save above, so the grain's line widths and colours stay local.
  cairo_restore(cr);
}

// The fill and grain run under a clip of the rounded board, which is dropped before the bevel so
// the edge strokes are not cut. The grain seed is w * 131 + h * 7, e.g. 100 x 40 gives 13380, so
// it depends only on the board's size.
void DrawWoodRect(cairo_t* cr, double x, double y, double w, double h, double r, RGB base) {
  RoundRect(cr, x, y, w, h, r);
  cairo_save(cr);
  // clip_preserve clips and leaves the rounded path in place for the next call.
  cairo_clip_preserve(cr);
  ShadedFill(cr, base, x, y, w, h, 0);
  WoodGrain(cr, x, y, w, h, base, uint32_t(w * 131 + h * 7));
  cairo_restore(cr);
  // Bevel: light upper-left edge, dark lower-right edge, then the outline.
  cairo_save(cr);
  RoundRect(cr, x + 2.5, y + 2.5, w - 5, h - 5, std::max(0.0, r - 2));
  cairo_set_line_width(cr, 2);
  cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x + w * 0.3, y + h);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.8, 0.45);
  cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.95, 0.8, 0.0);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.2, 0.1, 0.0, 0.35);
  cairo_set_source(cr, p);
  cairo_stroke(cr);
  cairo_pattern_destroy(p);
  // The outline is 2.5 wide at an inset of 1, so it covers from 0.25 px outside the board to 2.25
  // px inside.
  RoundRect(cr, x + 1, y + 1, w - 2, h - 2, r);
  SetColor(cr, Darken(base, 0.55));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Two strokes of the same line, a dark one at thick + 2 and a light one at thick on top, leave a 1
// px dark rim on each side; round caps round both ends.
void DrawRope(cairo_t* cr, double x0, double y0, double x1, double y1, double thick) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  SetColor(cr, Hex(0x6E4A22));
  cairo_set_line_width(cr, thick + 2);
  cairo_stroke(cr);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  SetColor(cr, Hex(0xD2A866));
  cairo_set_line_width(cr, thick);
  cairo_stroke(cr);
  // Twists.
  double len = std::hypot(x1 - x0, y1 - y0);
  // The max(1, len) guard stops a division by zero; for a zero-length rope ux = uy = 0 and the
  // twist loop does not run, since t starts above len.
  double ux = (x1 - x0) / std::max(1.0, len), uy = (y1 - y0) / std::max(1.0, len);
  cairo_set_line_width(cr, 1.2);
  SetColor(cr, Hex(0x8C6430));
  // A slanted mark every 0.9 thick, starting half a thickness in, each crossing the rope with a
  // 0.45 thick side offset and a 0.25 thick slant along it; thick 4 and len 20 give marks at t =
  // 2, 5.6, 9.2, 12.8 and 16.4.
  for (double t = thick * 0.5; t < len; t += thick * 0.9) {
    double cx = x0 + ux * t, cy = y0 + uy * t;
    cairo_move_to(cr, cx - uy * thick * 0.45 - ux * thick * 0.25, cy + ux * thick * 0.45 - uy * thick * 0.25);
    cairo_line_to(cr, cx + uy * thick * 0.45 + ux * thick * 0.25, cy - ux * thick * 0.45 + uy * thick * 0.25);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// ---------------------------------------------------------------- buttons

void DrawPlank(cairo_t* cr, double x, double y, double w, double h, const std::string& caption,
               int state, RGB tint, double tint_amount) {
  // The tint is mixed in first, then the state lightens, darkens or greys that result.
  RGB base = Mix(pal::kWoodLight, tint, tint_amount);
  if (state == kHover) base = Lighten(base, 0.14);
  if (state == kPressed) base = Darken(base, 0.1);
  if (state == kLocked) base = Grey(base, 0.75);
  // A 3 px margin on every side plus 3 more at the bottom for the shadow, and a pressed plank
  // drops 2 px with no shadow. Example: w 200, h 50 gives bw 194, bh 41 and r = min(15.58, 16) =
  // 15.58.
  double m = 3, dy = state == kPressed ? 2 : 0;
  double bx = x + m, by = y + m + dy, bw = w - 2 * m, bh = h - 2 * m - 3;
  double r = std::min(bh * 0.38, 16.0);
  if (state != kPressed) {
    // The shadow is skipped when pressed; the hover glow below reuses SoftShadow with a stroked
    // outline in the highlight colour.
    SoftShadow(cr, int(x + w + 1), int(y + h + 1), [&](cairo_t* c) {
      RoundRect(c, bx, by, bw, bh, r);
      cairo_set_source_rgb(c, 0, 0, 0);
      cairo_fill(c);
    }, 1.5, 3, 4, 0.45);
  }
  if (state == kHover) {
    SoftShadow(cr, int(x + w + 1), int(y + h + 1), [&](cairo_t* c) {
      RoundRect(c, bx, by, bw, bh, r);
      cairo_set_source_rgb(c, 0, 0, 0);
      cairo_set_line_width(c, 3);
      cairo_stroke(c);
    }, 0, 0, 4, 0.9, pal::kHighlight);
  }
  DrawWoodRect(cr, bx, by, bw, bh, r, base);
  // Nails at both ends.
  for (double nx : {bx + r * 0.6, bx + bw - r * 0.6}) {
    // The break on the first pass leaves planks under 60 px wide with no nails at all.
    if (bw < 60) break;
    Ellipse(cr, nx, by + bh / 2, 2.3, 2.3);
    ShadedFillRound(cr, Hex(0xB8B0A0), nx, by + bh / 2, 2.3, 0.8);
  }
  if (!caption.empty()) {
    TextStyle st;
    st.face = Face::Display;
    st.size = bh * 0.52;
    st.fill = state == kHover ? pal::kHighlight : pal::kCream;
    if (state == kLocked) st.fill = Hex(0xC9C2B4);
    st.outline = pal::kTextShadow;
    st.outline_width = std::max(1.5, bh * 0.06);
    st.shadow = 1.5;
    // Wide planks keep 2.2 r free for the nails, narrow ones only 8 px; bw 194 with r 15.58 leaves
    // 159.7 px for the caption.
    st = FitText(st, caption, bw - (bw >= 60 ? 2.2 * r : 8));
    DrawText(cr, st, caption, bx + bw / 2, by + bh / 2);
  }
  if (state == kLocked) {
    // A small padlock on the right end.
    double lx = bx + bw - std::min(bh * 0.55, 18.0), ly = by + bh * 0.52, s = std::min(bh * 0.22, 7.0);
    cairo_save(cr);
    cairo_set_line_width(cr, s * 0.45);
    SetColor(cr, Hex(0x4A3D30));
    cairo_arc(cr, lx, ly - s * 0.3, s * 0.65, M_PI, 2 * M_PI);
    cairo_stroke(cr);
    RoundRect(cr, lx - s, ly - s * 0.3, 2 * s, 1.6 * s, s * 0.3);
    ShadedFill(cr, Hex(0xC9A43A), lx - s, ly - s * 0.3, 2 * s, 1.6 * s, 1.2);
    cairo_restore(cr);
  }
}

// With face >= 0 every cell shows that state; otherwise the frame number picks the state, so a
// strip declares one cell per state. The lambda copies caption and tint by value.
Painter ButtonPainter(const std::string& caption, int face, RGB tint, double tint_amount) {
  return [=](cairo_t* cr, int frame, int w, int h) {
    DrawPlank(cr, 0, 0, w, h, caption, face >= 0 ? face : frame, tint, tint_amount);
  };
}

// Glyphs are drawn in a space of about -12 to 12 units, scaled so 20 units equal s pixels; s = 30
// gives 1.5 px per unit, and line widths scale too.
void DrawGlyph(cairo_t* cr, Glyph g, double cx, double cy, double s, RGB col) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, s / 20.0, s / 20.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // cairo_stroke clears the path, so it is copied first and appended again for the fill; the fill
  // covers the inner half of the 5-unit outline, leaving a 2.5-unit dark rim.
  auto fill_outlined = [&]() {
    cairo_path_t* p = cairo_copy_path(cr);
    SetColor(cr, pal::kTextShadow);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_append_path(cr, p);
    SetColor(cr, col);
    cairo_fill(cr);
    cairo_path_destroy(p);
  };
  // The dark stroke is 4 units wider than the coloured one, leaving a 2-unit rim on each side.
  auto stroke_outlined = [&](double wdt) {
    cairo_path_t* p = cairo_copy_path(cr);
    SetColor(cr, pal::kTextShadow);
    cairo_set_line_width(cr, wdt + 4);
    cairo_stroke(cr);
    cairo_append_path(cr, p);
    SetColor(cr, col);
    cairo_set_line_width(cr, wdt);
    cairo_stroke(cr);
    cairo_path_destroy(p);
  };
  switch (g) {
    case Glyph::Left:
    case Glyph::Right:
    case Glyph::Up:
    case Glyph::Down:
    case Glyph::Back: {
      // The arrow is drawn pointing right (tip at x 12); cairo's y axis points down, so 90 turns
      // it down and 270 turns it up, while Left and Back share 180.
      double rot = g == Glyph::Right ? 0 : g == Glyph::Down ? 90 : g == Glyph::Left || g == Glyph::Back ? 180 : 270;
      cairo_rotate(cr, rot * M_PI / 180);
      cairo_move_to(cr, 12, 0);
      cairo_line_to(cr, -2, -12);
      cairo_line_to(cr, -2, -5);
      cairo_line_to(cr, -12, -5);
      cairo_line_to(cr, -12, 5);
      cairo_line_to(cr, -2, 5);
      cairo_line_to(cr, -2, 12);
      cairo_close_path(cr);
      fill_outlined();
      break;
    }
    case Glyph::Cross:
      cairo_move_to(cr, -9, -9);
      cairo_line_to(cr, 9, 9);
      cairo_move_to(cr, 9, -9);
      cairo_line_to(cr, -9, 9);
      stroke_outlined(5.5);
      break;
    case Glyph::Check:
      cairo_move_to(cr, -11, 0);
      cairo_line_to(cr, -3, 9);
      cairo_line_to(cr, 12, -10);
      stroke_outlined(6);
      break;
    case Glyph::Play:
      cairo_move_to(cr, -8, -11);
      cairo_line_to(cr, 12, 0);
      cairo_line_to(cr, -8, 11);
      cairo_close_path(cr);
      fill_outlined();
      break;
    case Glyph::Pause:
      RoundRect(cr, -9, -10, 6, 20, 2);
      RoundRect(cr, 3, -10, 6, 20, 2);
      fill_outlined();
      break;
    case Glyph::Menu:
      for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, -10, i * 7);
        cairo_line_to(cr, 10, i * 7);
      }
      stroke_outlined(4);
      break;
    case Glyph::Trophy:
      cairo_move_to(cr, -10, -11);
      cairo_line_to(cr, 10, -11);
      cairo_curve_to(cr, 10, 2, 5, 5, 2, 6);
      cairo_line_to(cr, 2, 9);
      cairo_line_to(cr, 7, 12);
      cairo_line_to(cr, -7, 12);
      cairo_line_to(cr, -2, 9);
      cairo_line_to(cr, -2, 6);
      cairo_curve_to(cr, -5, 5, -10, 2, -10, -11);
      cairo_close_path(cr);
      fill_outlined();
      break;
    case Glyph::Build:
      // A hammer.
      cairo_rotate(cr, -0.6);
      RoundRect(cr, -2.5, -4, 5, 18, 2);
      RoundRect(cr, -10, -12, 20, 8, 2);
      fill_outlined();
      break;
    case Glyph::Skip:
      cairo_move_to(cr, -12, -10);
      cairo_line_to(cr, 0, 0);
      cairo_line_to(cr, -12, 10);
      cairo_close_path(cr);
      cairo_move_to(cr, 0, -10);
      cairo_line_to(cr, 12, 0);
      cairo_line_to(cr, 0, 10);
      cairo_close_path(cr);
      fill_outlined();
      break;
    // Drawn as text rather than a path: size 30 in glyph units, e.g. 45 px when s = 30.
    case Glyph::Question: {
      TextStyle st;
      st.face = Face::Display;
      st.size = 30;
      st.fill = col;
      st.shadow = 0;
      st.outline_width = 2.5;
      DrawText(cr, st, "?", 0, 0);
      break;
    }
    case Glyph::Random:
    case Glyph::Dice:
      RoundRect(cr, -11, -11, 22, 22, 5);
      fill_outlined();
      // fill_outlined has consumed the die's path, so each of the five pips is its own ellipse
      // filled in the outline colour.
      for (auto [px, py] : {std::pair{-5, -5}, {5, 5}, {0, 0}, {5, -5}, {-5, 5}}) {
        Ellipse(cr, px, py, 2.2, 2.2);
        SetColor(cr, pal::kTextShadow);
        cairo_fill(cr);
      }
      break;
  }
  cairo_restore(cr);
}

// The radius is half the short side less 3, and the centre sits 1 px high, or 1 px low when
// pressed. A 64 x 64 cell gives r 29 and cy 31, or 33 pressed.
Painter RoundButtonPainter(Glyph g, int face, RGB base) {
  return [=](cairo_t* cr, int frame, int w, int h) {
    int st = face >= 0 ? face : frame;
    RGB b = base;
    if (st == kHover) b = Lighten(b, 0.15);
    if (st == kPressed) b = Darken(b, 0.1);
    if (st == kLocked) b = Grey(b, 0.8);
    double r = std::min(w, h) / 2.0 - 3, cx = w / 2.0, cy = h / 2.0 + (st == kPressed ? 1 : -1);
    if (st != kPressed) {
      SoftShadow(cr, w, h, [&](cairo_t* c) {
        Ellipse(c, cx, cy, r, r);
        cairo_set_source_rgb(c, 0, 0, 0);
        cairo_fill(c);
      }, 1, 2, 3, 0.45);
    }
    if (st == kHover) {
      SoftShadow(cr, w, h, [&](cairo_t* c) {
        Ellipse(c, cx, cy, r, r);
        cairo_set_source_rgb(c, 0, 0, 0);
        cairo_set_line_width(c, 3);
        cairo_stroke(c);
      }, 0, 0, 3, 0.9, pal::kHighlight);
    }
    Ellipse(cr, cx, cy, r, r);
    ShadedFillRound(cr, b, cx, cy, r, 2.5);
    // A faint inner ring at 0.78 r; the glyph gets r * 0.95, so r 29 gives about 1.38 px per glyph
    // unit and an arrow about 33 px long.
    Ellipse(cr, cx, cy, r * 0.78, r * 0.78);
    SetColor(cr, Darken(b, 0.35), 0.35);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    Gloss(cr, cx - r, cy - r, 2 * r, 2 * r, 0.3);
    RGB gc = st == kHover ? pal::kHighlight : st == kLocked ? Hex(0xC9C2B4) : pal::kCream;
    DrawGlyph(cr, g, cx, cy, r * 0.95, gc);
  };
}

// ---------------------------------------------------------------- panels

void DrawPanel(cairo_t* cr, double x, double y, double w, double h, double border) {
  // The corner radius is 12 % of the short side, capped at 22; the board is w - 8 by h - 8 from (x
  // + 2, y + 2), leaving 6 px at the right and bottom for the shadow. A 400 x 300 panel with
  // border 20 has a 392 x 292 board and a 352 x 252 parchment at (x + 22, y + 22).
  double r = std::min(22.0, std::min(w, h) * 0.12);
  SoftShadow(cr, int(x + w + 8), int(y + h + 8), [&](cairo_t* c) {
    RoundRect(c, x + 3, y + 3, w - 8, h - 8, r);
    cairo_set_source_rgb(c, 0, 0, 0);
    cairo_fill(c);
  }, 3, 4, 6, 0.5);
  DrawWoodRect(cr, x + 2, y + 2, w - 8, h - 8, r, pal::kWood);
  double ix = x + 2 + border, iy = y + 2 + border, iw = w - 8 - 2 * border, ih = h - 8 - 2 * border;
  // When the border leaves no more than 4 px of parchment, only the wood board is drawn.
  if (iw <= 4 || ih <= 4) return;
  double ir = std::max(4.0, r - border * 0.6);
  // Parchment: warm centre, darker rim, a few fibres.
  RoundRect(cr, ix, iy, iw, ih, ir);
  cairo_save(cr);
  cairo_clip_preserve(cr);
  // The warm centre is set a little up and left of middle; the gradient reaches 0.72 of the inner
  // area's longer side.
  cairo_pattern_t* p = cairo_pattern_create_radial(ix + iw * 0.42, iy + ih * 0.38, 0, ix + iw / 2, iy + ih / 2,
                                                   std::max(iw, ih) * 0.72);
  RGB a = Lighten(pal::kParchment, 0.25), b = pal::kParchment, c = pal::kParchmentDark;
  cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(p, 0.6, b.r, b.g, b.b);
  cairo_pattern_add_color_stop_rgb(p, 1, c.r, c.g, c.b);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // One fibre per 2500 px² of parchment: 352 x 252 gives 35.
  Rng rng(uint32_t(w * 17 + h));
  cairo_set_line_width(cr, 0.8);
  for (int i = 0; i < int(iw * ih / 2500); ++i) {
    double fx = ix + rng.Uniform(0, iw), fy = iy + rng.Uniform(0, ih);
    cairo_move_to(cr, fx, fy);
    cairo_rel_line_to(cr, rng.Uniform(-8, 8), rng.Uniform(-3, 3));
    SetColor(cr, pal::kParchmentDark, 0.5);
    cairo_stroke(cr);
  }
  // Inner shadow from the frame (light from the upper left).
  RoundRect(cr, ix - 4, iy - 4, iw + 4, ih + 4, ir);
  // The parchment clip from above is still active, so only the part of this 6 px stroke inside the
  // parchment shows; the restore after it lifts the clip.
  SetColor(cr, pal::kInk, 0.25);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  cairo_restore(cr);
  // The dark edge between parchment and frame, drawn unclipped.
  RoundRect(cr, ix, iy, iw, ih, ir);
  SetColor(cr, pal::kWoodDark);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Rope lashings across the corners, where the frame's planks meet.
  if (border >= 10 && w >= 120 && h >= 90) {
    double s = border * 0.9;
    struct C { double cx, cy, dir; };
    const C corners[4] = {{x + 2 + border * 0.75, y + 2 + border * 0.75, 1},
                          {x + w - 6 - border * 0.75, y + 2 + border * 0.75, -1},
                          {x + 2 + border * 0.75, y + h - 6 - border * 0.75, -1},
                          {x + w - 6 - border * 0.75, y + h - 6 - border * 0.75, 1}};
    for (const auto& c : corners)
      for (int k = -1; k <= 1; ++k) {
        double ox = k * s * 0.32, oy = -k * s * 0.32 * c.dir;
        DrawRope(cr, c.cx + ox - s * 0.7, c.cy + oy - s * 0.7 * c.dir, c.cx + ox + s * 0.7,
                 c.cy + oy + s * 0.7 * c.dir, std::max(3.0, border * 0.28));
      }
  }
}

// A title moves the panel down 22 px and puts a 46 px plank at the top, centred and up to 260 px
// wide, so it overlaps the frame by 24 px.
Painter PanelPainter(const std::string& title, double border) {
  return [=](cairo_t* cr, int, int w, int h) {
    double top = title.empty() ? 0 : 22;
    DrawPanel(cr, 0, top, w, h - top, border);
    if (!title.empty()) {
      double pw = std::min(w * 0.6, 260.0);
      DrawPlank(cr, (w - pw) / 2, 0, pw, 46, title, kNormal);
    }
  };
}

Painter CaptionPainter(const std::string& text, TextStyle st) {
  return [=](cairo_t* cr, int, int w, int h) {
    // The width left over takes off both outline sides, the shadow and 4 px; the position is moved
    // back by half the shadow so text and shadow together stay centred.
    TextStyle s = FitText(st, text, w - 2 * st.outline_width - st.shadow - 4);
    DrawText(cr, s, text, w / 2.0 - s.shadow / 2, h / 2.0 - s.shadow / 2);
  };
}

// ---------------------------------------------------------------- creatures

static std::string Num(double v) {
  // Two decimals are enough for the SVG path data and attribute values built below.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// Marks are SVG path data about (50, 81). The star alternates outer radius 10 and inner 4.4 every
// 36 degrees from the top, so its first point is (50.00, 72.00). Unknown marks give a path with
// nothing to draw.
static std::string MarkPath(int mark) {
  switch (mark) {
    case 0: return "M43 81 a7 7 0 1 0 14 0 a7 7 0 1 0 -14 0Z";                          // dot
    case 1: return "M41 77.5 h18 a3.5 3.5 0 0 1 0 7 h-18 a3.5 3.5 0 0 1 0 -7Z";        // stripe
    case 2: {                                                                           // star
      std::string s = "M";
      for (int i = 0; i < 10; ++i) {
        double a = (-90 + i * 36) * M_PI / 180, r = (i % 2) ? 4.4 : 10;
        s += Num(50 + r * std::cos(a)) + " " + Num(82 + r * std::sin(a)) + (i < 9 ? " L" : " Z");
      }
      return s;
    }
    case 3: return "M50 73 L58.5 88 L41.5 88Z";                                          // triangle
    case 4: return "M46.5 72 h7 v5.5 h5.5 v7 h-5.5 v5.5 h-7 v-5.5 h-5.5 v-7 h5.5Z";       // cross
    case 5: return "M38 81 a5 5 0 1 0 10 0 a5 5 0 1 0 -10 0Z M52 81 a5 5 0 1 0 10 0 a5 5 0 1 0 -10 0Z";  // two dots
    case 6: return "M50 90 C37 81 40 72 50 77 C60 72 63 81 50 90Z";                     // heart
    default: return "M0 0";
  }
}

void DrawCreature(cairo_t* cr, const CreatureLook& look, int eye, double x, double y, double w, double h) {
  // Fills one value per placeholder name of the "creature" SVG template; every colour is derived
  // from look.fill.
  std::map<std::string, std::string> v;
  RGB fill = look.fill;
  v["FILL"] = HexText(fill);
  v["LIGHT"] = HexText(Lighten(fill, 0.35));
  v["DARK"] = HexText(Darken(fill, 0.28));
  v["OUTLINE"] = HexText(Darken(fill, 0.55));
  v["MARK"] = MarkPath(look.mark);
  // The mark is read by shape, not hue: a near-white mark with a dark rim on a
  // dark body, a dark mark with a light rim on a light one.
  double luma = 0.2126 * fill.r + 0.7152 * fill.g + 0.0722 * fill.b;
  bool light_body = luma > 0.5;
  v["MARKFILL"] = light_body ? HexText(Darken(fill, 0.78)) : "#fffaf0";
  v["MARKLINE"] = light_body ? "#fffaf0" : HexText(Darken(fill, 0.6));
  v["PUPIL"] = look.evil ? "#ff4a3a" : "#2a1a12";
  v["PR"] = look.evil ? "6.5" : "7.5";
  // Eye codes: 0 centred; 1 to 4 move the pupils 5 units up, left, down or right; 5 is the hurt
  // face; 6 closed eyes; 7 lowered lids. An evil look always shows lids and has a smaller red
  // pupil.
  double px = 0, py = 0;
  if (eye == 1) py = -5;
  if (eye == 2) px = -5;
  if (eye == 3) py = 5;
  if (eye == 4) px = 5;
  v["PX"] = Num(px);
  v["PY"] = Num(py);
  v["OPEN"] = (eye == 5 || eye == 6) ? "none" : "inline";
  v["CLOSED"] = eye == 6 ? "inline" : "none";
  v["OUCH"] = eye == 5 ? "inline" : "none";
  v["LIDS"] = (look.evil || eye == 7) ? "inline" : "none";
  v["LID"] = eye == 7 ? "45" : "36";
  v["LIDC"] = eye == 7 ? "52" : "44";
  const char* mouth;
  bool filled = false;
  // The hurt face always gets the round mouth 5; any mouth number not listed gets the default
  // smile.
  int mo = eye == 5 ? 5 : look.mouth;
  switch (mo) {
    case 1: mouth = "M42 62 Q50 75 58 62 Z"; filled = true; break;
    case 2: mouth = "M42 66 L58 66"; break;
    case 3: mouth = "M41 68 Q50 61 59 68"; break;
    case 4: mouth = "M37 61 Q50 77 63 61 Z"; filled = true; break;
    case 5: mouth = "M45 66 a5 6 0 1 0 10 0 a5 6 0 1 0 -10 0Z"; filled = true; break;
    default: mouth = "M40 62 Q50 71 60 62"; break;
  }
  v["MOUTH"] = mouth;
  v["MOUTHFILL"] = filled ? "#7a1f1a" : "none";
  double sq = look.squash;
  // Squash scales about (50, 94), wider by 10 % and shorter by 12 % of sq; scale 1 with sq 0.5
  // gives "scale(1.05 0.94)".
  v["BODYXF"] = "translate(50 94) scale(" + Num(look.scale * (1 + sq * 0.1)) + " " +
                Num(look.scale * (1 - sq * 0.12)) + ") translate(-50 -94)";
  v["EXTRA"] = look.extra;
  if (look.evil) {
    // The glow is drawn before the template so it lies behind the eyes.
    SoftShadow(cr, int(x + w), int(y + h), [&](cairo_t* c) {
      Ellipse(c, x + w * 0.35, y + h * 0.46, w * 0.1, h * 0.1);
      Ellipse(c, x + w * 0.65, y + h * 0.46, w * 0.1, h * 0.1);
      cairo_set_source_rgb(c, 0, 0, 0);
      cairo_fill(c);
    }, 0, 0, int(w * 0.08) + 1, 0.9, pal::kGlow);
  }
  RenderSvgTemplate(cr, "creature", v, x, y, w, h);
}

Painter CreaturePainter(CreatureLook look, int eye_frame) {
  return [=](cairo_t* cr, int frame, int w, int h) {
    // With eye_frame >= 0 every cell shows that pose; otherwise the frame is the eye code, so an
    // 8-cell strip steps through codes 0 to 7.
    DrawCreature(cr, look, eye_frame >= 0 ? eye_frame : frame, 0, 0, w, h);
  };
}

// ---------------------------------------------------------------- glows, icons

Painter GlowPainter(RGB col, double falloff, double alpha) {
  return [=](cairo_t* cr, int, int w, int h) {
    cairo_save(cr);
    // A unit circle scaled to half the cell, so the glow is an ellipse filling the cell.
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_scale(cr, w / 2.0, h / 2.0);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    for (int i = 0; i <= 12; ++i) {
      double t = i / 12.0;
      // Alpha follows (1 - t) to the power 1.6 falloff at 13 stops; falloff 1 and alpha 1 give
      // about 0.33 at t = 0.5 and 0 at the rim.
      double a = std::pow(std::max(0.0, 1 - t), 1.6 * falloff) * alpha;
      cairo_pattern_add_color_stop_rgba(p, t, col.r, col.g, col.b, a);
    }
    cairo_set_source(cr, p);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
  };
}

void DrawCoin(cairo_t* cr, double cx, double cy, double r) {
  Ellipse(cr, cx, cy, r, r);
  // The ring, raised star and gloss sizes follow r, with floors so small coins keep visible lines.
  ShadedFillRound(cr, pal::kGold, cx, cy, r, std::max(1.0, r * 0.1));
  Ellipse(cr, cx, cy, r * 0.72, r * 0.72);
  SetColor(cr, Darken(pal::kGold, 0.3), 0.8);
  cairo_set_line_width(cr, std::max(0.8, r * 0.08));
  cairo_stroke(cr);
  Star(cr, cx, cy, r * 0.45, r * 0.2, 5);
  SetColor(cr, Lighten(pal::kGold, 0.45));
  cairo_fill(cr);
  Gloss(cr, cx - r, cy - r, 2 * r, 2 * r, 0.45);
}

void DrawStarShape(cairo_t* cr, double cx, double cy, double r, RGB col) {
  cairo_save(cr);
  Star(cr, cx, cy, r, r * 0.48, 5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  ShadedFill(cr, col, cx - r, cy - r, 2 * r, 2 * r, std::max(1.0, r * 0.09));
  // The highlight star is smaller and moved up and left, toward the light.
  Star(cr, cx - r * 0.08, cy - r * 0.1, r * 0.45, r * 0.22, 5);
  SetColor(cr, Lighten(col, 0.6), 0.6);
  cairo_fill(cr);
  cairo_restore(cr);
}

void DrawGear(cairo_t* cr, double cx, double cy, double r, int teeth, double angle, RGB col) {
  cairo_save(cr);
  cairo_new_path(cr);
  double ri = r * 0.8;
  // Four vertices per tooth, 2 pi / (4 teeth) apart; the second and third sit on r and the others
  // on 0.8 r, so each tooth has a flat top. Eight teeth give 32 vertices 11.25 degrees apart.
  for (int i = 0; i < teeth * 4; ++i) {
    double a = angle + i * 2 * M_PI / (teeth * 4);
    double rr = (i % 4 == 1 || i % 4 == 2) ? r : ri;
    double px = cx + rr * std::cos(a), py = cy + rr * std::sin(a);
    if (i == 0) cairo_move_to(cr, px, py); else cairo_line_to(cr, px, py);
  }
  cairo_close_path(cr);
  cairo_new_sub_path(cr);
  // The even-odd rule makes this small circle a hole of radius 0.28 r; the restore drops the fill
  // rule again.
  cairo_arc_negative(cr, cx, cy, r * 0.28, 2 * M_PI, 0);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  ShadedFill(cr, col, cx - r, cy - r, 2 * r, 2 * r, std::max(1.2, r * 0.05));
  Ellipse(cr, cx, cy, r * 0.55, r * 0.55);
  SetColor(cr, Darken(col, 0.3), 0.5);
  cairo_set_line_width(cr, std::max(1.0, r * 0.05));
  cairo_stroke(cr);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- scenes

void DrawSky(cairo_t* cr, double w, double h, RGB top, RGB low) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, low.r, low.g, low.b);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// Five overlapping ellipses in one path, filled together as one puff.
static void Cloud(cairo_t* cr, double x, double y, double s) {
  Ellipse(cr, x, y, s * 1.0, s * 0.45);
  Ellipse(cr, x - s * 0.45, y + s * 0.05, s * 0.5, s * 0.35);
  Ellipse(cr, x + s * 0.5, y + s * 0.08, s * 0.55, s * 0.32);
  Ellipse(cr, x - s * 0.1, y - s * 0.25, s * 0.5, s * 0.42);
  Ellipse(cr, x + s * 0.3, y - s * 0.18, s * 0.4, s * 0.35);
}

void DrawClouds(cairo_t* cr, double w, double h, uint32_t seed, double alpha) {
  Rng rng(seed);
  // One cloud per 180 px of width, at least two; w 800 gives 4. Each gets a pale blue copy offset
  // by (4, 6) at a quarter of alpha, then the white-to-blue body.
  int n = std::max(2, int(w / 180));
  for (int i = 0; i < n; ++i) {
    double x = rng.Uniform(0, w), y = rng.Uniform(h * 0.05, h * 0.4), s = rng.Uniform(40, 80);
    cairo_save(cr);
    Cloud(cr, x + 4, y + 6, s);
    SetColor(cr, Hex(0x9DB3C8), 0.25 * alpha);
    cairo_fill(cr);
    Cloud(cr, x, y, s);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y - s * 0.6, 0, y + s * 0.4);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.88, 0.9, 0.96, alpha);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
  }
}

void DrawPalm(cairo_t* cr, double x, double y, double s, double lean) {
  cairo_save(cr);
  // Trunk.
  cairo_move_to(cr, x - s * 0.06, y);
  // The trunk runs from base (x, y) to a top moved by lean * 0.4 s, narrowing from 0.13 s to 0.05
  // s wide.
  cairo_curve_to(cr, x - s * 0.05, y - s * 0.5, x + lean * s * 0.3, y - s * 0.8, x + lean * s * 0.4, y - s);
  cairo_line_to(cr, x + lean * s * 0.4 + s * 0.05, y - s);
  cairo_curve_to(cr, x + lean * s * 0.3 + s * 0.05, y - s * 0.8, x + s * 0.06, y - s * 0.5, x + s * 0.07, y);
  cairo_close_path(cr);
  ShadedFill(cr, Hex(0x9A6B3A), x - s * 0.1, y - s, s * 0.3, s, 1.5);
  double tx = x + lean * s * 0.42, ty = y - s;
  for (int i = 0; i < 6; ++i) {
    // Six fronds from -170 to 30 degrees, 40 apart, each a closed curve out and back to the crown.
    double a = (-170 + i * 40) * M_PI / 180;
    double ex = tx + std::cos(a) * s * 0.55, ey = ty + std::sin(a) * s * 0.25 + s * 0.18;
    cairo_move_to(cr, tx, ty);
    cairo_curve_to(cr, tx + std::cos(a) * s * 0.3, ty - s * 0.2, ex, ey - s * 0.12, ex, ey);
    cairo_curve_to(cr, ex - std::cos(a) * s * 0.1, ey - s * 0.04, tx + std::cos(a) * s * 0.25, ty - s * 0.05, tx, ty);
    ShadedFill(cr, Hex(0x4FA53A), tx - s * 0.5, ty - s * 0.3, s, s * 0.5, 1.5);
  }
  cairo_restore(cr);
}

void DrawPine(cairo_t* cr, double x, double y, double s, RGB col) {
  cairo_save(cr);
  cairo_rectangle(cr, x - s * 0.05, y - s * 0.15, s * 0.1, s * 0.15);
  SetColor(cr, Hex(0x6B4423));
  cairo_fill(cr);
  for (int i = 0; i < 3; ++i) {
    // Three tiers, each 0.25 s higher with a half width 0.08 s smaller (0.35, 0.27, 0.19 s), each
    // with a snow cap at its tip.
    double ty = y - s * 0.15 - i * s * 0.25, hw = s * (0.35 - i * 0.08);
    cairo_move_to(cr, x, ty - s * 0.4);
    cairo_line_to(cr, x + hw, ty);
    cairo_line_to(cr, x - hw, ty);
    cairo_close_path(cr);
    ShadedFill(cr, col, x - hw, ty - s * 0.4, 2 * hw, s * 0.4, 1.5);
    // Snow cap.
    cairo_move_to(cr, x, ty - s * 0.4);
    cairo_line_to(cr, x + hw * 0.35, ty - s * 0.26);
    cairo_line_to(cr, x - hw * 0.4, ty - s * 0.25);
    cairo_close_path(cr);
    SetColor(cr, pal::kSnow, 0.9);
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

static void Hill(cairo_t* cr, double w, double h, double base_y, double amp, double freq, double phase,
                 RGB col, double outline = 0) {
  cairo_move_to(cr, 0, h);
  for (double x = 0; x <= w + 8; x += 8) {
    // Two sines weighted 0.6 and 0.4 keep the ridge within amp of base_y, sampled every 8 px past
    // the right edge; the shape is closed down to h.
    double y = base_y - amp * (0.6 * std::sin(x * freq + phase) + 0.4 * std::sin(x * freq * 2.3 + phase * 1.7));
    cairo_line_to(cr, x, y);
  }
  cairo_line_to(cr, w, h);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, base_y - amp, 0, h);
  RGB a = Lighten(col, 0.15), b = Darken(col, 0.15);
  cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void DrawAurora(cairo_t* cr, double w, double top, double depth, uint32_t seed, double alpha) {
  Rng rng(seed);
  const RGB cols[3] = {Hex(0x5BE8B0), Hex(0x7FD8F0), Hex(0x8A6BE8)};
  for (int band = 0; band < 3; ++band) {
    double ph = rng.Uniform(0, 6), f1 = rng.Uniform(0.006, 0.01), f2 = rng.Uniform(0.018, 0.026);
    RGB c = cols[band];
    for (double x = -10; x < w + 10; x += 3) {
      // Three bands stacked 0.22 depth apart, drawn as columns every 3 px, 3.2 px wide so they
      // overlap. Each column fades in from its top to full at 0.82 and out at its lower end; the
      // violet band is drawn at 0.6 strength.
      double y = top + band * depth * 0.22 + depth * 0.25 * std::sin(x * f1 + ph) + depth * 0.1 * std::sin(x * f2 + ph * 1.3);
      double len = depth * (0.45 + 0.25 * std::sin(x * 0.013 + band * 2.3 + ph));
      double a = alpha * (0.55 + 0.45 * std::sin(x * 0.031 + band + ph)) * (band == 2 ? 0.6 : 1.0);
      if (a <= 0) continue;
      cairo_pattern_t* g = cairo_pattern_create_linear(0, y - len, 0, y);
      cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0);
      cairo_pattern_add_color_stop_rgba(g, 0.82, c.r, c.g, c.b, a);
      cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
      cairo_rectangle(cr, x, y - len, 3.2, len);
      cairo_set_source(cr, g);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
    }
  }
}

static void NightSky(cairo_t* cr, double w, double h, uint32_t seed) {
  DrawSky(cr, w, h, pal::kNightTop, pal::kNightLow);
  Rng rng(seed);
  // One star per 4000 px², e.g. 120 on 800 x 600, in the top 60 %; radii over 1.4 become
  // four-point sparkles.
  for (int i = 0; i < int(w * h / 4000); ++i) {
    double x = rng.Uniform(0, w), y = rng.Uniform(0, h * 0.6), r = rng.Uniform(0.5, 1.6);
    if (r > 1.4) Star(cr, x, y, r * 2.4, r * 0.5, 4);
    else Ellipse(cr, x, y, r, r);
    cairo_set_source_rgba(cr, 1, 1, 0.9, rng.Uniform(0.4, 0.95));
    cairo_fill(cr);
  }
  DrawAurora(cr, w, h * 0.22, h * 0.3, seed + 3, 0.3);
  // A crescent moon on the upper left, where the light comes from.
  double mx = w * 0.14, my = h * 0.13, mr = std::min(w, h) * 0.045;
  cairo_pattern_t* g = cairo_pattern_create_radial(mx, my, mr, mx, my, mr * 5);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.96, 0.8, 0.3);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.96, 0.8, 0);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // Clipped to the moon's disc, the page with a hole for an offset circle is filled under the
  // even-odd rule, leaving only a crescent on the lower left.
  cairo_save(cr);
  Ellipse(cr, mx, my, mr, mr);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_new_sub_path(cr);
  cairo_arc(cr, mx + mr * 0.4, my - mr * 0.25, mr * 0.9, 0, 2 * M_PI);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  SetColor(cr, Hex(0xFFF3CF));
  cairo_fill(cr);
  cairo_restore(cr);
}

void DrawLandscape(cairo_t* cr, double w, double h, Island kind, uint32_t seed, bool with_sky) {
  bool snow = kind == Island::Snow || kind == Island::Snow2 || kind == Island::SnowEvil;
  bool evil = kind == Island::DesertEvil || kind == Island::SnowEvil;
  // Every detail draws from this one generator in a fixed order, so adding or removing a draw
  // moves everything after it.
  Rng rng(seed);
  // The second snow background is the island's night: stars, aurora, moon,
  // and the land in moonlit blue.
  const bool night = kind == Island::Snow2;
  // Only the snow branch passes colours through N; only Snow2 is drawn at night.
  auto N = [night](RGB c) { return night ? Mix(c, pal::kNightLow, 0.4) : c; };
  if (with_sky && night) {
    NightSky(cr, w, h, seed);
  } else if (with_sky) {
    if (snow) DrawSky(cr, w, h, Hex(0x9CCFF0), Hex(0xE8F4FC));
    else DrawSky(cr, w, h, pal::kSkyTop, pal::kSkyLow);
    // The sun, high on the left (the light of every picture comes from there).
    double sx = w * 0.16, sy = h * 0.16, sr = std::min(w, h) * 0.07;
    cairo_pattern_t* g = cairo_pattern_create_radial(sx, sy, sr * 0.8, sx, sy, sr * 4);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.97, 0.8, 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.97, 0.8, 0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    Ellipse(cr, sx, sy, sr, sr);
    SetColor(cr, Hex(0xFFF6D8));
    cairo_fill(cr);
    // Clouds get 0.8 of the height, so their tops lie between 4 % and 32 % of the full picture.
    DrawClouds(cr, w, h * 0.8, seed + 1);
  }
  if (snow) {
    // Far ice mountains.
    Hill(cr, w, h, h * 0.52, h * 0.12, 0.011, rng.Uniform(0, 6), N(Hex(0xC6E2F5)));
    Hill(cr, w, h, h * 0.62, h * 0.07, 0.017, rng.Uniform(0, 6), N(pal::kIce));
    for (int i = 0; i < int(w / 70); ++i)
      DrawPine(cr, rng.Uniform(0, w), h * 0.66 + rng.Uniform(-6, 10), rng.Uniform(50, 90), N(Darken(pal::kPine, 0.1)));
    Hill(cr, w, h, h * 0.78, h * 0.04, 0.009, rng.Uniform(0, 6), N(pal::kSnow));
    for (int i = 0; i < int(w / 160); ++i)
      DrawPine(cr, rng.Uniform(0, w), h * 0.84 + rng.Uniform(0, 20), rng.Uniform(90, 140), N(pal::kPine));
    if (night) {
      // Warm lit windows of far cabins between the trees.
      for (int i = 0; i < int(w / 200); ++i) {
        double x = rng.Uniform(20, w - 20), y = h * 0.7 + rng.Uniform(-4, 8);
        RoundRect(cr, x - 3, y - 3, 6, 6, 1.5);
        SetColor(cr, Hex(0xFFD34D), 0.9);
        cairo_fill(cr);
      }
    }
  } else {
    // Turquoise sea, ochre cliffs, dunes and palms.
    cairo_rectangle(cr, 0, h * 0.55, w, h * 0.1);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, h * 0.55, 0, h * 0.65);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.35, 0.78, 0.78);
    cairo_pattern_add_color_stop_rgb(p, 1, pal::kSea.r, pal::kSea.g, pal::kSea.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    Hill(cr, w, h, h * 0.5, h * 0.14, 0.013, rng.Uniform(0, 6), pal::kCliff);
    Hill(cr, w, h, h * 0.68, h * 0.05, 0.02, rng.Uniform(0, 6), Lighten(pal::kCliff, 0.3));
    for (int i = 0; i < int(w / 200) + 1; ++i)
      DrawPalm(cr, rng.Uniform(0, w), h * 0.72 + rng.Uniform(0, 10), rng.Uniform(90, 140), rng.Uniform(-0.4, 0.4));
    Hill(cr, w, h, h * 0.8, h * 0.04, 0.008, rng.Uniform(0, 6), pal::kSand);
    for (int i = 0; i < int(w / 60); ++i) {
      double x = rng.Uniform(0, w), y = rng.Uniform(h * 0.86, h * 0.98);
      // Every third tuft is a pebble; the others are five grass blades.
      if (i % 3 == 0) {
        Ellipse(cr, x, y, rng.Uniform(6, 12), rng.Uniform(3, 6));
        ShadedFill(cr, Hex(0xC9A878), x - 12, y - 6, 24, 12, 1.2);
      } else {
        for (int k = -2; k <= 2; ++k) {
          cairo_move_to(cr, x + k * 2, y);
          cairo_line_to(cr, x + k * 4, y - rng.Uniform(6, 12));
        }
        SetColor(cr, Hex(0x7FA83A), 0.9);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
      }
    }
  }
  if (evil) {
    // Evil islands get a purple wash and then a glow rising from 30 % of the height, strongest at
    // 60 % of the gradient.
    cairo_rectangle(cr, 0, 0, w, h);
    SetColor(cr, Hex(0x3A1850), 0.38);
    cairo_fill(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, h * 0.3, 0, h);
    cairo_pattern_add_color_stop_rgba(p, 0, pal::kGlow.r, pal::kGlow.g, pal::kGlow.b, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.6, pal::kGlow.r, pal::kGlow.g, pal::kGlow.b, 0.22);
    cairo_pattern_add_color_stop_rgba(p, 1, pal::kGlow.r, pal::kGlow.g, pal::kGlow.b, 0.05);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
}

Painter PropPainter(RGB base, const std::string& label, double corner) {
  return [=](cairo_t* cr, int frame, int w, int h) {
    // The margin is 6 % of the short side, at least 2; the box is w - 2.5 m wide, leaving 1.5 m at
    // the right and bottom for the shadow. A 100 x 80 cell gives m 4.8, box 88 x 68 and r = 68 *
    // corner.
    double m = std::max(2.0, std::min(w, h) * 0.06);
    double bx = m, by = m, bw = w - 2.5 * m, bh = h - 2.5 * m;
    double r = std::min(bw, bh) * corner;
    SoftShadow(cr, w, h, [&](cairo_t* c) {
      RoundRect(c, bx, by, bw, bh, r);
      cairo_set_source_rgb(c, 0, 0, 0);
      cairo_fill(c);
    }, m * 0.4, m * 0.6, int(m), 0.4);
    RoundRect(cr, bx, by, bw, bh, r);
    ShadedFill(cr, base, bx, by, bw, bh, std::max(1.5, std::min(w, h) * 0.025));
    Gloss(cr, bx, by, bw, bh, 0.3);
    // Cells under 20 px get no label.
    if (!label.empty() && std::min(w, h) >= 20) {
      TextStyle st;
      st.face = Face::Display;
      st.size = std::min(bh * 0.4, 40.0);
      st.outline_width = std::max(1.0, st.size * 0.08);
      st.shadow = 1;
      DrawText(cr, FitText(st, label, bw * 0.85), label, bx + bw / 2, by + bh / 2);
    }
  };
}

}  // namespace velmora::datagen
