// Main menu, profiles, world map, level select, level complete, scores,
// game over and credits.
#include <algorithm>
#include <cmath>
#include <vector>

#include "decl_util.h"
#include "menu_scene.h"

namespace velmora::datagen {

namespace {

// A wobbly closed loop around (cx, cy): the coast lines of the map islands.
void CoastPath(cairo_t* cr, double cx, double cy, double rx, double ry, double phase) {
  // 73 points for 72 steps: i = 72 returns to t = 2π, the start, before close_path. The radius
  // factor wobbles by at most 0.06 + 0.035 = 0.095, so the coast stays within 9.5 % of the
  // ellipse. The phase moves the bumps; rings with the same phase follow each other's shape.
  for (int i = 0; i <= 72; ++i) {
    double t = i * 2 * M_PI / 72;
    double r = 1 + 0.06 * std::sin(3 * t + phase) + 0.035 * std::sin(5 * t + phase * 2.1);
    double x = cx + rx * r * std::cos(t), y = cy + ry * r * std::sin(t);
    if (i == 0) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

// The floating islands of the world map: a rock cone under a disc of sea with
// a beach, foam, and the island's own trees and huts. `back` draws the small
// far islands (no huts). The locked snow island is wrapped in ice.
void PaintIsland(cairo_t* cr, int, int w, int h, bool snow, bool open, bool back) {
  // For island1 (360 x 260), the centre is (180, 117) and the top radii are 154.8 x 52. Every
  // later position scales from these values.
  const double cx = w / 2.0, cy = h * 0.45, rx = w * 0.43, ry = h * 0.2;
  const RGB rock = snow ? Hex(0x7F95A8) : pal::kCliff;
  const RGB rock_dark = Darken(rock, 0.3);
  // One generator serves the facets, icicles or roots, sparkles, floes, dunes and palm leans, in
  // that draw order. Adding or removing a draw anywhere moves every later random detail. Snow and
  // desert use different seeds.
  Rng rng(snow ? 5 : 7);
  // Rocky underside with a jagged tip.
  auto underside = [&](cairo_t* c) {
    // The underside runs from the left rim down to a jagged tip near (cx + 0.01 w, 0.98 h) and
    // back up to the right rim. It is a lambda because the path is needed twice, once for the fill
    // and once for the clip, and filling clears the path.
    cairo_move_to(c, cx - rx, cy);
    cairo_curve_to(c, cx - rx * 0.95, h * 0.62, w * 0.22, h * 0.78, w * 0.36, h * 0.86);
    cairo_line_to(c, w * 0.41, h * 0.84);
    cairo_curve_to(c, w * 0.45, h * 0.93, cx - w * 0.02, h * 0.98, cx + w * 0.01, h * 0.98);
    cairo_line_to(c, w * 0.55, h * 0.9);
    cairo_line_to(c, w * 0.6, h * 0.88);
    cairo_curve_to(c, w * 0.72, h * 0.78, cx + rx * 0.95, h * 0.62, cx + rx, cy);
    cairo_close_path(c);
  };
  underside(cr);
  ShadedFill(cr, rock, cx - rx, cy, 2 * rx, h - cy, 2.5);
  // Strata and facets, clipped to the rock.
  cairo_save(cr);
  underside(cr);
  cairo_clip(cr);
  // Four strata lines sit 0.085 h apart below the rim. Each bows downward by (1 - ((x - cx) /
  // rx)²) * ry * 0.6, which is 31.2 px at the middle of island1 and 0 at the rims, plus a 2.5 px
  // wiggle.
  for (int k = 1; k <= 4; ++k) {
    double yy = cy + k * h * 0.085;
    cairo_move_to(cr, cx - rx, yy);
    for (double x = cx - rx; x <= cx + rx; x += 10)
      cairo_line_to(cr, x, yy + std::sin(x * 0.07 + k) * 2.5 + (1 - std::pow((x - cx) / rx, 2)) * ry * 0.6);
    SetColor(cr, rock_dark, 0.35);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  }
  // Seven triangular facets are scattered under the rim. Each takes six random draws for its
  // position and corner offsets.
  for (int k = 0; k < 7; ++k) {
    double x = cx + rng.Uniform(-rx * 0.7, rx * 0.7), y = cy + ry + rng.Uniform(6, h * 0.3);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + rng.Uniform(8, 18), y + rng.Uniform(6, 16));
    cairo_line_to(cr, x + rng.Uniform(-4, 4), y + rng.Uniform(18, 30));
    cairo_close_path(cr);
    SetColor(cr, rock_dark, 0.28);
    cairo_fill(cr);
  }
  // Shade on the right, away from the light.
  cairo_pattern_t* sh = cairo_pattern_create_linear(cx - rx, 0, cx + rx, 0);
  cairo_pattern_add_color_stop_rgba(sh, 0, 1, 1, 1, 0.12);
  cairo_pattern_add_color_stop_rgba(sh, 0.5, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(sh, 1, 0, 0, 0.1, 0.25);
  cairo_set_source(cr, sh);
  cairo_paint(cr);
  cairo_pattern_destroy(sh);
  cairo_restore(cr);
  // The soil band under the rim: grass roots (desert) or a snow cap with icicles.
  Ellipse(cr, cx, cy + 6, rx, ry);
  SetColor(cr, snow ? Hex(0xDCEBF7) : Hex(0x8A6A36));
  cairo_fill(cr);
  if (snow) {
    // Icicles hang from the front half of the band, t 0.1π to 0.9π, where sin is positive and the
    // points lie below the centre. Each is a 6 px wide triangle with a random length of 7..18 px.
    for (int k = 0; k < 11; ++k) {
      double t = M_PI * (0.1 + 0.8 * k / 10.0);
      double x = cx + rx * std::cos(t), y = cy + 6 + ry * std::sin(t);
      double len = rng.Uniform(7, 18);
      cairo_move_to(cr, x - 3, y - 1);
      cairo_line_to(cr, x + 3, y - 1);
      cairo_line_to(cr, x, y + len);
      cairo_close_path(cr);
      SetColor(cr, Hex(0xE6F4FC));
      cairo_fill_preserve(cr);
      SetColor(cr, Hex(0x7FB4D6));
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
    }
  } else {
    // Nine roots over t 0.12π to 0.88π, each an S-curve ending 12..20 px below the edge.
    for (int k = 0; k < 9; ++k) {
      double t = M_PI * (0.12 + 0.76 * k / 8.0);
      double x = cx + rx * std::cos(t), y = cy + 6 + ry * std::sin(t);
      cairo_move_to(cr, x, y);
      cairo_curve_to(cr, x + 3, y + 6, x - 3, y + 10, x + rng.Uniform(-2, 2), y + rng.Uniform(12, 20));
      SetColor(cr, Hex(0x5E7A2A), 0.85);
      cairo_set_line_width(cr, 1.6);
      cairo_stroke(cr);
    }
  }
  // The sea on the top, lighter in the shallows.
  Ellipse(cr, cx, cy, rx, ry);
  // The shallows are lightest at a point above and left of centre, darkening to deep water at the
  // rim. fill_preserve keeps the ellipse for the dark rim stroke.
  cairo_pattern_t* sea = cairo_pattern_create_radial(cx - rx * 0.1, cy - ry * 0.1, ry * 0.4, cx, cy, rx);
  RGB deep = snow ? Hex(0x4F8DB8) : Darken(pal::kSea, 0.15), shallow = snow ? pal::kIce : Lighten(pal::kSea, 0.35);
  cairo_pattern_add_color_stop_rgb(sea, 0, shallow.r, shallow.g, shallow.b);
  cairo_pattern_add_color_stop_rgb(sea, 1, deep.r, deep.g, deep.b);
  cairo_set_source(cr, sea);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(sea);
  SetColor(cr, Darken(rock, 0.45));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // Sparkles on the water.
  for (int k = 0; k < 10; ++k) {
    double t = rng.Uniform(0, 2 * M_PI);
    double x = cx + rx * 0.9 * std::cos(t), y = cy + ry * 0.86 * std::sin(t);
    cairo_move_to(cr, x - 4, y);
    cairo_line_to(cr, x + 4, y);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
    cairo_set_line_width(cr, 1.3);
    cairo_stroke(cr);
  }
  // A waterfall spilling over the front rim (desert only: the snow sea is frozen at the edge).
  if (!snow) {
    // The fall leaves the rim 0.32 rx right of centre and ends at 0.8 h, narrowing from 14 px at
    // the top to 9 px at the bottom. Its gradient is fully transparent at the end, so it fades
    // into the air.
    double fx = cx + rx * 0.32, fy = cy + ry * 0.94;
    cairo_move_to(cr, fx - 7, fy);
    cairo_curve_to(cr, fx - 8, fy + 20, fx - 6, fy + 40, fx - 4, h * 0.8);
    cairo_line_to(cr, fx + 5, h * 0.8);
    cairo_curve_to(cr, fx + 7, fy + 40, fx + 8, fy + 20, fx + 7, fy);
    cairo_close_path(cr);
    cairo_pattern_t* fall = cairo_pattern_create_linear(0, fy, 0, h * 0.8);
    cairo_pattern_add_color_stop_rgba(fall, 0, 0.55, 0.9, 0.9, 0.95);
    cairo_pattern_add_color_stop_rgba(fall, 0.7, 0.85, 0.97, 1, 0.7);
    cairo_pattern_add_color_stop_rgba(fall, 1, 1, 1, 1, 0);
    cairo_set_source(cr, fall);
    cairo_fill(cr);
    cairo_pattern_destroy(fall);
    // Three light streaks run down the fall. The outer two run 8 px longer than the middle one (38
    // against 30).
    for (int k = -1; k <= 1; ++k) {
      cairo_move_to(cr, fx + k * 3, fy + 4);
      cairo_line_to(cr, fx + k * 3.5, fy + 30 + 8 * k * k);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
    }
  } else {
    // Ice floes along the rim.
    for (int k = 0; k < 8; ++k) {
      // Floes sit on the front half only, at angles 0.1π to 0.9π.
      double t = rng.Uniform(0.1, 0.9) * M_PI;
      double x = cx + rx * 0.88 * std::cos(t), y = cy + ry * 0.8 * std::sin(t);
      Ellipse(cr, x, y, rng.Uniform(5, 10), rng.Uniform(2, 3.5));
      SetColor(cr, pal::kSnow, 0.9);
      cairo_fill(cr);
    }
  }
  // Land: foam, beach, inland.
  const double lx = cx - rx * 0.04, ly = cy - ry * 0.06, lrx = rx * 0.74, lry = ry * 0.7;
  const double phase = snow ? 1.3 : 0.4;
  // The rings go from the outside in: a faint foam line at 1.1 / 1.14, a white foam fill at 1.03 /
  // 1.06, and the beach at 1.0, all with the same phase. Each fill covers the middle of the
  // previous ring.
  CoastPath(cr, lx, ly, lrx * 1.1, lry * 1.14, phase);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  CoastPath(cr, lx, ly, lrx * 1.03, lry * 1.06, phase);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
  cairo_fill(cr);
  CoastPath(cr, lx, ly, lrx, lry, phase);
  ShadedFill(cr, snow ? Hex(0xDCEBF7) : pal::kSand, lx - lrx, ly - lry, 2 * lrx, 2 * lry, 0);
  // The inland is shifted up-left and uses phase + 0.7, so its edge does not run parallel to the
  // beach.
  CoastPath(cr, lx - lrx * 0.04, ly - lry * 0.08, lrx * 0.8, lry * 0.74, phase + 0.7);
  ShadedFill(cr, snow ? pal::kSnow : Hex(0xB7BE62), lx - lrx, ly - lry, 2 * lrx, 2 * lry, 0);
  if (!snow) {
    // Dunes and grass tufts.
    for (int k = 0; k < 6; ++k) {
      // Six dune patches in the middle part of the land.
      double x = lx + rng.Uniform(-lrx * 0.6, lrx * 0.6), y = ly + rng.Uniform(-lry * 0.4, lry * 0.5);
      Ellipse(cr, x, y, rng.Uniform(10, 18), rng.Uniform(3, 5));
      SetColor(cr, Hex(0x8E9A45), 0.5);
      cairo_fill(cr);
    }
  } else {
    // Soft blue shadows of snow drifts.
    for (int k = 0; k < 6; ++k) {
      double x = lx + rng.Uniform(-lrx * 0.6, lrx * 0.6), y = ly + rng.Uniform(-lry * 0.4, lry * 0.5);
      Ellipse(cr, x, y, rng.Uniform(10, 18), rng.Uniform(2.5, 4));
      SetColor(cr, pal::kIce, 0.5);
      cairo_fill(cr);
    }
  }
  // Trees and huts, painted back to front.
  struct Thing { double x, y, s; int kind; };  // kind -1 tree, >= 0 hut kind
  std::vector<Thing> things;
  // Sizes scale with the width against island1's 360 px. Island2 at 340 gets k ≈ 0.944; a back
  // island at 160 gets 0.444, making its size-30 tree 13.3 px.
  const double k = w / 360.0;
  if (back) {
    // Back islands get just two trees. The front islands get five trees and three huts, and the
    // snow island swaps two hut kinds (1 and 0 in place of 0 and 2).
    things = {{lx - lrx * 0.45, ly - lry * 0.1, 30 * k, -1}, {lx + lrx * 0.35, ly + lry * 0.2, 36 * k, -1}};
  } else {
    things = {{lx - lrx * 0.62, ly - lry * 0.25, 58 * k, -1}, {lx - lrx * 0.2, ly - lry * 0.55, 66 * k, -1},
              {lx + lrx * 0.45, ly - lry * 0.45, 60 * k, -1}, {lx + lrx * 0.8, ly + lry * 0.05, 52 * k, -1},
              {lx - lrx * 0.78, ly + lry * 0.35, 44 * k, -1}, {lx - lrx * 0.28, ly + lry * 0.2, 62 * k, snow ? 1 : 0},
              {lx + lrx * 0.22, ly + lry * 0.05, 70 * k, 3}, {lx + lrx * 0.55, ly + lry * 0.45, 52 * k, snow ? 0 : 2}};
  }
  // Sorting by base y paints farther things first, so nearer ones overlap them. stable_sort keeps
  // the listed order for equal y.
  std::stable_sort(things.begin(), things.end(), [](const Thing& a, const Thing& b) { return a.y < b.y; });
  for (const Thing& t : things) {
    // Contact shadow.
    Ellipse(cr, t.x + t.s * 0.08, t.y, t.s * (t.kind < 0 ? 0.22 : 0.42), t.s * 0.08);
    cairo_set_source_rgba(cr, 0.2, 0.15, 0.1, 0.25);
    cairo_fill(cr);
    if (t.kind < 0) {
      if (snow) DrawPine(cr, t.x, t.y, t.s, pal::kPine);
      else DrawPalm(cr, t.x, t.y, t.s, rng.Uniform(-0.35, 0.35));
    } else {
      cairo_save(cr);
      // The hut's square canvas of side s is centred on t.x with its top 0.9 s above t.y, so its
      // base stands near the thing's y. HutPainter draws in its own 0..s coordinates.
      cairo_translate(cr, t.x - t.s / 2, t.y - t.s * 0.9);
      HutPainter(t.kind, snow)(cr, 0, int(t.s), int(t.s));
      cairo_restore(cr);
    }
  }
  // Only the locked snow island gets frost. Its open variant and the back islands are all declared
  // with open true.
  if (snow && !open) {
    // Locked: the whole island is held in frost, ringed by a chain of ice crystals.
    cairo_save(cr);
    // ATOP paints the blue tint only where the island already has colour and leaves transparent
    // pixels untouched, so the picture's outline is kept.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    cairo_set_source_rgba(cr, 0.62, 0.72, 0.9, 0.35);
    cairo_paint(cr);
    cairo_restore(cr);
    Ellipse(cr, cx, cy, rx * 0.96, ry * 0.9);
    cairo_set_source_rgba(cr, 0.8, 0.93, 1, 0.55);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    // Fourteen six-pointed crystals are evenly spaced round the ice ring, the first at 0.2 rad.
    for (int i = 0; i < 14; ++i) {
      double t = i * 2 * M_PI / 14 + 0.2;
      double x = cx + rx * 0.96 * std::cos(t), y = cy + ry * 0.9 * std::sin(t);
      Star(cr, x, y, 8, 3.5, 6);
      ShadedFill(cr, Hex(0xCFEAFA), x - 8, y - 8, 16, 16, 1.2);
    }
  }
}

void PaintScroll(cairo_t* cr, int frame, int w, int h) {
  // An unrolling parchment: frame 0 closed, last frame fully open.
  double t = frame / 7.0, pw = 16 + (w - 40) * t;
  double x0 = w / 2.0 - pw / 2, x1 = w / 2.0 + pw / 2;
  cairo_rectangle(cr, x0, 8, pw, h - 16);
  ShadedFill(cr, pal::kParchment, x0, 8, pw, h - 16, 1.5);
  for (double x : {x0, x1}) {
    RoundRect(cr, x - 7, 2, 14, h - 4, 7);
    ShadedFill(cr, pal::kParchmentDark, x - 7, 2, 14, h - 4, 1.8);
  }
}

void PaintMenuLayer(cairo_t* cr, int, int w, int h) {
  // The main menu scene: hills and a village clearing; the sky is left clear.
  DrawLandscape(cr, w, h, Island::Desert, 71, false);
  // A few huts of the village in the clearing, and a path between them.
  cairo_move_to(cr, 330, h);
  // The path narrows from 140 px at the bottom edge (x 330..470) to 50 px where it meets the
  // clearing at y 450.
  cairo_curve_to(cr, 360, 520, 420, 480, 470, 450);
  cairo_line_to(cr, 520, 450);
  cairo_curve_to(cr, 480, 490, 460, 540, 470, h);
  cairo_close_path(cr);
  ShadedFill(cr, Hex(0xE6C48A), 330, 450, 190, 150, 0);
  // Each hut from kMenuHuts is centred on its x with its top at its y, and painted at size s on a
  // square canvas.
  for (const MenuHut& sp : kMenuHuts) {
    cairo_save(cr);
    cairo_translate(cr, sp.x - sp.s / 2, sp.y);
    HutPainter(sp.kind, false)(cr, 0, int(sp.s), int(sp.s));
    cairo_restore(cr);
  }
  // Wooden frame posts at both sides where the ropes hang from.
  for (double x : {30.0, w - 70.0}) {
    // The side posts are 40 px wide at x 30 and w - 70 (730..770 on 800 px). The top beam
    // overhangs by 10 px on the left, right and top.
    DrawWoodRect(cr, x, 0, 40, h, 10, pal::kWood);
  }
  DrawWoodRect(cr, -10, -10, w + 20, 46, 8, pal::kWood);
}

void PaintLogo(cairo_t* cr, int, int w, int h) {
  // An uncaptioned plank inset 10 px, with the title drawn over it. FitText is given w - 80 as the
  // width, which is 360 px for the 440 px logo.
  DrawPlank(cr, 10, 10, w - 20, h - 20, "", kNormal);
  TextStyle st = Style(Face::Display, 96, pal::kHighlight);
  st.outline = Hex(0x5E3B1A);
  st.outline_width = 6;
  st.shadow = 4;
  DrawText(cr, FitText(st, "Velmora", w - 80), "Velmora", w / 2.0, h / 2.0 + 2);
}

void PaintMenuEye(cairo_t* cr, int frame, int w, int h) {
  // A creature peeking from the corner, blinking once (played once).
  CreatureLook l;
  l.fill = pal::kBlock[6];
  l.mark = 6;
  // frame % 8 maps any frame number into the eight-entry table.
  static const int eyes[8] = {0, 2, 2, 6, 0, 4, 4, 0};
  DrawCreature(cr, l, eyes[frame % 8], 0, 0, w, h);
}

// Builds a Display-face caption, size 30 unless another size is passed.
Painter LabelPainter(const std::string& text, double size = 30) {
  return CaptionPainter(text, Style(Face::Display, size));
}

}  // namespace

void DeclareMenus(Manifest& m) {
  // Menu pictures go in the "Menu" group; map, level select, scores and credits go in "Map".
  const std::string M = "Menu", P = "Map";
  const std::string mm = "data/img/gui/main_menu/", map = "data/img/map/", lv = "data/img/level_select/",
                    sc = "data/img/scores/";

  // Main menu.
  m.Image("IMAGE_MAINMENU_LAYER", M, mm + "layer.jpg", 800, 600).Masked().Paint(PaintMenuLayer);
  m.Image("IMAGE_MAINMENU_LIGHT", M, mm + "light.png", 320, 240).Paint(GlowPainter(Hex(0xFFE7A0), 1.0, 0.9));
  // The rope runs 4 px past each edge and is h - 2 = 6 px thick, so it spans the whole picture at
  // mid-height.
  m.Image("IMAGE_MAINMENU_ROPE", M, mm + "rope.png", 64, 8).Paint([](cairo_t* cr, int, int w, int h) {
    DrawRope(cr, -4, h / 2.0, w + 4, h / 2.0, h - 2);
  });
  m.Image("IMAGE_MAINMENU_BON", M, mm + "bon.png", 24, 24).Mid().Paint([](cairo_t* cr, int, int w, int h) {
    // A knob of radius 10 in the 24 px picture.
    Ellipse(cr, w / 2.0, h / 2.0, w / 2.0 - 2, h / 2.0 - 2);
    ShadedFillRound(cr, Hex(0xD2A866), w / 2.0, h / 2.0, w / 2.0 - 2, 2);
  });
  m.Image("IMAGE_MAINMENU_LOGO", M, mm + "logo.png", 440, 170).Paint(PaintLogo);
  m.Image("IMAGE_MAINMENU_LOGO_ROPE", M, mm + "logo_rope.png", 64, 8).Paint([](cairo_t* cr, int, int w, int h) {
    DrawRope(cr, -4, h / 2.0, w + 4, h / 2.0, h - 2);
  });
  m.Image("IMAGE_MAINMENU_ZEPPELIN", M, mm + "zeppelin.png", 200, 125)
      .Paint([](cairo_t* cr, int, int w, int h) { DrawAirship(cr, w, h); });
  // Four main-menu buttons, 220 x 80 and three frames each. File names come from Lower of the id.
  for (auto [id, cap] : {std::pair{"START", "Play"}, {"OPTIONS", "Options"}, {"SCORES", "Scores"}, {"QUIT", "Quit"}})
    m.Image(std::string("IMAGE_MAINMENU_BUTTON_") + id, M, mm + "button_" + Lower(id) + ".png", 220, 80).Strip(3)
        .Paint(ButtonPainter(cap));
  // The plate under the greeting and the link to the player list: dark wood
  // glazed over the sand, so that the cream letters read on it.
  m.Image("IMAGE_MAINMENU_PLATE", M, mm + "plate.png", 320, 100).Paint([](cairo_t* cr, int, int w, int h) {
    // Colours are given as byte values over 255. The 0.74 alpha on the fill lets the sand show
    // through; the lighter border is drawn at 0.9.
    RoundRect(cr, 3, 3, w - 6, h - 6, 18);
    cairo_set_source_rgba(cr, 0x3A / 255.0, 0x24 / 255.0, 0x12 / 255.0, 0.74);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0x8A / 255.0, 0x5A / 255.0, 0x2B / 255.0, 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  });
  m.Image("IMAGE_MAINMENU_EYE", M, mm + "eye.png", 64, 64).Strip(8, 90).Paint(PaintMenuEye);
  m.Image("IMAGE_GUI_DIALOG_REDRICE_BIG", M, mm + "redrice_big.png", 120, 120).Strip(10, 100)
      .Paint([](cairo_t* cr, int f, int w, int h) {
        // 0-4 hop squash, 5 idle, 6-7 talking faces, 8 look up, 9 blink.
        CreatureLook l = CharacterLook(Character::Redrice);
        // The tables are indexed with f directly, so f must stay within 0..9, matching the strip's
        // 10 frames.
        static const double squash[10] = {0.3, 0.15, 0, -0.1, 0, 0, 0, 0, 0, 0};
        static const int eyes[10] = {0, 0, 0, 0, 0, 0, 4, 2, 1, 6};
        static const int mouth[10] = {4, 4, 4, 4, 4, 0, 1, 4, 0, 0};
        // Squash starts at 0.3 on frame 0, passes 0 at frame 2 and reaches -0.1 at frame 3.
        l.squash = squash[f];
        l.mouth = mouth[f];
        DrawCreature(cr, l, eyes[f], 0, 0, w, h);
      });
  m.Image("IMAGE_MAINMENU_MODE_FRAME", M, mm + "mode_frame.png", 260, 220).Paint(PanelPainter());
  for (auto [id, cap] : {std::pair{"NORMAL", "Normal"}, {"RELAXED", "Relaxed"}, {"LEVEL", "Choose level"}})
    m.Image(std::string("IMAGE_MAINMENU_BUTTON_") + id, M, mm + "button_" + Lower(id) + ".png", 200, 46).Strip(3)
        .Paint(ButtonPainter(cap));
  m.Image("IMAGE_MAINMENU_USER_FRAME", M, mm + "user_frame.png", 320, 330).Paint(PanelPainter("Players"));
  // A 214 x 28 pill in 55 % translucent gold with a 2 px wooden edge.
  m.Image("IMAGE_MAINMENU_SELECTOR", M, mm + "selector.png", 214, 28).Mid().Paint([](cairo_t* cr, int, int w, int h) {
    RoundRect(cr, 1, 1, w - 2, h - 2, h / 2.0 - 1);
    cairo_set_source_rgba(cr, 1, 0.83, 0.3, 0.55);
    cairo_fill_preserve(cr);
    SetColor(cr, pal::kWood);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  });
  m.Image("IMAGE_MAINMENU_BUTTON_NEW", M, mm + "button_new.png", 110, 40).Strip(3).Paint(ButtonPainter("New"));
  m.Image("IMAGE_MAINMENU_BUTTON_DELETE", M, mm + "button_delete.png", 110, 40).Strip(3).Paint(ButtonPainter("Delete"));
  m.Image("IMAGE_MAINMENU_ARROW_UP", M, mm + "arrow_up.png", 40, 40).Strip(3).Paint(RoundButtonPainter(Glyph::Up));
  m.Image("IMAGE_MAINMENU_ARROW_DOWN", M, mm + "arrow_down.png", 40, 40).Strip(3).Paint(RoundButtonPainter(Glyph::Down));

  // World map.
  m.Image("IMAGE_NIGHT_SKY", P, map + "night_sky.png", 256, 256).Paint([](cairo_t* cr, int, int w, int h) {
    // Seed 99 fixes the 70 stars. Radii over 1.5 become four-pointed stars; the rest are dots.
    Rng rng(99);
    for (int i = 0; i < 70; ++i) {
      double x = rng.Uniform(0, w), y = rng.Uniform(0, h), r = rng.Uniform(0.6, 1.8);
      if (r > 1.5) {
        Star(cr, x, y, r * 2.2, r * 0.5, 4);
      } else {
        Ellipse(cr, x, y, r, r);
      }
      cairo_set_source_rgba(cr, 1, 1, 0.9, rng.Uniform(0.5, 1));
      cairo_fill(cr);
    }
  });
  // The three flags are snow, open and back. island1 is desert. island2 is locked snow with frost,
  // and island2_open is the same without. Both back islands are open and small.
  m.Image("IMAGE_MAP_ISLAND1", P, map + "island1.png", 360, 260).Mid()
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintIsland(cr, f, w, h, false, true, false); });
  m.Image("IMAGE_MAP_ISLAND2", P, map + "island2.png", 340, 250).Mid()
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintIsland(cr, f, w, h, true, false, false); });
  m.Image("IMAGE_MAP_ISLAND2_OPEN", P, map + "island2_open.png", 340, 250).Mid()
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintIsland(cr, f, w, h, true, true, false); });
  m.Image("IMAGE_MAP_BACK_ISLAND1", P, map + "back_island1.png", 160, 110).Mid()
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintIsland(cr, f, w, h, false, true, true); });
  m.Image("IMAGE_MAP_BACK_ISLAND2", P, map + "back_island2.png", 140, 100).Mid()
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintIsland(cr, f, w, h, true, true, true); });
  // Eight frames, so PaintScroll's t = frame / 7 runs from closed to fully open.
  m.Image("IMAGE_MAP_SCROLL", P, map + "scroll.png", 220, 56).Strip(8, 60).Mid().Paint(PaintScroll);
  m.Image("IMAGE_MAP_YELLOWROCKS", P, map + "yellowrocks.png", 190, 40).Mid()
      .Paint(CaptionPainter("Yellow Rocks", Style(Face::Display, 26, pal::kInk)));
  m.Image("IMAGE_MAP_SNOWBALL", P, map + "snowball.png", 190, 40).Mid()
      .Paint(CaptionPainter("Snowball", Style(Face::Display, 26, pal::kInk)));
  m.Image("IMAGE_COMPLETED", P, map + "completed.png", 130, 130).Mid().Paint([](cairo_t* cr, int, int w, int h) {
    // A gold star at 0.45 w with a check mark drawn 4 px below the centre.
    DrawStarShape(cr, w / 2.0, h / 2.0, w * 0.45, pal::kGold);
    DrawGlyph(cr, Glyph::Check, w / 2.0, h / 2.0 + 4, w * 0.16, pal::kBlock[1]);
  });
  m.Image("IMAGE_MAP_BACK", P, map + "back.png", 480, 106).Paint(PanelPainter("", 12));
  for (auto [id, cap] : {std::pair{"CONTINUE", "Continue"}, {"NEWGAME", "New game"}, {"MAINMENU", "Main menu"}})
    m.Image(std::string("IMAGE_MAP_BT_") + id, P, map + "bt_" + Lower(id) + ".png", 150, 46).Strip(3).Paint(ButtonPainter(cap));

  // Level select.
  m.Image("IMAGE_LEVEL_BACK", P, lv + "back.jpg", 800, 600).Jpeg().Paint([](cairo_t* cr, int, int w, int h) {
    // The landscape is dimmed by a 35 % brown wash so the frames on top stand out.
    DrawLandscape(cr, w, h, Island::Desert, 81, true);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source_rgba(cr, 0.23, 0.14, 0.07, 0.35);
    cairo_fill(cr);
  });
  m.Image("IMAGE_LEVEL_FRAME", P, lv + "frame.png", 380, 230).Paint(PanelPainter());
  // A padlock. The shackle arc runs from π to 2π, the upper half in cairo's downward y, centred
  // 10.4 px above cy. The body is 52 x 41.6 below it.
  m.Image("IMAGE_LEVEL_LOCKED", P, lv + "locked.png", 160, 160).Paint([](cairo_t* cr, int, int w, int h) {
    RoundRect(cr, 2, 2, w - 4, h - 4, 16);
    cairo_set_source_rgba(cr, 0.15, 0.1, 0.08, 0.6);
    cairo_fill(cr);
    double s = 26, cx = w / 2.0, cy = h / 2.0 + 8;
    cairo_arc(cr, cx, cy - s * 0.4, s * 0.7, M_PI, 2 * M_PI);
    SetColor(cr, Hex(0x8A8478));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    RoundRect(cr, cx - s, cy - s * 0.4, 2 * s, 1.6 * s, 6);
    ShadedFill(cr, pal::kGold, cx - s, cy - s * 0.4, 2 * s, 1.6 * s, 2.5);
  });
  m.Image("IMAGE_LEVEL_BORDER", P, lv + "border.png", 180, 180).Paint([](cairo_t* cr, int, int w, int h) {
    // Even-odd of the rounded rectangle and the inner square leaves an 8 px frame whose inner
    // corners are square.
    RoundRect(cr, 4, 4, w - 8, h - 8, 18);
    cairo_rectangle(cr, 12, 12, w - 24, h - 24);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    ShadedFill(cr, pal::kWood, 4, 4, w - 8, h - 8, 2.5);
  });
  m.Image("IMAGE_LEVEL_SELECTOR", P, lv + "selector.png", 180, 180).Paint([](cairo_t* cr, int, int w, int h) {
    RoundRect(cr, 3, 3, w - 6, h - 6, 18);
    cairo_set_source_rgba(cr, 1, 0.83, 0.3, 0.9);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
  });
  // Five level-select buttons, 130 x 46 and three frames each.
  for (auto [id, cap] : {std::pair{"PLAY", "Play"}, {"RANDOM", "Random"}, {"BACK", "Back"}, {"RETRY", "Retry"},
                         {"SKIP", "Skip"}})
    m.Image(std::string("IMAGE_BUTTON_") + id, P, lv + "button_" + Lower(id) + ".png", 130, 46).Strip(3).Paint(ButtonPainter(cap));
  // The locked Play and Random buttons are single frames.
  m.Image("IMAGE_BUTTON_PLAY_LOCKED", P, lv + "button_play_locked.png", 130, 46).Paint(ButtonPainter("Play", kLocked));
  m.Image("IMAGE_BUTTON_RANDOM_LOCKED", P, lv + "button_random_locked.png", 130, 46).Paint(ButtonPainter("Random", kLocked));

  // Level complete, scores, game over.
  m.Image("IMAGE_COMPLETE_FRAME", P, sc + "complete_frame.png", 330, 450).Paint(PanelPainter("Well done!"));
  m.Image("IMAGE_SCORES_FRAME", P, sc + "scores_frame.png", 330, 450).Paint(PanelPainter());
  m.Image("IMAGE_SCORES_NORMAL", P, sc + "scores_normal.png", 200, 40).Mid().Paint(LabelPainter("Normal", 30));
  m.Image("IMAGE_SCORES_RELAXED", P, sc + "scores_relaxed.png", 200, 40).Mid().Paint(LabelPainter("Relaxed", 30));
  // Six caption pictures; file names come from Lower of the id.
  for (auto [id, cap] : {std::pair{"SCORE", "Score"}, {"COMBOS", "Combos"}, {"MAX_COMBO", "Max combo"},
                         {"ORBICS", "Orbs"}, {"TIME_BONUS", "Time bonus"}, {"TOTAL_SCORE", "Total"}})
    m.Image(std::string("IMAGE_") + id, P, sc + Lower(id) + ".png", 120, 30).Mid()
        .Paint(CaptionPainter(cap, Style(Face::Display, 22, pal::kInk)));
  // Two overlapping coins. The upper-right one is drawn second, so it lies on top.
  m.Image("IMAGE_COINS", P, sc + "coins.png", 36, 36).Mid().Paint([](cairo_t* cr, int, int w, int h) {
    DrawCoin(cr, w * 0.4, h * 0.55, w * 0.32);
    DrawCoin(cr, w * 0.6, h * 0.42, w * 0.32);
  });
  m.Image("IMAGE_NO", P, sc + "no.png", 90, 30).Paint(CaptionPainter("none", Style(Face::Display, 22, Hex(0xC0453A))));
  m.Image("IMAGE_STAR", P, sc + "star.png", 40, 40).Mid().Paint([](cairo_t* cr, int, int w, int h) {
    DrawStarShape(cr, w / 2.0, h / 2.0 + 1, w / 2.0 - 2, pal::kGold);
  });
  m.Image("IMAGE_CLOCK", P, sc + "clock.png", 56, 58).Paint([](cairo_t* cr, int, int w, int h) {
    // A gold ring of radius 25 with a cream face at 0.8 of it.
    double cx = w / 2.0, cy = h / 2.0 + 1, r = 25;
    Ellipse(cr, cx, cy, r, r);
    ShadedFillRound(cr, pal::kGold, cx, cy, r, 2);
    Ellipse(cr, cx, cy, r * 0.8, r * 0.8);
    ShadedFillRound(cr, Hex(0xFFF8E6), cx, cy, r * 0.8, 1.2);
  });
  m.Image("IMAGE_GAMEOVER", P, sc + "gameover.jpg", 800, 600).Jpeg().Paint([](cairo_t* cr, int, int w, int h) {
    // The evil desert landscape under a 40 % purple wash.
    DrawLandscape(cr, w, h, Island::DesertEvil, 91, true);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source_rgba(cr, 0.1, 0.05, 0.15, 0.4);
    cairo_fill(cr);
  });
  m.Image("IMAGE_GAMEOVER_TEXT_01", P, sc + "gameover_text_01.png", 520, 120).Mid()
      .Paint(CaptionPainter("Game over", Style(Face::Display, 90, pal::kGlow)));
  // Only i == 1 uses the singular "skip".
  for (int i = 1; i <= 3; ++i)
    m.Image("IMAGE_SKIP" + std::to_string(i), P, sc + "skip" + std::to_string(i) + ".png", 220, 34)
        .Paint(CaptionPainter(std::to_string(i) + (i == 1 ? " skip left" : " skips left"), Style(Face::Comic, 22)));

  // Credits.
  m.Image("IMAGE_CREDITS_BACK_01", P, "data/img/credits/back_01.jpg", 800, 500).Mid().Jpeg()
      .Paint([](cairo_t* cr, int, int w, int h) { DrawLandscape(cr, w, h, Island::Desert, 101, true); });
  // The second credits backdrop is the snow landscape, with a different seed from the first.
  m.Image("IMAGE_CREDITS_BACK_02", P, "data/img/credits/back_02.jpg", 800, 500).Mid().Jpeg()
      .Paint([](cairo_t* cr, int, int w, int h) { DrawLandscape(cr, w, h, Island::Snow, 103, true); });
  // The credits picture itself: decl_credits.cpp.
}

}  // namespace velmora::datagen
