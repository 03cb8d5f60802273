// The pictures the shell and the interface use: loading screen, cursors,
// wide-screen borders, lights, buttons, check boxes, sliders, panels and the
// conversation frames and portraits.
#include <algorithm>
#include <cmath>

#include "decl_util.h"

namespace velmora::datagen {

namespace {

// Draws the named SVG template scaled into the rectangle 0, 0, w, h and ignores the frame index.
// The other two cursor painters differ from this one only in the template name.
void PaintCursorArrow(cairo_t* cr, int, int w, int h) {
  RenderSvgTemplate(cr, "cursor_arrow", {}, 0, 0, w, h);
}
void PaintCursorHand(cairo_t* cr, int, int w, int h) {
  RenderSvgTemplate(cr, "cursor_hand", {}, 0, 0, w, h);
}
void PaintCursorNo(cairo_t* cr, int, int w, int h) {
  RenderSvgTemplate(cr, "cursor_no", {}, 0, 0, w, h);
}

// The rotation is frame * π/16 radians. Frame 0 sits at 0, frame 4 at π/4 and frame 7 at 7π/16.
// The gear is centred with a radius of 0.42 w, which is 13.44 px on the 32 px cursor.
void PaintBusy(cairo_t* cr, int frame, int w, int h) {
  // A turning gear.
  DrawGear(cr, w / 2.0, h / 2.0, w * 0.42, 8, frame * (M_PI / 4) / 8 * 2, pal::kGold);
}

// The loading sign, symmetric about its middle: the empty slot is at
// (103, 58), 400 x 36, and the picture is 2 * 103 + 400 wide, so when the
// sign is centred on the 800 px screen (at x 97) the slot and the fill are
// centred too; drawn at the old fixed place (197, 242) with the fill at
// (300, 300) the slot still matches the fill. A beam rests on the backdrop's
// posts, two ropes hold the plank, and the creatures wait below.
void PaintLoadingEmpty(cairo_t* cr, int, int w, int h) {
  // The slot rectangle in picture coordinates. The plank, the dark rim and the shadow are all
  // sized from these four numbers, so moving the slot moves them with it. The declared picture
  // width for IMAGE_LOADING_EMPTY is 2 * sx + sw = 606, so changing sx or sw means changing that
  // size as well.
  const double sx = 103, sy = 58, sw = 400, sh = 36;
  const double mid = w / 2.0;
  // The beam spans x 40 to w - 40, which is 40..566 in the 606 px picture. Its straps are centred
  // at 44 + 12 = 56 and 538 + 12 = 550. With the sign placed at x 97 those become 153 and 647, the
  // post positions in PaintLoadingBack, so changing this inset or the picture width breaks that
  // match.
  const double bx0 = 40, bx1 = w - 40.0;  // the beam
  // The beam across the top, with iron straps where it rests on the posts.
  SoftShadow(cr, w, h, [&](cairo_t* c) {
    // The shadow is cast by the beam and the plank together, using the same rectangles and radii
    // they are drawn with below. Keep these shapes in step with those calls.
    RoundRect(c, bx0, 2, bx1 - bx0, 24, 8);
    RoundRect(c, sx - 22, 38, sw + 44, 76, 30);
    cairo_set_source_rgb(c, 0, 0, 0);
    cairo_fill(c);
  }, 2, 5, 5, 0.5);
  DrawWoodRect(cr, bx0, 2, bx1 - bx0, 24, 8, pal::kWood);
  // Places one strap near each end of the beam. Each strap is 24 px wide and 28 px tall, a little
  // taller than the 24 px beam so it wraps over it, and carries two rivets at y 7 and 20.
  for (double x : {bx0 + 4, bx1 - 28}) {
    RoundRect(cr, x, 0, 24, 28, 3);
    ShadedFill(cr, pal::kSteel, x, 0, 24, 28, 1.5);
    for (double y : {7.0, 20.0}) {
      Ellipse(cr, x + 12, y, 2.2, 2.2);
      ShadedFillRound(cr, Darken(pal::kSteel, 0.3), x + 12, y, 2.2, 0.8);
    }
  }
  // Ropes from the beam to the plank, tied round the beam.
  for (double rx : {mid - 150, mid + 150}) {
    DrawRope(cr, rx, 10, rx, 50, 6);
    RoundRect(cr, rx - 7, 4, 14, 18, 5);
    ShadedFill(cr, Hex(0xD2A866), rx - 7, 4, 14, 18, 1.5);
    Ellipse(cr, rx, 48, 7, 5);
    ShadedFillRound(cr, Hex(0xD2A866), rx, 48, 7, 1.5);
  }
  // The plank with the slot.
  DrawWoodRect(cr, sx - 22, 38, sw + 44, 76, 30, pal::kWood);
  // A dark rim 3 px wider than the slot on every side goes down first, so the slot looks cut into
  // the plank.
  RoundRect(cr, sx - 3, sy - 3, sw + 6, sh + 6, 18);
  SetColor(cr, Hex(0x3B2512));
  cairo_fill(cr);
  RoundRect(cr, sx, sy, sw, sh, 16);
  // The slot is dark at the top and lighter toward the bottom, so it reads as a groove lit from
  // above. The colours are close to the empty slider track in PaintTrack.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, sy, 0, sy + sh);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.27, 0.17, 0.09);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.42, 0.29, 0.17);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  // The pattern can be released right after the fill, because cairo keeps its own reference while
  // the pattern is set as source.
  cairo_pattern_destroy(p);
  // Creatures of every colour waiting under the sign; the orange one in the
  // middle is bigger and looks up at the bar.
  struct Spot { int colour; double dx, size; int eyes; };
  // Each spot gives a kBlock colour index, an x offset from the middle, a square size and the eyes
  // value passed to DrawCreature. The offsets mirror around 0 so the row stays centred under the
  // sign. The middle creature, at size 78, stands out against the others' 42..46.
  const Spot spots[7] = {{1, -215, 42, 4}, {6, -150, 44, 4}, {4, -88, 46, 1},
                         {3, 0, 78, 1},    {2, 88, 46, 1},   {0, 150, 44, 2}, {5, 215, 42, 6}};
  for (const Spot& sp : spots) {
    CreatureLook c;
    c.fill = pal::kBlock[sp.colour];
    c.mark = sp.colour;
    // Colours 0, 3 and 6 get mouth 4; every other colour gets mouth 0.
    c.mouth = sp.colour % 3 == 0 ? 4 : 0;
    double x = mid + sp.dx - sp.size / 2, y = h - 4 - sp.size;
    // Each shadow is an ellipse 0.4 of the creature's size wide, sitting 2 px above its bottom
    // edge. It is drawn before the creature, so the body covers its upper half.
    SoftShadow(cr, w, h, [&](cairo_t* sc) {
      Ellipse(sc, x + sp.size / 2, y + sp.size - 2, sp.size * 0.4, 4);
      cairo_set_source_rgb(sc, 0, 0, 0);
      cairo_fill(sc);
    }, 0, 0, 3, 0.5, RGB{0.1, 0.08, 0.15});
    DrawCreature(cr, c, sp.eyes, x, y, sp.size, sp.size);
  }
}

// The loading screen's backdrop: a night over the sea with both islands
// floating far away, a soft aurora, and a wooden deck with two posts that
// carry the beam of the loading sign (posts at x 153 and 647, under the
// beam's straps when the sign is centred).
void PaintLoadingBack(cairo_t* cr, int, int w, int h) {
  // The sky, stars and aurora stay above y 400. The sea fills the screen from there down, and the
  // deck from y 458 covers its lower part.
  const double horizon = 400;
  DrawSky(cr, w, horizon, pal::kNightTop, pal::kNightLow);
  // Aurora ribbons.
  for (int band = 0; band < 2; ++band) {
    // The aurora is built from vertical strips 3.2 px wide placed every 3 px, so neighbours
    // overlap by 0.2 px and leave no seams. The run starts 20 px before the canvas and ends 20 px
    // after it, so the ribbon's ends fall outside the picture.
    for (double x = -20; x < w + 20; x += 3) {
      // y is the bottom of the strip. Two sines make a wavy line around y 70 for the first band
      // and y 110 for the second, swinging by up to 42 px.
      double y = 70 + band * 40 + 30 * std::sin(x * 0.008 + band * 1.7) + 12 * std::sin(x * 0.021 + band);
      // The strip height swings between 40 and 100 px, so the ribbon's top edge waves
      // independently of its bottom.
      double len = 70 + 30 * std::sin(x * 0.013 + band * 2.3);
      // Along each strip the alpha rises from 0 at the top to a at 80 % of the height, then drops
      // back to 0 at the bottom, which softens both edges. The peak alpha a itself ranges from
      // 0.06 to 0.26 along x.
      cairo_pattern_t* g = cairo_pattern_create_linear(0, y - len, 0, y);
      double a = 0.16 + 0.1 * std::sin(x * 0.03 + band);
      RGB c = band ? Hex(0x8A6BE8) : Hex(0x5BE8B0);
      cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0);
      cairo_pattern_add_color_stop_rgba(g, 0.8, c.r, c.g, c.b, a);
      cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
      cairo_rectangle(cr, x, y - len, 3.2, len);
      cairo_set_source(cr, g);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
    }
  }
  // A constant seed keeps the 90 stars in the same places on each run. Each star draws three
  // values and then an alpha, so adding a draw anywhere shifts every star after it.
  Rng rng(404);
  for (int i = 0; i < 90; ++i) {
    // Stars stay at least 40 px above the horizon. Radii over 1.35 become four-pointed stars with
    // outer radius r * 2.4 (3.6 for r 1.5); the rest are small round dots.
    double x = rng.Uniform(0, w), y = rng.Uniform(0, horizon - 40), r = rng.Uniform(0.5, 1.6);
    if (r > 1.35) Star(cr, x, y, r * 2.4, r * 0.5, 4);
    else Ellipse(cr, x, y, r, r);
    cairo_set_source_rgba(cr, 1, 1, 0.9, rng.Uniform(0.4, 0.95));
    cairo_fill(cr);
  }
  // The moon on the upper left, where the light of every picture comes from.
  cairo_pattern_t* glow = cairo_pattern_create_radial(110, 90, 20, 110, 90, 140);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.96, 0.8, 0.35);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.96, 0.8, 0);
  cairo_set_source(cr, glow);
  cairo_paint(cr);
  cairo_pattern_destroy(glow);
  // A crescent: the disc less a shifted disc.
  cairo_save(cr);
  Ellipse(cr, 110, 90, 30, 30);
  // Clipping to the moon disc keeps the fill inside it. The path below is the whole canvas plus a
  // disc shifted 12 px right and 8 px up. Under even-odd, points inside that shifted disc are
  // crossed twice and stay empty, so only the rim of the moon outside it is filled: a crescent lit
  // toward the lower left.
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 122, 82, 27, 0, 2 * M_PI);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  SetColor(cr, Hex(0xFFF3CF));
  cairo_fill(cr);
  cairo_restore(cr);
  // The two islands floating far off: desert on the left, snow on the right.
  auto island = [&](double cx, double cy, double s, RGB top, RGB rock, bool snow) {
    // Draws one island. A rock bowl runs from (cx - s, cy) down to a point 0.9 s below the centre
    // and back, filled with rock mixed 45 % toward the night colour so it sits back in the haze.
    // The top is a flat ellipse 0.28 s deep, mixed 35 %.
    cairo_move_to(cr, cx - s, cy);
    cairo_curve_to(cr, cx - s * 0.8, cy + s * 0.5, cx - s * 0.2, cy + s * 0.8, cx, cy + s * 0.9);
    cairo_curve_to(cr, cx + s * 0.2, cy + s * 0.8, cx + s * 0.8, cy + s * 0.5, cx + s, cy);
    cairo_close_path(cr);
    ShadedFill(cr, Mix(rock, pal::kNightLow, 0.45), cx - s, cy, 2 * s, s, 0);
    Ellipse(cr, cx, cy, s, s * 0.28);
    ShadedFill(cr, Mix(top, pal::kNightLow, 0.35), cx - s, cy - s * 0.3, 2 * s, s * 0.6, 0);
    // Three trees stand 0.45 s apart on the top, the outer two set 2 px lower. Pines go on the
    // snow island. Palms go on the desert island, with leans of -0.25, 0 and 0.25 from left to
    // right.
    for (int k = -1; k <= 1; ++k) {
      double tx = cx + k * s * 0.45, ty = cy - s * 0.02 + std::abs(k) * 2;
      if (snow) {
        DrawPine(cr, tx, ty, s * 0.55, Mix(pal::kPine, pal::kNightLow, 0.35));
      } else {
        DrawPalm(cr, tx, ty, s * 0.6, k * 0.25);
      }
    }
    // A lit window.
    Ellipse(cr, cx + s * 0.15, cy - s * 0.05, 2.5, 2.5);
    SetColor(cr, Hex(0xFFD34D));
    cairo_fill(cr);
  };
  // The desert island sits at (270, 150) with s 50 and the snow island at (580, 115) with s 40.
  // The smaller, higher one reads as farther away.
  island(270, 150, 50, pal::kSand, pal::kCliff, false);
  island(580, 115, 40, pal::kSnow, Hex(0x7F95A8), true);
  // Sea with the moon's path.
  cairo_rectangle(cr, 0, horizon, w, h - horizon);
  cairo_pattern_t* sea = cairo_pattern_create_linear(0, horizon, 0, h);
  cairo_pattern_add_color_stop_rgb(sea, 0, 0.2, 0.33, 0.55);
  cairo_pattern_add_color_stop_rgb(sea, 1, 0.06, 0.12, 0.25);
  cairo_set_source(cr, sea);
  cairo_fill(cr);
  cairo_pattern_destroy(sea);
  // The moonlight path is 14 strokes 6 px apart, starting 6 px below the horizon and centred under
  // the moon at x 110. Each row is 3 px wider per side than the one above, and the alpha fades
  // from 0.35 to 0.09 on the last row.
  for (int i = 0; i < 14; ++i) {
    double y = horizon + 6 + i * 6, half = 8 + i * 3;
    cairo_move_to(cr, 110 - half, y);
    cairo_line_to(cr, 110 + half, y);
    cairo_set_source_rgba(cr, 1, 0.95, 0.75, 0.35 - i * 0.02);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  // The deck the sign stands on, dark enough for the light tip text.
  const double deck = 458;
  cairo_rectangle(cr, 0, deck, w, h - deck);
  cairo_pattern_t* d = cairo_pattern_create_linear(0, deck, 0, h);
  // The deck fades from kWoodDark at its top edge to 55 % darker wood a fifth of the way down,
  // then to a further 20 % darker at the bottom.
  RGB a = pal::kWoodDark, b = Darken(pal::kWoodDark, 0.55);
  cairo_pattern_add_color_stop_rgb(d, 0, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(d, 0.2, b.r, b.g, b.b);
  cairo_pattern_add_color_stop_rgb(d, 1, b.r * 0.8, b.g * 0.8, b.b * 0.8);
  cairo_set_source(cr, d);
  cairo_fill(cr);
  cairo_pattern_destroy(d);
  // Board seams run every 30 px from y 482. All the lines go into one path, which is stroked once
  // after the loop.
  for (double y = deck + 24; y < h; y += 30) {
    cairo_move_to(cr, 0, y);
    cairo_line_to(cr, w, y);
  }
  SetColor(cr, Darken(pal::kWoodDark, 0.8), 0.6);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // The edge board overhangs the canvas by 10 px on each side, so its rounded ends fall outside
  // the picture.
  DrawWoodRect(cr, -10, deck - 8, w + 20, 18, 6, pal::kWood);
  // The posts under the beam's iron straps.
  for (double x : {153.0, 647.0}) {
    // Each post is 22 px wide, centred on x, and runs from y 236 to 4 px into the deck. It gets a
    // darker 32 px foot over the edge board. x 153 and 647 are where the sign's beam straps fall
    // when the 606 px sign is centred at x 97.
    DrawWoodRect(cr, x - 11, 236, 22, deck - 236 + 4, 6, pal::kWood);
    RoundRect(cr, x - 16, deck - 10, 32, 12, 4);
    ShadedFill(cr, pal::kWoodDark, x - 16, deck - 10, 32, 12, 1.5);
  }
}

void PaintLoadingFull(cairo_t* cr, int, int w, int h) {
  // The bar is a pill inset 1 px with corner radius h / 2 - 1, so both ends are half circles. For
  // the 400 x 36 picture the radius is 17.
  RoundRect(cr, 1, 1, w - 2, h - 2, h / 2.0 - 1);
  cairo_save(cr);
  // clip_preserve keeps the pill as the current path for ShadedFill to fill. The clip then keeps
  // the stripes and gloss inside the pill.
  cairo_clip_preserve(cr);
  ShadedFill(cr, pal::kBlock[1], 0, 0, w, h, 0);
  // Diagonal candy stripes.
  cairo_set_line_width(cr, 9);
  // Stripes run at 45 degrees, from (x, h) to (x + h, 0), every 26 px. Starting at x = -h and
  // running to w + h lets stripes whose far end lies off either side still cross the rounded
  // corners.
  for (int x = -h; x < w + h; x += 26) {
    cairo_move_to(cr, x, h);
    cairo_line_to(cr, x + h, 0);
  }
  SetColor(cr, Lighten(pal::kBlock[1], 0.4), 0.45);
  cairo_stroke(cr);
  Gloss(cr, 0, 0, w, h * 1.2, 0.55);
  // Restoring drops the clip. The pill is then rebuilt and stroked on top, so the 2 px dark border
  // is drawn in full rather than cut in half at the clip edge.
  cairo_restore(cr);
  RoundRect(cr, 1, 1, w - 2, h - 2, h / 2.0 - 1);
  SetColor(cr, Darken(pal::kBlock[1], 0.5));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
}

void PaintBorder(cairo_t* cr, int, int w, int h, bool left) {
  // A carved wooden pillar with a vine, filling the wide-screen side bands.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
  // For the left band the dark stop is at x 0; for the right band it is at x w. Each band is
  // therefore darkest at its outer edge and lighter toward the canvas.
  RGB a = Darken(pal::kWoodDark, 0.35), b = pal::kWoodDark;
  cairo_pattern_add_color_stop_rgb(p, left ? 0 : 1, a.r, a.g, a.b);
  cairo_pattern_add_color_stop_rgb(p, left ? 1 : 0, b.r, b.g, b.b);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // The pillar sits 6 px from the edge next to the canvas: x 154..194 in the 200 px left band, and
  // 6..46 in the right. It overhangs top and bottom by 10 px, so its rounded ends are cut off.
  double px = left ? w - 46 : 6;
  DrawWoodRect(cr, px, -10, 40, h + 20, 8, pal::kWood);
  Rng rng(left ? 7 : 9);
  cairo_set_line_width(cr, 3);
  // Leaves are placed every 38 px from y 20. Each is a 9 x 5 ellipse set beside the vine's x at
  // that height.
  for (double y = 20; y < h; y += 38) {
    double x = px + 20 + 12 * std::sin(y * 0.05);
    Ellipse(cr, x + (int(y) % 76 ? 10 : -10), y, 9, 5);
    ShadedFill(cr, Hex(0x4FA53A), x - 10, y - 5, 20, 10, 1.2);
  }
  // The vine is a polyline through points every 10 px, swinging 12 px either side of the pillar's
  // middle with sin(y * 0.05). It is stroked after the leaves, so it runs over them.
  cairo_move_to(cr, px + 20, 0);
  for (double y = 0; y <= h; y += 10) cairo_line_to(cr, px + 20 + 12 * std::sin(y * 0.05), y);
  SetColor(cr, Hex(0x2F6B2A));
  cairo_stroke(cr);
}

void PaintShadow(cairo_t* cr, int, int w, int h) {
  // The shape is drawn on its own ARGB surface, which is what Blur takes, so the blur spreads only
  // this shape and not anything already on the target.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* c = cairo_create(s);
  // The shadow body is the middle 60 % of the picture with radius 0.16 w. For 64 x 64 that is a
  // 38.4 px square at 12.8, blurred with radius int(64 * 0.12) = 7, which leaves a margin for the
  // blur to spread into.
  RoundRect(c, w * 0.2, h * 0.2, w * 0.6, h * 0.6, w * 0.16);
  cairo_set_source_rgba(c, 0.1, 0.05, 0.12, 0.7);
  cairo_fill(c);
  // The context is finished and destroyed before the surface is blurred; the surface is destroyed
  // only after it has been painted onto cr.
  cairo_destroy(c);
  Blur(s, int(w * 0.12));
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_paint(cr);
  cairo_surface_destroy(s);
}

void PaintHoverUp(cairo_t* cr, int, int w, int h) {
  // The crane hook's pulley.
  double cx = w / 2.0, cy = h / 2.0, r = w * 0.36;
  Ellipse(cr, cx, cy, r, r);
  ShadedFillRound(cr, pal::kSteel, cx, cy, r, 2);
  Ellipse(cr, cx, cy, r * 0.45, r * 0.45);
  ShadedFillRound(cr, pal::kGold, cx, cy, r * 0.45, 1.5);
}

void PaintCheckbox(cairo_t* cr, int, int w, int h, bool on) {
  // With a margin of 4, a 40 px box gets its wooden frame at 4..35 and its parchment face at
  // 10..29. The check is drawn 1 px right of and 1 px above the centre, at size 0.36 w (14.4 px).
  double m = 4;
  SoftShadow(cr, w, h, [&](cairo_t* c) {
    RoundRect(c, m, m, w - 2 * m, h - 2 * m, 7);
    cairo_set_source_rgb(c, 0, 0, 0);
    cairo_fill(c);
  }, 1, 2, 3, 0.4);
  DrawWoodRect(cr, m, m, w - 2 * m - 1, h - 2 * m - 1, 7, pal::kWood);
  RoundRect(cr, m + 6, m + 6, w - 2 * m - 13, h - 2 * m - 13, 4);
  ShadedFill(cr, pal::kParchment, m + 6, m + 6, w - 2 * m - 13, h - 2 * m - 13, 1.5);
  if (on) DrawGlyph(cr, Glyph::Check, w / 2.0 + 1, h / 2.0 - 1, w * 0.36, pal::kBlock[1]);
}

void PaintTrack(cairo_t* cr, int, int w, int h, bool full) {
  // The track fills the middle 40 % of the height; for h 30 that is y 9..21 with radius 6. A dark
  // rim 2 px larger on every side is drawn first.
  double ty = h * 0.3, th = h * 0.4;
  RoundRect(cr, 2, ty - 2, w - 4, th + 4, th / 2 + 2);
  SetColor(cr, Hex(0x3B2512));
  cairo_fill(cr);
  RoundRect(cr, 4, ty, w - 8, th, th / 2);
  // The full track is the bright block colour with gloss; the empty one is a dark groove. Both use
  // the same geometry, so the two pictures line up pixel for pixel.
  if (full) {
    ShadedFill(cr, pal::kBlock[1], 4, ty, w - 8, th, 0);
    Gloss(cr, 4, ty, w - 8, th * 1.4, 0.5);
  } else {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, ty, 0, ty + th);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.27, 0.17, 0.09);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.45, 0.31, 0.18);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
}

void PaintMarker(cairo_t* cr, int, int w, int h, bool on) {
  // The pressed (on) marker is gold lightened 10 %; the idle one is light wood.
  RGB b = on ? Lighten(pal::kGold, 0.1) : pal::kWoodLight;
  SoftShadow(cr, w, h, [&](cairo_t* c) {
    RoundRect(c, 4, 3, w - 8, h - 7, 8);
    cairo_set_source_rgb(c, 0, 0, 0);
    cairo_fill(c);
  }, 1, 2, 3, 0.45);
  RoundRect(cr, 4, 3, w - 9, h - 8, 8);
  ShadedFill(cr, b, 4, 3, w - 9, h - 8, 2.2);
  // Three grip lines sit 5 px apart around the centre, at x 9.5, 14.5 and 19.5 in the 30 px
  // marker. They run from 30 % to 62 % of the height and are stroked together once.
  for (int i = -1; i <= 1; ++i) {
    double x = w / 2.0 + i * 5 - 0.5;
    cairo_move_to(cr, x, h * 0.3);
    cairo_line_to(cr, x, h * 0.62);
  }
  SetColor(cr, Darken(b, 0.4), 0.8);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  Gloss(cr, 4, 3, w - 9, h - 8, 0.4);
}

void PaintScrollEnd(cairo_t* cr, int, int w, int h, bool top) {
  // A parchment roll: the rolled edge, then the paper continuing toward the body.
  double ry = top ? 4 : h - 16, rh = 12;
  if (top) {
    cairo_rectangle(cr, 5, ry + rh / 2, w - 11, h - ry - rh / 2);
  } else {
    cairo_rectangle(cr, 5, 0, w - 11, ry + rh / 2);
  }
  SetColor(cr, Hex(0xFFE899));
  cairo_fill(cr);
  RoundRect(cr, 1, ry, w - 2, rh, rh / 2);
  ShadedFill(cr, pal::kParchmentDark, 1, ry, w - 2, rh, 1.8);
  // Wooden knobs sit at both ends of the roll, centred at x 6 and w - 6.
  for (double x : {3.0, w - 9.0}) {
    Ellipse(cr, x + 3, ry + rh / 2, 4, rh / 2);
    ShadedFillRound(cr, pal::kWood, x + 3, ry + rh / 2, 5, 1.2);
  }
}

// The options panel carries its captions painted on.
void PaintOptions(cairo_t* cr, int f, int w, int h) {
  // The panel is painted first and the captions on top, in ink with no outline or shadow.
  PanelPainter("Options")(cr, f, w, h);
  TextStyle st;
  st.face = Face::Comic;
  st.size = 20;
  st.fill = pal::kInk;
  st.outline_width = 0;
  st.shadow = 0;
  // x is the caption's left edge. Adding half the measured width gives the centre x passed to
  // DrawText, the same centred placement PaintHelpFrame uses with w / 2.
  auto label = [&](const std::string& s, double x, double y) {
    double tw;
    TextExtent(st, s, &tw, nullptr);
    DrawText(cr, st, s, x + tw / 2, y);
  };
  label("Music", 58, 110);
  label("Sound", 58, 173);
  label("Mouse speed", 58, 238);
  // The check-box captions start 40 px further right than the slider captions, at x 98, and are
  // spaced 35 px apart instead of about 64.
  label("Full screen", 98, 305);
  label("Wide screen", 98, 340);
  label("Custom cursor", 98, 375);
}

void PaintHelpFrame(cairo_t* cr, int f, int w, int h) {
  PanelPainter("How to play")(cr, f, w, h);
  TextStyle st;
  st.face = Face::Comic;
  st.size = 18;
  st.fill = pal::kInk;
  st.outline_width = 0;
  st.shadow = 0;
  const char* lines[] = {
      "Little block creatures roll in on trolleys.",
      "Steer the crane with the mouse and click to drop",
      "the creature it holds onto the stage.",
      "",
      "Three or more of one colour that touch are freed:",
      "they hop home to the village and you score points.",
      "Chain several groups for combos!",
      "",
      "Keep the pile below the red line, or the level ends.",
      "In normal mode the clock runs: be quick.",
      "",
      "Bonus blocks explode, shrink, freeze or fire a ray.",
      "Chests hold coins; armoured blocks need more hits.",
      "",
      "Coins build huts, taverns and more in the village.",
      "Press Escape for the game menu at any time.",
  };
  // Lines start at y 88 and each advances 25 px, empty strings included, so the blank entries
  // become gaps. The 16th line lands at y 88 + 15 * 25 = 463.
  double y = 88;
  for (const char* l : lines) {
    if (*l) {
      double tw;
      TextExtent(st, l, &tw, nullptr);
      DrawText(cr, st, l, w / 2.0, y);
    }
    y += 25;
  }
}

void PaintDialogCloud(cairo_t* cr, int, int w, int h) {
  // A speech cloud with its tail down-left toward the speaker.
  auto shape = [&](cairo_t* c) {
    // The cloud body ends at h - 26, leaving room below for the tail. The tail is a triangle whose
    // base runs along y h - 30 from x 40 to 72 and whose tip is at (22, h - 4). ShadedFill then
    // fills both subpaths together.
    RoundRect(c, 6, 4, w - 14, h - 30, 28);
    cairo_move_to(c, 40, h - 30);
    cairo_line_to(c, 22, h - 4);
    cairo_line_to(c, 72, h - 30);
    cairo_close_path(c);
  };
  // The shadow uses the same shape, so the tail casts a shadow too.
  SoftShadow(cr, w, h, [&](cairo_t* c) { shape(c); cairo_set_source_rgb(c, 0, 0, 0); cairo_fill(c); }, 2, 3, 5, 0.4);
  shape(cr);
  // Under the winding rule, the 4 px where the tail's base reaches into the body fill as part of
  // one shape instead of cancelling out.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  ShadedFill(cr, Lighten(pal::kParchment, 0.5), 0, 0, w, h, 0);
  // The outline is stroked in two parts. The body goes all the way round first. Then only the
  // tail's two slanted sides are stroked, starting 1 px inside the body at h - 31, so the tail's
  // base stays unstroked and the tail reads as open into the cloud.
  RoundRect(cr, 6, 4, w - 14, h - 30, 28);
  SetColor(cr, pal::kInk);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  cairo_move_to(cr, 41, h - 31);
  cairo_line_to(cr, 22, h - 4);
  cairo_line_to(cr, 71, h - 31);
  cairo_stroke(cr);
}

void PaintPortraitFrame(cairo_t* cr, int, int w, int h) {
  // The frame's corner radius is 24; the inner face uses 24 - 8 = 16.
  double r = 24;
  SoftShadow(cr, w, h, [&](cairo_t* c) { RoundRect(c, 3, 3, w - 8, h - 8, r); cairo_set_source_rgb(c, 0, 0, 0); cairo_fill(c); }, 2, 3, 4, 0.45);
  DrawWoodRect(cr, 2, 2, w - 7, h - 7, r, pal::kWood);
  // The inner face spans 11..102 in the 116 px frame. This is the area the portrait table in
  // DeclareInterface fits faces into.
  RoundRect(cr, 11, 11, w - 25, h - 25, r - 8);
  // The face is warm near the upper left, at (0.4 w, 0.35 h), and turns cool blue toward radius
  // 0.6 w from the centre, matching light from the upper left.
  cairo_pattern_t* p = cairo_pattern_create_radial(w * 0.4, h * 0.35, 2, w / 2.0, h / 2.0, w * 0.6);
  cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.97, 0.86);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.85, 0.93, 0.98);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

}  // namespace

// Registers every picture in the "Init" group. Each entry gives an id, the group, an output path
// and a size, then chains options and a painter called with the context, frame index, width and
// height.
void DeclareInterface(Manifest& m) {
  const std::string I = "Init";
  const std::string gui = "data/img/gui/";

  // Loading screen.
  m.Image("IMAGE_LOADING_TEXT", I, "data/img/loading/text.png", 190, 40)
      .Paint(CaptionPainter("Loading...", Style(Face::Display, 30)));
  // 606 = 2 * 103 + 400, and the full bar is 400 x 36, the slot's exact size. These sizes keep the
  // geometry PaintLoadingEmpty depends on.
  m.Image("IMAGE_LOADING_EMPTY", I, "data/img/loading/empty.png", 606, 210).Paint(PaintLoadingEmpty);
  m.Image("IMAGE_LOADING_FULL", I, "data/img/loading/full.png", 400, 36).Paint(PaintLoadingFull);
  // Saved as JPEG. The backdrop covers the whole 800 x 600 screen with no transparent parts, so
  // nothing is lost without an alpha channel.
  m.Image("IMAGE_LOADING_BACK", I, "data/img/loading/back.jpg", 800, 600).Jpeg(86).Paint(PaintLoadingBack);

  // Cursors (hot spots: arrow tip, finger tip, centre).
  m.Image("IMAGE_GUI_CURSOR_01", I, gui + "cursor_01.png", 32, 32).Strip(1).Paint(PaintCursorArrow);
  // Hot spots as the group comment names them: (10, 2) is the hand's finger tip and (16, 16) the
  // centre of the 32 px no-entry sign. The arrow sets none.
  m.Image("IMAGE_GUI_CURSOR_02", I, gui + "cursor_02.png", 32, 32).Strip(1).Handle(10, 2).Paint(PaintCursorHand);
  m.Image("IMAGE_GUI_CURSOR_03", I, gui + "cursor_03.png", 32, 32).Strip(1).Handle(16, 16).Paint(PaintCursorNo);
  // Eight frames for the busy gear; PaintBusy turns the gear π/16 further for each frame index.
  m.Image("IMAGE_CURSOR_BUSY", I, gui + "cursor_busy.png", 32, 32).Strip(8, 90).Mid().Paint(PaintBusy);

  // Wide-screen borders: WSL is drawn with its right edge at the canvas's left edge.
  m.Image("IMAGE_GUI_WSL", I, gui + "wsl.jpg", 200, 600).Handle(200, 0).Jpeg(90)
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintBorder(cr, f, w, h, true); });
  // Both bands share PaintBorder. The flag mirrors the gradient and moves the pillar to the edge
  // next to the canvas. Only WSL sets a handle.
  m.Image("IMAGE_GUI_WSR", I, gui + "wsr.jpg", 200, 600).Jpeg(90)
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintBorder(cr, f, w, h, false); });

  // Lights and shadows (LIGHT, SHADOW and HOVERUP get centred handles from the code too).
  m.Image("IMAGE_LIGHT", I, "data/img/fx/light.png", 64, 64).Mid().Paint(GlowPainter({1, 1, 1}, 1.0));
  m.Image("IMAGE_FLASH", I, "data/img/fx/flash.png", 64, 64).Mid().Paint(GlowPainter({1, 1, 0.95}, 1.4));
  m.Image("IMAGE_SHADOW", I, "data/img/fx/shadow.png", 64, 64).Mid().Paint(PaintShadow);
  m.Image("IMAGE_HOVERUP", I, "data/img/game/hoverup.png", 32, 32).Mid().Paint(PaintHoverUp);

  // Message box buttons and other 3-frame plank strips.
  for (auto [id, cap] : {std::pair{"OK", "OK"}, {"CANCEL", "Cancel"}, {"YES", "Yes"}, {"NO", "No"}})
    m.Image(std::string("IMAGE_GUI_BT_") + id, I, gui + "bt_" + Lower(id) + ".png", 120, 46)
        .Strip(3).Paint(ButtonPainter(cap));
  // These buttons are declared one by one. CREDITS and BUTTON_BACK are three-frame strips, while
  // CREDITS_OFF, BT_BACK and BT_BACK_ON are single pictures, each painted in one fixed state.
  m.Image("IMAGE_GUI_BT_CREDITS", I, gui + "bt_credits.png", 120, 46).Strip(3).Paint(ButtonPainter("Credits"));
  m.Image("IMAGE_GUI_BT_CREDITS_OFF", I, gui + "bt_credits_off.png", 120, 46).Paint(ButtonPainter("Credits", kLocked));
  m.Image("IMAGE_GUI_BT_BACK", I, gui + "bt_back.png", 120, 46).Paint(ButtonPainter("Back", kNormal));
  m.Image("IMAGE_GUI_BT_BACK_ON", I, gui + "bt_back_on.png", 120, 46).Paint(ButtonPainter("Back", kHover));
  m.Image("IMAGE_GUI_BUTTON_BACK", I, gui + "button_back.png", 120, 46).Strip(3).Paint(ButtonPainter("Back"));

  // Arrows, cross, check boxes.
  m.Image("IMAGE_GUI_ARROWL", I, gui + "arrowl.png", 48, 48).Paint(RoundButtonPainter(Glyph::Left, kNormal));
  // Each arrow has a separate hover picture rather than a three-frame strip.
  m.Image("IMAGE_GUI_ARROWL_ON", I, gui + "arrowl_on.png", 48, 48).Paint(RoundButtonPainter(Glyph::Left, kHover));
  m.Image("IMAGE_GUI_ARROWR", I, gui + "arrowr.png", 48, 48).Paint(RoundButtonPainter(Glyph::Right, kNormal));
  m.Image("IMAGE_GUI_ARROWR_ON", I, gui + "arrowr_on.png", 48, 48).Paint(RoundButtonPainter(Glyph::Right, kHover));
  // Both cross pictures pass the same red to RoundButtonPainter, so only the state differs between
  // them.
  m.Image("IMAGE_GUI_CROSS", I, gui + "cross.png", 40, 40)
      .Paint(RoundButtonPainter(Glyph::Cross, kNormal, Hex(0xC0453A)));
  m.Image("IMAGE_GUI_CROSS_ON", I, gui + "cross_on.png", 40, 40)
      .Paint(RoundButtonPainter(Glyph::Cross, kHover, Hex(0xC0453A)));
  m.Image("IMAGE_GUI_CHECKBOX_OFF", I, gui + "checkbox_off.png", 40, 40)
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintCheckbox(cr, f, w, h, false); });
  m.Image("IMAGE_GUI_CHECKBOX_ON", I, gui + "checkbox_on.png", 40, 40)
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintCheckbox(cr, f, w, h, true); });

  // Sliders (track 240 x 30, marker 30 x 36).
  m.Image("IMAGE_GUI_SCROLL_EMPTY", I, gui + "scroll_empty.png", 240, 30)
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintTrack(cr, f, w, h, false); });
  // The full and empty tracks share the 240 x 30 size and PaintTrack's geometry.
  m.Image("IMAGE_GUI_SCROLL_FULL", I, gui + "scroll_full.png", 240, 30)
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintTrack(cr, f, w, h, true); });
  m.Image("IMAGE_GUI_SCROLL_MARKER_OFF", I, gui + "scroll_marker_off.png", 30, 36)
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintMarker(cr, f, w, h, false); });
  m.Image("IMAGE_GUI_SCROLL_MARKER_ON", I, gui + "scroll_marker_on.png", 30, 36)
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintMarker(cr, f, w, h, true); });
  // Info scroll ends (top-left handles).
  m.Image("IMAGE_GUI_SCROLL_TOP", I, gui + "scroll_top.png", 200, 30)
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintScrollEnd(cr, f, w, h, true); });
  // The bottom end is 20 px tall, 10 px less than the top. PaintScrollEnd places the roll at h -
  // 16 to suit.
  m.Image("IMAGE_GUI_SCROLL_BOTTOM", I, gui + "scroll_bottom.png", 200, 20)
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintScrollEnd(cr, f, w, h, false); });

  // Panels.
  m.Image("IMAGE_GUI_MESSAGE_BOX", I, gui + "message_box.png", 400, 240).Paint(PanelPainter());
  m.Image("IMAGE_MAINMENU_NAME_FRAME", I, gui + "name_frame.png", 270, 180).Paint(PanelPainter("Your name"));
  m.Image("IMAGE_GUI_OPTIONS", I, gui + "options.png", 330, 450).Paint(PaintOptions);
  m.Image("IMAGE_GAMEMENU_HELP_FRAME", I, gui + "help_frame.png", 560, 560).Paint(PaintHelpFrame);
  m.Image("IMAGE_GUI_DIALOG_CLOUD", I, gui + "dialog_cloud.png", 270, 130).Paint(PaintDialogCloud);
  // A full-screen radial wash: bright red within 100 px of the centre, darkening to deep red at
  // 520 px. The corners, 500 px from the centre, are close to the dark end.
  m.Image("IMAGE_GUI_RED_SCREEN", I, gui + "red_screen.jpg", 800, 600).Jpeg(85)
      .Paint([](cairo_t* cr, int, int w, int h) {
        cairo_pattern_t* p = cairo_pattern_create_radial(w / 2.0, h / 2.0, 100, w / 2.0, h / 2.0, 520);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.85, 0.2, 0.15);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.45, 0.02, 0.06);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
      });

  // In-game menu (named by the game; not in the shell's own list).
  m.Image("IMAGE_GAMEMENU_FRAME", I, gui + "gamemenu_frame.png", 300, 380).Paint(PanelPainter("Paused"));
  // Five in-game menu buttons, 200 x 50 and three frames each. The id goes through Lower to make
  // the file name.
  for (auto [id, cap] : {std::pair{"RESUME", "Resume"}, {"OPTIONS", "Options"}, {"TOISLAND", "To island"},
                         {"HELP", "Help"}, {"MAINMENU", "Main menu"}})
    m.Image(std::string("IMAGE_GAMEMENU_BT_") + id, I, gui + "gamemenu_bt_" + Lower(id) + ".png", 200, 50)
        .Strip(3).Paint(ButtonPainter(cap));

  // Conversations.
  const std::string dlg = "data/img/dialogs/";
  // The conversation frames are a 420 x 220 panel, the 116 px portrait frame, and two untitled
  // panels that pass 10 and 14 as PanelPainter's second argument.
  m.Image("DIALOG_FRAME_01", I, dlg + "frame_01.png", 420, 220).Paint(PanelPainter());
  m.Image("DIALOG_FRAME_02", I, dlg + "frame_02.png", 116, 116).Paint(PaintPortraitFrame);
  m.Image("DIALOG_FRAME_03", I, dlg + "frame_03.png", 96, 120).Paint(PanelPainter("", 10));
  m.Image("DIALOG_FRAME_04", I, dlg + "frame_04.png", 224, 300).Paint(PanelPainter("", 14));
  m.Image("DIALOG_GLOW", I, dlg + "glow.png", 164, 162).Paint(GlowPainter(Hex(0xFFE7A0), 1.0, 0.9));
  m.Image("DIALOG_BT_SKIP", I, dlg + "bt_skip.png", 34, 34).Strip(3).Paint(RoundButtonPainter(Glyph::Skip));
  m.Image("DIALOG_BT_CLOSE", I, dlg + "bt_close.png", 34, 34).Strip(3)
      .Paint(RoundButtonPainter(Glyph::Check, -1, Hex(0x6DA83A)));
  // The locked close button is a single kLocked frame in the same green as the three-frame close
  // strip above it.
  m.Image("DIALOG_BT_CLOSE_LOCKED", I, dlg + "bt_close_locked.png", 34, 34)
      .Paint(RoundButtonPainter(Glyph::Check, kLocked, Hex(0x6DA83A)));
  // Portraits: 0 open, 1 half-closed, 2 closed, 3 shaded (not speaking);
  // each fits the portrait frame (116 x 116, inner area 11..102) centred at
  // its offset. The two guides are the biggest faces: Redrice 88 x 88 at
  // (14, 14), Ello 86 x 86 at (15, 15).
  struct Portrait { const char* id; int w, h; Character who; };
  // Each portrait strip has four frames and is centred on the frame at ((116 - w) / 2, (116 - h) /
  // 2). For example, the Yeti at 84 x 84 lands at (16, 16).
  const Portrait portraits[] = {
      {"REDRICE", 88, 88, Character::Redrice},       {"ELLO", 86, 86, Character::Ello},
      {"NAMELESSONE", 70, 66, Character::Nameless},  {"ORBUS", 70, 66, Character::Orbus},
      {"YETI", 84, 84, Character::Yeti},             {"MECHANICUS", 70, 72, Character::Elite},
      {"PARAZITE", 68, 68, Character::Parazite},     {"BROWNIE_FULL", 78, 100, Character::BrownieFull},
      {"BROWNIE", 74, 106, Character::Brownie},      {"BROWNIE_GOOD", 70, 72, Character::BrownieGood},
  };
  // Ids get the DIALOG_ prefix, and file names come from Lower of the id.
  for (const auto& p : portraits)
    m.Image(std::string("DIALOG_") + p.id, I, dlg + Lower(p.id) + ".png", p.w, p.h).Strip(4)
        .Paint(PortraitPainter(p.who));
}

}  // namespace velmora::datagen
