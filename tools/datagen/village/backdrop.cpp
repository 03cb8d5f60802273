// The ground pictures of both villages, painted in village coordinates
// from the same ground description the walk graph is laid on: the cliffs,
// the cave, the sea and the gorge of the desert; the rock face, the falls,
// the stream and the geysers of the snow. The sky stays transparent (the
// game tiles its own, tinted by the time of day). Worn paths follow the
// plain links of the walk graph, so the ground shows where people walk.
#include <cmath>

#include "art.h"
#include "paint.h"
#include "village/ground.h"
#include "village/village.h"

namespace velmora::datagen::village {

namespace {

// Consumes the current path, so each shape is built just before its Fill.
void Fill(cairo_t* cr, RGB c, double a = 1) {
  SetColor(cr, c, a);
  cairo_fill(cr);
}

// Round caps and joins are set on the context and stay set for later strokes.
void Stroke(cairo_t* cr, RGB c, double w, double a = 1) {
  SetColor(cr, c, a);
  cairo_set_line_width(cr, w);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// Fills the current path with a vertical blend from a at y0 to b at y1. The context keeps its own
// reference to the pattern, so it can be released right after the fill.
void VGradient(cairo_t* cr, double y0, double y1, RGB a, RGB b) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// Worn paths along the plain links of the graph.
void WornPaths(cairo_t* cr, const Village& v, RGB col, double alpha) {
  // Links hold 1-based node numbers, hence the a - 1 and b - 1 lookups.
  const auto& n = v.graph.nodes;
  cairo_save(cr);
  // Every line and disc is drawn opaque into a group and then painted once at `alpha`, so
  // crossings and joints don't get darker where strokes overlap.
  cairo_push_group(cr);
  for (auto [a, b] : v.graph.links) {
    // A link is skipped when either end node has an owner; only links between two ownerless nodes
    // leave a trail.
    if (!n[a - 1].owner.empty() || !n[b - 1].owner.empty()) continue;
    // Trails run 6 units below the node points, the same offset as the discs below.
    cairo_move_to(cr, n[a - 1].x, n[a - 1].y + 6);
    cairo_line_to(cr, n[b - 1].x, n[b - 1].y + 6);
  }
  SetColor(cr, col);
  cairo_set_line_width(cr, 13);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  // The discs reuse the colour set above; radius 9 is a little wider than the 13-wide line, so
  // each meeting point shows as a patch.
  for (const auto& x : n)
    if (x.owner.empty()) {
      cairo_arc(cr, x.x, x.y + 6, 9, 0, 2 * M_PI);
      cairo_fill(cr);
    }
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

// Tufts, pebbles and shells scattered over open ground away from the paths.
void Litter(cairo_t* cr, const Ground& g, const Village& v, double x0, double x1, unsigned seed) {
  // A fixed seed gives the same scatter on every run. There are (x1 - x0) / 9 tries, 137 for the
  // desert range -40..1200, and rejected tries are not replaced.
  Rng rng(seed);
  for (int i = 0; i < int((x1 - x0) / 9); ++i) {
    double x = rng.Uniform(x0, x1), y = rng.Uniform(130, 598);
    if (!g.Open(x, y)) continue;
    bool near_path = false;
    // Distance is tested against every node, owned or not, so litter keeps 18 units from all of
    // them.
    for (const auto& n : v.graph.nodes) near_path = near_path || std::hypot(n.x - x, n.y - y) < 18;
    if (near_path) continue;
    // Low kinds draw a five-blade tuft, middle kinds a pebble, and the rest a flat shell or snow
    // patch.
    int kind = rng.Int(0, 5);
    if (kind <= 2) {
      for (int k = -2; k <= 2; ++k) {
        cairo_move_to(cr, x + k * 1.5, y);
        cairo_line_to(cr, x + k * 3.2, y - rng.Uniform(5, 10));
      }
      Stroke(cr, g.snow ? Hex(0x7FA08A) : Hex(0x86A83A), 1.4, 0.85);
    } else if (kind <= 4) {
      Ellipse(cr, x, y, rng.Uniform(2, 4.5), rng.Uniform(1.5, 3));
      ShadedFill(cr, g.snow ? Hex(0xA8B4C4) : Hex(0xC2A47C), x - 4, y - 3, 8, 6, 0.8);
    } else {
      Ellipse(cr, x, y, rng.Uniform(5, 9), rng.Uniform(1.5, 2.5));
      Fill(cr, g.snow ? Hex(0xFFFFFF) : Hex(0xF6E2B0), 0.7);
    }
  }
}

void Props(cairo_t* cr, const Ground& g, bool back_half) {
  // Props behind (smaller y) first; each half of the list drawn once.
  std::vector<Prop> ps = g.props;
  // A copy is sorted so the ground's own list keeps its order. The stable sort keeps props with
  // equal y in list order, so lower props paint over higher ones.
  std::stable_sort(ps.begin(), ps.end(), [](const Prop& a, const Prop& b) { return a.y < b.y; });
  for (const auto& p : ps) {
    // Props above y 300 are drawn only in the back pass and the rest only in the front pass. The
    // callers run the back pass first.
    if ((p.y < 300) != back_half) continue;
    // Soft contact shadow.
    cairo_save(cr);
    cairo_translate(cr, p.x + p.size * 0.08, p.y);
    cairo_scale(cr, p.size * 0.28, p.size * 0.07);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    Fill(cr, Hex(0x2A1A10), 0.22);
    switch (p.kind) {
      // The lean comes from the x position. For x = 100, 100 % 3 = 1 gives no lean, and x = 101
      // gives 0.25. A negative x yields remainders down to -2, so leans down to -0.75.
      case Prop::Palm: DrawPalm(cr, p.x, p.y, p.size, (int(p.x) % 3 - 1) * 0.25); break;
      case Prop::Pine: DrawPine(cr, p.x, p.y, p.size, pal::kPine); break;
      case Prop::Rock:
        cairo_move_to(cr, p.x - p.size * 0.7, p.y);
        cairo_curve_to(cr, p.x - p.size * 0.8, p.y - p.size * 0.9, p.x + p.size * 0.5, p.y - p.size * 1.1,
                       p.x + p.size * 0.75, p.y);
        cairo_close_path(cr);
        ShadedFill(cr, g.snow ? Hex(0x8E9AAE) : Hex(0xB07A48), p.x - p.size, p.y - p.size, 2 * p.size, p.size, 2);
        if (g.snow) {
          // A snow cap on the rock's upper face, drawn after the rock body.
          Ellipse(cr, p.x - p.size * 0.1, p.y - p.size * 0.72, p.size * 0.45, p.size * 0.16);
          Fill(cr, pal::kSnow);
        }
        break;
      case Prop::Bush:
        for (int k = -1; k <= 1; ++k) {
          // Three overlapping lobes; the middle one sits 3 units higher. Each lobe is filled on
          // its own before the next is built.
          Ellipse(cr, p.x + k * p.size * 0.4, p.y - p.size * 0.4 - (k == 0) * 3, p.size * 0.5, p.size * 0.42);
          ShadedFill(cr, g.snow ? Hex(0x3E7A5A) : Hex(0x6FA83A), p.x - p.size, p.y - p.size, 2 * p.size, p.size, 1.4);
        }
        break;
      case Prop::Cactus: {
        RoundRect(cr, p.x - p.size * 0.12, p.y - p.size, p.size * 0.24, p.size, p.size * 0.12);
        ShadedFill(cr, Hex(0x4E9A4A), p.x - p.size * 0.12, p.y - p.size, p.size * 0.24, p.size, 1.6);
        for (int side : {-1, 1}) {
          // The right arm joins higher (0.55 of the height) than the left (0.42), so the two arms
          // don't mirror.
          double ax = p.x + side * p.size * 0.12, ay = p.y - p.size * (side > 0 ? 0.55 : 0.42);
          cairo_move_to(cr, ax, ay);
          cairo_line_to(cr, ax + side * p.size * 0.22, ay);
          cairo_line_to(cr, ax + side * p.size * 0.22, ay - p.size * 0.25);
          // The same elbow path is stroked twice, first darker and 1.6 wider, then lighter, which
          // leaves a thin outline. Stroke consumes the path, so it is rebuilt in between.
          Stroke(cr, Hex(0x3E7A3A), p.size * 0.16 + 1.6);
          cairo_move_to(cr, ax, ay);
          cairo_line_to(cr, ax + side * p.size * 0.22, ay);
          cairo_line_to(cr, ax + side * p.size * 0.22, ay - p.size * 0.25);
          Stroke(cr, Hex(0x56A852), p.size * 0.16);
        }
        break;
      }
      case Prop::Snowman:
        for (int k = 0; k < 3; ++k) {
          // Balls shrink and rise. With size s: radius 0.3s at 0.22s up, 0.23s at 0.58s, and 0.16s
          // at 0.94s.
          double r = p.size * (0.3 - k * 0.07), y = p.y - p.size * (0.22 + k * 0.36);
          Ellipse(cr, p.x, y, r, r * 0.95);
          ShadedFillRound(cr, pal::kSnow, p.x, y, r, 1.4);
        }
        // The nose starts at the top ball's centre height (0.94 of size) and points right.
        cairo_move_to(cr, p.x + 1, p.y - p.size * 0.94);
        cairo_line_to(cr, p.x + 10, p.y - p.size * 0.92);
        Stroke(cr, pal::kOrange, 2.5);
        break;
      case Prop::Crate:
        // The crate's bottom edge sits on p.y, and it is 0.8 of its width tall.
        cairo_rectangle(cr, p.x - p.size / 2, p.y - p.size * 0.8, p.size, p.size * 0.8);
        ShadedFill(cr, pal::kWoodLight, p.x - p.size / 2, p.y - p.size * 0.8, p.size, p.size * 0.8, 1.4);
        if (g.snow) {
          Ellipse(cr, p.x, p.y - p.size * 0.8, p.size * 0.5, 3);
          Fill(cr, pal::kSnow);
        }
        break;
    }
  }
}

// ---------------------------------------------------------------- desert

void DesertCliffs(cairo_t* cr, const Ground& g) {
  // The back ridge: a band of ochre cliffs above the plateau, with strata
  // and green on its rim.
  auto ridge = [&](double x) { return 34 + 18 * std::sin(x * 0.009 + 1) + 10 * std::sin(x * 0.031); };
  // The band opens at (120, 160), so its west end is a straight edge up to the ridge. The top
  // follows the ridge east, and the bottom comes back 6 below the ground's back line.
  cairo_move_to(cr, 120, 160);
  for (double x = 120; x <= 1210; x += 10) cairo_line_to(cr, x, ridge(x));
  for (double x = 1210; x >= 120; x -= 10) cairo_line_to(cr, x, g.BackLine(x) + 6);
  cairo_close_path(cr);
  // The gradient runs from y 20 to 140, so the cliff darkens toward its foot whatever the ridge
  // height.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 20, 0, 140);
  RGB top = Lighten(pal::kCliff, 0.15), bot = Darken(pal::kCliff, 0.2);
  cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
  cairo_pattern_add_color_stop_rgb(p, 1, bot.r, bot.g, bot.b);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Four wavy strata lines, 20 apart, start 16 below the ridge. Each is held at the back line so
  // none runs onto the sand.
  for (int k = 0; k < 4; ++k) {
    cairo_move_to(cr, 120, 0);
    for (double x = 120; x <= 1210; x += 12) {
      double y = ridge(x) + 16 + k * 20 + 4 * std::sin(x * 0.05 + k);
      if (y > g.BackLine(x)) y = g.BackLine(x);
      // x starts exactly at 120, so this test catches the first sample and replaces the move to
      // (120, 0) above.
      if (x == 120) cairo_move_to(cr, x, y);
      else cairo_line_to(cr, x, y);
    }
    Stroke(cr, Darken(pal::kCliff, 0.3), 1.6, 0.45);
  }
  // The same generator feeds the 60 cracks and then the rim's green, so a change in the cracks
  // moves every rim tuft.
  Rng r(31);
  for (int i = 0; i < 60; ++i) {
    double x = r.Uniform(130, 1200), y0 = ridge(x) + r.Uniform(6, 40);
    cairo_move_to(cr, x, y0);
    cairo_rel_line_to(cr, r.Uniform(-3, 3), r.Uniform(10, 24));
    Stroke(cr, Darken(pal::kCliff, 0.4), 1.4, 0.5);
  }
  // Green along the rim.
  for (double x = 126; x < 1205; x += r.Uniform(10, 22)) {
    Ellipse(cr, x, ridge(x) + 2, r.Uniform(6, 12), r.Uniform(3, 5));
    ShadedFill(cr, Hex(0x6FA83A), x - 10, ridge(x) - 4, 20, 10, 1.2);
  }
  // The cave: a dark mouth with a timber frame (the old quarry).
  double cx = 255, base = 128;
  cairo_move_to(cr, cx - 34, base);
  cairo_curve_to(cr, cx - 36, base - 52, cx + 36, base - 52, cx + 34, base);
  cairo_close_path(cr);
  cairo_pattern_t* d = cairo_pattern_create_linear(0, base - 40, 0, base);
  cairo_pattern_add_color_stop_rgb(d, 0, 0.12, 0.07, 0.05);
  cairo_pattern_add_color_stop_rgb(d, 1, 0.3, 0.18, 0.1);
  cairo_set_source(cr, d);
  cairo_fill(cr);
  cairo_pattern_destroy(d);
  // Two 42-tall posts stand inside the mouth's edges, under a 72-wide lintel.
  for (double px : {cx - 30, cx + 26}) {
    RoundRect(cr, px, base - 40, 5, 42, 2);
    ShadedFill(cr, pal::kWood, px, base - 40, 5, 42, 1.2);
  }
  RoundRect(cr, cx - 36, base - 44, 72, 7, 3);
  ShadedFill(cr, pal::kWoodLight, cx - 36, base - 44, 72, 7, 1.4);
  // A cart rail coming out of it.
  for (double t = 0; t < 1; t += 0.2) {
    double y = base + t * 22, x = cx - 6 + t * 8;
    cairo_move_to(cr, x - 8, y);
    cairo_line_to(cr, x + 8, y);
  }
  Stroke(cr, pal::kWoodDark, 2, 0.8);
}

void DesertSea(cairo_t* cr, const Ground& g) {
  // The sea fills the west: the horizon, the gorge and the coast.
  cairo_rectangle(cr, -520, 88, 700, 520);
  VGradient(cr, 88, 600, Hex(0x68CFC8), Hex(0x1E8E9A));
  cairo_move_to(cr, -520, 88);
  cairo_line_to(cr, 180, 88);
  Stroke(cr, Hex(0xE9FBF6), 1.5, 0.8);
  Rng r(5);
  for (int i = 0; i < 70; ++i) {
    double x = r.Uniform(-500, 150), y = r.Uniform(100, 598);
    cairo_move_to(cr, x, y);
    // Wave length grows with depth, 12 + 0.02·y: about 14 near the horizon and 24 at the bottom.
    cairo_rel_curve_to(cr, 4, -2, 8, -2, 12 + y * 0.02, 0);
    Stroke(cr, Hex(0xFFFFFF), 1.3, 0.35);
  }
  // The dock's mesa: a flat rock standing in the sea with a landing deck.
  auto mesa_top = [&](cairo_t* c) {
    cairo_move_to(c, -500, 118);
    cairo_curve_to(c, -300, 108, -120, 110, -56, 124);
    cairo_curve_to(c, -40, 170, -44, 230, -60, 262);
    cairo_curve_to(c, -200, 276, -400, 270, -500, 262);
    cairo_close_path(c);
  };
  // Its cliff face down to the water.
  cairo_move_to(cr, -500, 250);
  cairo_line_to(cr, -60, 250);
  cairo_curve_to(cr, -50, 290, -60, 320, -80, 340);
  cairo_curve_to(cr, -200, 350, -400, 345, -500, 345);
  cairo_close_path(cr);
  ShadedFill(cr, Darken(pal::kCliff, 0.1), -500, 250, 450, 95, 0);
  // A thin foam line where the face meets the water.
  Ellipse(cr, -270, 344, 240, 8);
  Fill(cr, Hex(0xFFFFFF), 0.45);
  mesa_top(cr);
  ShadedFill(cr, pal::kSand, -500, 108, 460, 170, 2);
  // The clip keeps the planks inside the mesa's outline.
  cairo_save(cr);
  mesa_top(cr);
  cairo_clip(cr);
  // The landing deck of planks with mooring posts.
  for (int i = 0; i < 9; ++i) {
    // Nine slanted planks 14 apart, 12 wide at the top and offset 4 at the bottom. Their shade
    // cycles every three planks at mix 0, 0.3 and 0.6.
    double x = -190 + i * 14;
    cairo_move_to(cr, x, 150);
    cairo_line_to(cr, x + 12, 150);
    cairo_line_to(cr, x + 16, 226);
    cairo_line_to(cr, x + 4, 226);
    cairo_close_path(cr);
    ShadedFill(cr, Mix(pal::kWoodLight, pal::kWood, (i % 3) * 0.3), x, 150, 16, 76, 1);
  }
  // The clip ends here, so the mooring posts can stand above the mesa's edge.
  cairo_restore(cr);
  // One post at each corner of the deck.
  for (auto [px, py] : {std::pair{-196.0, 150.0}, {-60.0, 152.0}, {-190.0, 228.0}, {-56.0, 228.0}}) {
    RoundRect(cr, px - 4, py - 22, 8, 26, 3);
    ShadedFill(cr, pal::kWood, px - 4, py - 22, 8, 26, 1.4);
  }
  DrawRope(cr, -196, 132, -60, 134, 2);
  // The plateau's west cliff falling into the gorge and the sea.
  cairo_move_to(cr, g.ShoreX(100), 100);
  for (double y = 100; y <= 600; y += 10) cairo_line_to(cr, g.ShoreX(y), y);
  for (double y = 600; y >= 100; y -= 10) cairo_line_to(cr, g.ShoreX(y) - 26 - (600 - y) * 0.02, y + 30);
  cairo_close_path(cr);
  ShadedFill(cr, Darken(pal::kCliff, 0.15), -60, 100, 240, 520, 0);
  // Foam dots trace the band's lower edge where it meets the water.
  for (double y = 120; y < 600; y += 10) {
    Ellipse(cr, g.ShoreX(y) - 24 - (600 - y) * 0.02, y + 30, 10, 3);
    Fill(cr, Hex(0xFFFFFF), 0.35);
  }
}

void DesertPlateau(cairo_t* cr, const Ground& g, const Village& v) {
  // The sand, from the foot of the cliffs down to the picture's bottom.
  auto land = [&](cairo_t* c) {
    // The sand's top edge is min(back line, 132) - 2, never lower than y 130. Its west edge
    // follows the shore line from y 96 to the bottom.
    cairo_move_to(c, g.ShoreX(96), 96);
    for (double x = g.ShoreX(96); x <= 1210; x += 10) cairo_line_to(c, x, std::min(g.BackLine(x), 132.0) - 2);
    cairo_line_to(c, 1210, 600);
    cairo_line_to(c, g.ShoreX(600), 600);
    for (double y = 600; y >= 96; y -= 10) cairo_line_to(c, g.ShoreX(y), y);
    cairo_close_path(c);
  };
  land(cr);
  VGradient(cr, 110, 600, Hex(0xE6C788), Hex(0xF2DCA6));
  // Clipping to the sand keeps dunes, ripples, shade, paths and litter off the sea and the cliffs.
  cairo_save(cr);
  land(cr);
  cairo_clip(cr);
  // Dune swells lit from the upper left.
  Rng r(9);
  for (int i = 0; i < 26; ++i) {
    double x = r.Uniform(-40, 1200), y = r.Uniform(150, 600), w = r.Uniform(90, 220);
    Ellipse(cr, x, y, w, w * 0.14);
    // A diagonal blend, light at the upper left, clear in the middle and brown at the lower right,
    // shades each swell.
    cairo_pattern_t* p = cairo_pattern_create_linear(x - w, y - w * 0.14, x + w * 0.4, y + w * 0.14);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.97, 0.86, 0.35);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.6, 0.4, 0.2, 0.16);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  // Ripples in the sand.
  for (int i = 0; i < 90; ++i) {
    double x = r.Uniform(-40, 1200), y = r.Uniform(140, 600);
    cairo_move_to(cr, x, y);
    cairo_rel_curve_to(cr, 6, -3, 12, -3, 18, 0);
    Stroke(cr, Hex(0xC9A46A), 1.2, 0.35);
  }
  // The shade at the cliff's foot.
  cairo_move_to(cr, 100, 100);
  for (double x = 100; x <= 1210; x += 10) cairo_line_to(cr, x, g.BackLine(x) + 2);
  for (double x = 1210; x >= 100; x -= 10) cairo_line_to(cr, x, g.BackLine(x) + 26);
  cairo_close_path(cr);
  cairo_pattern_t* sh = cairo_pattern_create_linear(0, 110, 0, 160);
  cairo_pattern_add_color_stop_rgba(sh, 0, 0.45, 0.25, 0.1, 0.35);
  cairo_pattern_add_color_stop_rgba(sh, 1, 0.45, 0.25, 0.1, 0);
  cairo_set_source(cr, sh);
  cairo_fill(cr);
  cairo_pattern_destroy(sh);
  WornPaths(cr, v, Hex(0xD2AA70), 0.22);
  // The portal's round of flat stones (the standing stones are drawn by the game).
  Ellipse(cr, 572, 530, 66, 24);
  Fill(cr, Hex(0xB8925C), 0.5);
  for (int k = 0; k < 10; ++k) {
    double a = k * 2 * M_PI / 10;
    Ellipse(cr, 572 + std::cos(a) * 56, 530 + std::sin(a) * 20, 9, 4);
    ShadedFill(cr, Hex(0xA89A88), 560, 520, 24, 20, 1);
  }
  // The fire's blackened ring of stones and sand.
  Ellipse(cr, 470, 398, 44, 16);
  Fill(cr, Hex(0x9A7A50), 0.35);
  // Litter is drawn last inside the clip so it lands only on sand and over the paths.
  Litter(cr, g, v, -40, 1200, 77);
  cairo_restore(cr);
}

// ---------------------------------------------------------------- snow

void SnowMountains(cairo_t* cr, const Ground& g) {
  // Far peaks in ice blue, then the snowy slope the village sits on.
  Rng r(12);
  // A zigzag skyline from x -730: each peak is 90–170 wide, its tip at y 20–70 and its valley at y
  // 90–120. The last peak may run past 1980 before the path closes at (1980, 200).
  cairo_move_to(cr, -730, 200);
  double x = -730;
  while (x < 1980) {
    double peak = r.Uniform(20, 70), w = r.Uniform(90, 170);
    cairo_line_to(cr, x + w * 0.5, peak);
    cairo_line_to(cr, x + w, r.Uniform(90, 120));
    x += w;
  }
  cairo_line_to(cr, 1980, 200);
  cairo_close_path(cr);
  VGradient(cr, 20, 200, Hex(0xC6E2F5), Hex(0x9CC4E4));
  // Snow on the peaks.
  Rng r2(12);
  x = -730;
  while (x < 1980) {
    double peak = r2.Uniform(20, 70), w = r2.Uniform(90, 170);
    // The valley draw is thrown away so r2 stays in step with the skyline's three draws per peak.
    r2.Uniform(90, 120);
    cairo_move_to(cr, x + w * 0.5 - w * 0.16, peak + 22);
    cairo_line_to(cr, x + w * 0.5, peak);
    cairo_line_to(cr, x + w * 0.5 + w * 0.18, peak + 24);
    cairo_line_to(cr, x + w * 0.5 + w * 0.05, peak + 18);
    cairo_line_to(cr, x + w * 0.5 - w * 0.05, peak + 26);
    cairo_close_path(cr);
    Fill(cr, Hex(0xFFFFFF), 0.85);
    x += w;
  }
  // Far pines on the foothills.
  for (int i = 0; i < 46; ++i) DrawPine(cr, r.Uniform(-720, 1970), r.Uniform(120, 140), r.Uniform(26, 44), Mix(pal::kPine, Hex(0x9CC4E4), 0.5));
  (void)g;
}

void SnowGroundPaint(cairo_t* cr, const Ground& g, const Village& v) {
  auto land = [&](cairo_t* c) {
    cairo_move_to(c, -730, 600);
    // The snow's top edge runs 12 above the back line across the whole width, from x -730 to 1980.
    for (double x = -730; x <= 1980; x += 10) cairo_line_to(c, x, g.BackLine(x) - 12);
    cairo_line_to(c, 1980, 600);
    cairo_close_path(c);
  };
  land(cr);
  // Clipping to the snow keeps drifts, paths, edges, vents and litter below the mountains.
  VGradient(cr, 120, 600, Hex(0xE4EFF8), Hex(0xF8FBFE));
  cairo_save(cr);
  land(cr);
  cairo_clip(cr);
  Rng r(21);
  // Forty drifts with a white upper left and a blue lower right, like the desert's dunes.
  for (int i = 0; i < 40; ++i) {
    double x = r.Uniform(-720, 1970), y = r.Uniform(150, 600), w = r.Uniform(90, 240);
    Ellipse(cr, x, y, w, w * 0.13);
    cairo_pattern_t* p = cairo_pattern_create_linear(x - w, y - w * 0.13, x + w * 0.4, y + w * 0.13);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.7);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.45, 0.6, 0.85, 0.18);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  WornPaths(cr, v, Hex(0xC2D4E8), 0.3);
  // The tower's knoll.
  Ellipse(cr, 115, 150, 90, 26);
  Fill(cr, Hex(0xD2E2F0), 0.6);
  // The far west edge: the island drops into the sea.
  cairo_move_to(cr, -730, 130);
  cairo_line_to(cr, -575, 140);
  cairo_curve_to(cr, -560, 300, -585, 450, -570, 600);
  cairo_line_to(cr, -730, 600);
  cairo_close_path(cr);
  VGradient(cr, 130, 600, Hex(0x7FB2D6), Hex(0x3F78A8));
  // ... and the far east edge.
  cairo_move_to(cr, 1980, 130);
  cairo_line_to(cr, 1675, 140);
  cairo_curve_to(cr, 1660, 300, 1690, 450, 1672, 600);
  cairo_line_to(cr, 1980, 600);
  cairo_close_path(cr);
  VGradient(cr, 130, 600, Hex(0x7FB2D6), Hex(0x3F78A8));
  // Geyser vents.
  for (auto [gx, gy] : {std::pair{262.0, 480.0}, {747.0, 482.0}}) {
    Ellipse(cr, gx, gy + 2, 30, 12);
    ShadedFill(cr, Hex(0x8E9AAE), gx - 30, gy - 10, 60, 24, 1.6);
    Ellipse(cr, gx, gy, 16, 6);
    Fill(cr, Hex(0x4A6A8A));
    Ellipse(cr, gx - 3, gy - 1, 8, 2.5);
    Fill(cr, Hex(0xA9D8F0), 0.8);
  }
  // The litter range -560..1660 stays inside the two sea edges, which lie near -575 and 1672.
  Litter(cr, g, v, -560, 1660, 91);
  cairo_restore(cr);
}

void SnowRocks(cairo_t* cr, const Ground& g) {
  // The rock face round the cave (the game draws the gate in its mouth).
  auto face = [&](cairo_t* c) {
    cairo_move_to(c, 282, 280);
    cairo_curve_to(c, 276, 200, 290, 110, 330, 70);
    cairo_curve_to(c, 380, 40, 440, 44, 480, 70);
    cairo_curve_to(c, 520, 90, 560, 110, 572, 150);
    cairo_line_to(c, 572, 268);
    cairo_curve_to(c, 540, 276, 500, 272, 470, 280);
    cairo_close_path(c);
  };
  face(cr);
  ShadedFill(cr, Hex(0x7F8EA6), 280, 44, 292, 236, 2.5);
  cairo_save(cr);
  face(cr);
  cairo_clip(cr);
  // 24 cracks, then 10 snow patches, from one generator, all kept inside the face by the clip.
  Rng r(44);
  for (int i = 0; i < 24; ++i) {
    double x = r.Uniform(290, 570), y = r.Uniform(70, 270);
    cairo_move_to(cr, x, y);
    cairo_rel_line_to(cr, r.Uniform(-8, 8), r.Uniform(10, 26));
    Stroke(cr, Hex(0x5A6880), 1.6, 0.6);
  }
  for (int i = 0; i < 10; ++i) {
    double x = r.Uniform(300, 560), y = r.Uniform(60, 200);
    Ellipse(cr, x, y, r.Uniform(10, 22), r.Uniform(3, 6));
    Fill(cr, pal::kSnow, 0.9);
  }
  cairo_restore(cr);
  // A snow ridge on the face's left shoulder, drawn after the clip ends so it may overhang the
  // edge.
  cairo_move_to(cr, 292, 118);
  cairo_curve_to(cr, 300, 96, 314, 80, 330, 70);
  Stroke(cr, pal::kSnow, 5, 0.9);
  // The cave mouth behind the gate's arch.
  cairo_move_to(cr, 312, 276);
  cairo_line_to(cr, 312, 180);
  cairo_curve_to(cr, 312, 140, 438, 140, 438, 180);
  cairo_line_to(cr, 438, 276);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 150, 0, 276);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.1, 0.12, 0.24);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.24, 0.3, 0.46);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // The falls' cliff notch, the falling water and its pool.
  double wx = 498;
  cairo_move_to(cr, wx - 18, 120);
  cairo_curve_to(cr, wx - 22, 180, wx - 22, 240, wx - 26, 280);
  cairo_line_to(cr, wx + 26, 280);
  cairo_curve_to(cr, wx + 22, 240, wx + 22, 180, wx + 18, 120);
  cairo_close_path(cr);
  Fill(cr, Hex(0x4A5A74), 0.7);
  cairo_move_to(cr, wx - 12, 126);
  cairo_curve_to(cr, wx - 14, 200, wx - 16, 250, wx - 18, 282);
  cairo_line_to(cr, wx + 18, 282);
  cairo_curve_to(cr, wx + 16, 250, wx + 14, 200, wx + 12, 126);
  cairo_close_path(cr);
  // A horizontal blend brightest just left of centre (0.45) makes the water look rounded.
  cairo_pattern_t* w = cairo_pattern_create_linear(wx - 14, 0, wx + 14, 0);
  cairo_pattern_add_color_stop_rgba(w, 0, 0.55, 0.8, 0.95, 0.95);
  cairo_pattern_add_color_stop_rgba(w, 0.45, 0.9, 0.98, 1, 0.95);
  cairo_pattern_add_color_stop_rgba(w, 1, 0.5, 0.75, 0.92, 0.95);
  cairo_set_source(cr, w);
  cairo_fill(cr);
  cairo_pattern_destroy(w);
  // Icicles along the falls' lip.
  for (double x = wx - 30; x <= wx + 30; x += 6) {
    if (std::fabs(x - wx) < 13) continue;
    cairo_move_to(cr, x - 2, 122);
    cairo_line_to(cr, x, 136 + std::fmod(x * 7, 9));
    cairo_line_to(cr, x + 2, 122);
    cairo_close_path(cr);
    Fill(cr, Hex(0xDDF2FF));
  }
  // The pool at the foot of the falls, with a white glint on its surface.
  Ellipse(cr, 500, 284, 50, 16);
  ShadedFill(cr, Hex(0x7FC2E4), 450, 268, 100, 32, 2);
  Ellipse(cr, 500, 282, 22, 5);
  Fill(cr, Hex(0xFFFFFF), 0.7);
  (void)g;
}

void SnowStream(cairo_t* cr, const Ground& g) {
  // The frozen pond at the stream's head, then the stream running south
  // under the foreground bridge to the ledge of the lower falls.
  Ellipse(cr, 884, 282, 74, 22);
  ShadedFill(cr, Hex(0xBFE2F4), 810, 260, 148, 44, 2);
  for (int k = 0; k < 5; ++k) {
    cairo_move_to(cr, 840 + k * 18, 274 + (k % 2) * 8);
    cairo_rel_line_to(cr, 14, 4);
  }
  Stroke(cr, Hex(0xFFFFFF), 1.4, 0.8);
  // The stream is 68 wide at y 296 and widens by 0.03 per unit down each side: about 86 wide at y
  // 600. It runs down the left edge and back up the right.
  cairo_move_to(cr, g.StreamX(296) - 34, 296);
  for (double y = 296; y <= 600; y += 8) cairo_line_to(cr, g.StreamX(y) - 34 - (y - 296) * 0.03, y);
  for (double y = 600; y >= 296; y -= 8) cairo_line_to(cr, g.StreamX(y) + 34 + (y - 296) * 0.03, y);
  cairo_close_path(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 296, 0, 600);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.45, 0.72, 0.88);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.2, 0.5, 0.74);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Snowy banks.
  for (int side : {-1, 1}) {
    cairo_move_to(cr, g.StreamX(296) + side * 34, 296);
    for (double y = 296; y <= 600; y += 8) cairo_line_to(cr, g.StreamX(y) + side * (34 + (y - 296) * 0.03), y);
    Stroke(cr, Hex(0xFFFFFF), 7, 0.95);
    cairo_move_to(cr, g.StreamX(296) + side * 30, 300);
    for (double y = 300; y <= 600; y += 8) cairo_line_to(cr, g.StreamX(y) + side * (30 + (y - 296) * 0.03), y);
    Stroke(cr, Hex(0x8DBAD8), 1.5, 0.9);
  }
  // Ripples and the ledge where the lower falls drop.
  Rng r(8);
  for (int i = 0; i < 30; ++i) {
    // Ripples stay within 18 of the centre line, well inside the 34 half-width.
    double y = r.Uniform(310, 590), x = g.StreamX(y) + r.Uniform(-18, 18);
    cairo_move_to(cr, x, y);
    cairo_rel_curve_to(cr, 3, -2, 7, -2, 10, 0);
    Stroke(cr, Hex(0xFFFFFF), 1.2, 0.5);
  }
  // The ledge is an 88-wide dark stroke across the stream at y 500.
  cairo_move_to(cr, g.StreamX(500) - 44, 500);
  cairo_line_to(cr, g.StreamX(500) + 44, 500);
  Stroke(cr, Hex(0x5E7A96), 5, 0.8);
}

}  // namespace

// Paints the desert's ground; (0,0) of `cr` is the village origin.
void PaintDesertBackdrop(cairo_t* cr) {
  // Order matters. The sea goes first so the cliffs and plateau cover its east part. Back props
  // come before front ones, and the east sea wedge comes last so it covers anything past the
  // break.
  const Ground& g = DesertGround();
  const Village& v = Desert();
  DesertSea(cr, g);
  DesertCliffs(cr, g);
  DesertPlateau(cr, g, v);
  Props(cr, g, true);
  Props(cr, g, false);
  // The east end: the plateau breaks off above the sea.
  cairo_move_to(cr, 1210, 80);
  cairo_line_to(cr, 1100, 110);
  cairo_curve_to(cr, 1090, 260, 1110, 420, 1096, 600);
  cairo_line_to(cr, 1210, 600);
  cairo_close_path(cr);
  VGradient(cr, 80, 600, Hex(0x68CFC8), Hex(0x1E8E9A));
  // The same curve as the wedge's edge is stroked 8 wide as the cliff lip.
  cairo_move_to(cr, 1100, 110);
  cairo_curve_to(cr, 1090, 260, 1110, 420, 1096, 600);
  Stroke(cr, Darken(pal::kCliff, 0.2), 8);
}

// The mountains come first and the snow covers their foot. The rocks and stream are drawn
// unclipped over the snow, and the props come last so they stand over the stream.
void PaintSnowBackdrop(cairo_t* cr) {
  const Ground& g = SnowGround();
  const Village& v = Snow();
  SnowMountains(cr, g);
  SnowGroundPaint(cr, g, v);
  SnowRocks(cr, g);
  SnowStream(cr, g);
  Props(cr, g, true);
  Props(cr, g, false);
}

}  // namespace velmora::datagen::village

namespace velmora::datagen::village {

// The foreground bridge over the stream (300 x 130 at village (733, 307)):
// a snowy timber arch on stone abutments at both banks, open underneath so
// the stream shows through; it passes in front of walkers beneath it.
void PaintSnowBridge(cairo_t* cr, int w, int h) {
  // The deck rises on a half sine. With top 52 and rise 26, deck(0) = deck(1) = 78 at the banks
  // and deck(0.5) = 52 mid-span. For w = 300 the span runs x 40..260.
  const double l = 40, r = w - 40, top = 52, rise = 26;
  auto deck = [&](double t) { return top + rise - rise * std::sin(t * M_PI); };
  // Abutments of rounded stones at both ends.
  for (double ax : {l - 18, r - 22}) {
    cairo_move_to(cr, ax, deck(ax < w / 2 ? 0 : 1) + 4);
    cairo_line_to(cr, ax + 40, deck(ax < w / 2 ? 0.1 : 0.9) + 8);
    cairo_line_to(cr, ax + 44, h - 8);
    cairo_line_to(cr, ax - 4, h - 6);
    cairo_close_path(cr);
    ShadedFill(cr, Hex(0x8E9AAE), ax - 4, top, 48, h - top, 2);
    // Seeding with ax gives each abutment its own fixed stone jitter. For h = 130 the grid is rows
    // at y 92, 103 and 114, with columns at ax + 2, 15 and 28.
    Rng rng{uint32_t(ax)};
    for (double y = top + 40; y < h - 12; y += 11)
      for (double x = ax + 2; x < ax + 38; x += 13) {
        RoundRect(cr, x + rng.Uniform(-1, 1), y, 11, 9, 3.5);
        ShadedFill(cr, Mix(Hex(0x9CA6B2), Hex(0xB8C0CA), rng.Uniform(0, 1)), x, y, 11, 9, 0.8);
      }
    Ellipse(cr, ax + 20, h - 8, 30, 6);
    Fill(cr, pal::kSnow);
  }
  // The arched deck: a thick beam with planks, lit from above.
  cairo_move_to(cr, l - 20, deck(0) + 2);
  for (double t = 0; t <= 1.0001; t += 0.05) cairo_line_to(cr, l + (r - l) * t, deck(t));
  cairo_line_to(cr, r + 20, deck(1) + 2);
  cairo_line_to(cr, r + 20, deck(1) + 18);
  for (double t = 1; t >= -0.0001; t -= 0.05) cairo_line_to(cr, l + (r - l) * t, deck(t) + 16);
  cairo_line_to(cr, l - 20, deck(0) + 18);
  cairo_close_path(cr);
  ShadedFill(cr, Hex(0x8A5A30), l - 20, top, r - l + 40, rise + 20, 2);
  // Plank seams every 0.045 of the span, stroked together.
  for (double t = 0.03; t < 1; t += 0.045) {
    double x = l + (r - l) * t;
    cairo_move_to(cr, x, deck(t) + 3);
    cairo_line_to(cr, x, deck(t) + 15);
  }
  SetColor(cr, Hex(0x5E3B1A), 0.6);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // The arch beam underneath.
  cairo_move_to(cr, l, deck(0) + 16);
  for (double t = 0; t <= 1.0001; t += 0.05) cairo_line_to(cr, l + (r - l) * t, deck(t) + 22 + 10 * std::sin(t * M_PI) * 0);
  SetColor(cr, Hex(0x6E4326));
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  // Icicles under the deck.
  Rng ice(7);
  for (double t = 0.12; t < 0.9; t += 0.06) {
    double x = l + (r - l) * t, y = deck(t) + 22, len = ice.Uniform(5, 13);
    cairo_move_to(cr, x - 2, y);
    cairo_line_to(cr, x, y + len);
    cairo_line_to(cr, x + 2, y);
    cairo_close_path(cr);
    SetColor(cr, Hex(0xDDF2FF), 0.95);
    cairo_fill_preserve(cr);
    SetColor(cr, Hex(0x8DBAD8));
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
  }
  // Railing: posts with snow caps and two rails.
  for (double t = 0; t <= 1.0001; t += 0.125) {
    double x = l + (r - l) * t, y = deck(t);
    RoundRect(cr, x - 3, y - 26, 6, 28, 2);
    ShadedFill(cr, Hex(0x9A6540), x - 3, y - 26, 6, 28, 1.2);
    Ellipse(cr, x, y - 27, 4.5, 2.8);
    SetColor(cr, pal::kSnow);
    cairo_fill(cr);
  }
  // Two rails 10 and 22 above the deck, below the 26-tall posts.
  for (double k : {10.0, 22.0}) {
    cairo_move_to(cr, l, deck(0) - k);
    for (double t = 0; t <= 1.0001; t += 0.05) cairo_line_to(cr, l + (r - l) * t, deck(t) - k);
    SetColor(cr, Hex(0x7A4E2C));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  // Snow along the top rail and on the deck's edge.
  cairo_move_to(cr, l, deck(0) - 24);
  for (double t = 0; t <= 1.0001; t += 0.05) cairo_line_to(cr, l + (r - l) * t, deck(t) - 24);
  SetColor(cr, pal::kSnow);
  cairo_set_line_width(cr, 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_stroke(cr);
  // The deck's snow runs 18 past each end, matching the beam's overhang.
  cairo_move_to(cr, l - 18, deck(0));
  for (double t = 0; t <= 1.0001; t += 0.05) cairo_line_to(cr, l + (r - l) * t, deck(t) - 1);
  cairo_line_to(cr, r + 18, deck(1));
  SetColor(cr, pal::kSnow);
  cairo_set_line_width(cr, 5);
  cairo_stroke(cr);
}

}  // namespace velmora::datagen::village
