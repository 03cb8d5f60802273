// Both villages: backgrounds, villagers, emotion icons, the build panel and
// its building pictures, the trophy room and trophies, the airship and gate.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "decl_util.h"
#include "village/village.h"

namespace velmora::datagen {

namespace {

// HutPainter turns an int into Building with a plain cast, so the enumerator order is the
// numbering callers use. Reordering these values changes which building each number paints.
enum class Building { Hut, Hut2, Hut3, Tavern, Road2, Center, Bridge, Telescope, Market, School };

// The building pictures of the dialog and the menu scenes are the village's
// own buildings.
Painter BuildingPainter(Building b, bool snow) {
  using village::Kind;
  // Hut is only the starting value; every enumerator has its own case, so the switch always
  // assigns k.
  Kind k = Kind::Hut;
  switch (b) {
    case Building::Hut: k = Kind::Hut; break;
    case Building::Hut2: k = Kind::Hut2; break;
    case Building::Hut3: k = Kind::Hut3; break;
    case Building::Tavern: k = Kind::Tavern; break;
    case Building::Road2: k = Kind::Road2; break;
    case Building::Center: k = Kind::Center; break;
    case Building::Bridge: k = Kind::Bridge; break;
    case Building::Telescope: k = Kind::Telescope; break;
    case Building::Market: k = Kind::Market; break;
    case Building::School: k = Kind::School; break;
  }
  // k and snow are captured by value; the frame number is ignored because building pictures are
  // single images.
  return [k, snow](cairo_t* cr, int, int w, int h) { village::PaintIcon(cr, k, snow, w, h); };
}

// Emotion icon strips: frames 0-4 pop in, frame 5 rests.
Painter EmotionPainter(int kind) {
  return [kind](cairo_t* cr, int frame, int w, int h) {
    // The scale overshoots before settling: frames 0 to 4 give 0.3, 0.48, 0.66, 0.84 and 1.14, the
    // last with the 0.12 bump, and frame 5 and later rest at 1.0.
    double s = frame >= 5 ? 1.0 : 0.3 + 0.18 * frame + (frame == 4 ? 0.12 : 0);
    // Translating to the centre, scaling, and translating back makes the pop grow around the
    // middle of the icon rather than its top-left corner.
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_scale(cr, s, s);
    cairo_translate(cr, -w / 2.0, -h / 2.0);
    // Thought bubble.
    Ellipse(cr, w / 2.0, h * 0.44, w * 0.44, h * 0.38);
    ShadedFill(cr, Hex(0xFFFFFF), 0, 0, w, h, 1.5);
    Ellipse(cr, w * 0.22, h * 0.88, w * 0.08, h * 0.08);
    ShadedFill(cr, Hex(0xFFFFFF), 0, 0, w, h, 1.2);
    // The symbol is centred on the bubble, and r (0.26 of the width) sizes every symbol below.
    double cx = w / 2.0, cy = h * 0.44, r = w * 0.26;
    switch (kind) {
      case 0:  // happy
      // Happy and unhappy share one face and differ in colour and mouth.
      case 5: {  // unhappy
        Ellipse(cr, cx, cy, r, r);
        ShadedFillRound(cr, kind == 0 ? pal::kBlock[3] : Hex(0x7A9AD8), cx, cy, r, 1.2);
        cairo_set_line_width(cr, 1.6);
        SetColor(cr, pal::kInk);
        // With y pointing down, angles 0.3 to π-0.3 sweep the lower half, which gives a smile. The
        // unhappy arc_negative runs from -0.4 back through the upper half, centred lower at
        // cy+0.7r, which gives a frown.
        if (kind == 0) cairo_arc(cr, cx, cy, r * 0.55, 0.3, M_PI - 0.3);
        else cairo_arc_negative(cr, cx, cy + r * 0.7, r * 0.45, -0.4, M_PI + 0.4);
        cairo_stroke(cr);
        break;
      }
      // The house outline traces the roof peak first and then the walls, which are pulled in to
      // 0.7r so the roof overhangs them.
      case 1:  // home
        cairo_move_to(cr, cx - r, cy);
        cairo_line_to(cr, cx, cy - r);
        cairo_line_to(cr, cx + r, cy);
        cairo_line_to(cr, cx + r * 0.7, cy);
        cairo_line_to(cr, cx + r * 0.7, cy + r * 0.8);
        cairo_line_to(cr, cx - r * 0.7, cy + r * 0.8);
        cairo_line_to(cr, cx - r * 0.7, cy);
        cairo_close_path(cr);
        ShadedFill(cr, pal::kCliff, cx - r, cy - r, 2 * r, 2 * r, 1.2);
        break;
      case 2:  // quest
        DrawGlyph(cr, Glyph::Question, cx, cy, r * 1.2, pal::kHighlight);
        break;
      case 3:  // tavern: a mug
        // The mug body comes first; the white foam ellipse drawn after it sits on its rim.
        RoundRect(cr, cx - r * 0.6, cy - r * 0.6, r * 1.1, r * 1.4, 2);
        ShadedFill(cr, pal::kGold, cx - r, cy - r, 2 * r, 2 * r, 1.2);
        Ellipse(cr, cx - r * 0.05, cy - r * 0.7, r * 0.6, r * 0.25);
        SetColor(cr, Hex(0xFFFFFF));
        cairo_fill(cr);
        break;
      case 4:  // trees
        Ellipse(cr, cx, cy - r * 0.2, r * 0.8, r * 0.7);
        ShadedFill(cr, pal::kBlock[1], cx - r, cy - r, 2 * r, 2 * r, 1.2);
        cairo_rectangle(cr, cx - 1.5, cy + r * 0.4, 3, r * 0.6);
        SetColor(cr, pal::kWoodDark);
        cairo_fill(cr);
        break;
      case 6:  // market: a coin
        DrawCoin(cr, cx, cy, r);
        break;
      case 7:  // school: a book
        // The book cover is filled first, and a cream line down the middle then marks the spine.
        RoundRect(cr, cx - r, cy - r * 0.6, 2 * r, r * 1.2, 2);
        ShadedFill(cr, pal::kBlock[2], cx - r, cy - r, 2 * r, 2 * r, 1.2);
        cairo_move_to(cr, cx, cy - r * 0.6);
        cairo_line_to(cr, cx, cy + r * 0.6);
        SetColor(cr, pal::kCream);
        cairo_stroke(cr);
        break;
      case 8:  // telescope: a star
        DrawStarShape(cr, cx, cy, r, pal::kHighlight);
        break;
      case 9:  // magic: sparkles
        // One large four-point sparkle and a smaller one up and to the right, both filled with the
        // same source.
        Star(cr, cx, cy, r, r * 0.25, 4);
        SetColor(cr, pal::kBlock[4]);
        cairo_fill(cr);
        Star(cr, cx + r * 0.7, cy - r * 0.6, r * 0.4, r * 0.1, 4);
        cairo_fill(cr);
        break;
      case 10: {  // sleep
        // The sleep z's are text. The thin outline and missing shadow override Style's defaults,
        // and the second z is 70% as large and placed up and to the right. Kinds above 10 draw
        // only the bubble.
        TextStyle st = Style(Face::Display, r * 1.6, Hex(0x5C8FE8));
        st.outline_width = 1;
        st.shadow = 0;
        DrawText(cr, st, "z", cx - r * 0.3, cy + r * 0.2);
        st.size *= 0.7;
        DrawText(cr, st, "z", cx + r * 0.5, cy - r * 0.5);
        break;
      }
    }
  };
}

// A faceted gem outline: a crown of `n` points around (cx, cy).
void GemPath(cairo_t* cr, double cx, double cy, double rx, double ry) {
  // Seven corners: a flat table 1.1 rx wide at the top, shoulders at -0.35 ry, lower sides at 0.55
  // ry, and a single point at cy+ry. The path is left open for the caller to fill.
  cairo_move_to(cr, cx - rx * 0.55, cy - ry);
  cairo_line_to(cr, cx + rx * 0.55, cy - ry);
  cairo_line_to(cr, cx + rx, cy - ry * 0.35);
  cairo_line_to(cr, cx + rx * 0.8, cy + ry * 0.55);
  cairo_line_to(cr, cx, cy + ry);
  cairo_line_to(cr, cx - rx * 0.8, cy + ry * 0.55);
  cairo_line_to(cr, cx - rx, cy - ry * 0.35);
  cairo_close_path(cr);
}

// Facet lines and sparkle on a gem drawn with GemPath.
void GemFacets(cairo_t* cr, double cx, double cy, double rx, double ry, RGB col) {
  // The girdle line and the crown lines meet at the same bottom point as GemPath, so the centre
  // and radii passed here must equal those given to GemPath for the facets to line up.
  cairo_move_to(cr, cx - rx, cy - ry * 0.35);
  cairo_line_to(cr, cx + rx, cy - ry * 0.35);
  cairo_move_to(cr, cx - rx * 0.55, cy - ry);
  cairo_line_to(cr, cx - rx * 0.3, cy - ry * 0.35);
  cairo_line_to(cr, cx, cy + ry);
  cairo_line_to(cr, cx + rx * 0.3, cy - ry * 0.35);
  cairo_line_to(cr, cx + rx * 0.55, cy - ry);
  SetColor(cr, Darken(col, 0.4), 0.6);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  // The lit facet on the upper left.
  cairo_move_to(cr, cx - rx * 0.55, cy - ry);
  cairo_line_to(cr, cx - rx * 0.3, cy - ry * 0.35);
  cairo_line_to(cr, cx - rx, cy - ry * 0.35);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
  cairo_fill(cr);
  // The sparkle's inner radius is one fifth of its outer radius (0.06 rx against 0.3 rx), which
  // gives thin four-point rays.
  Star(cr, cx - rx * 0.35, cy - ry * 0.55, rx * 0.3, rx * 0.06, 4);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_fill(cr);
}

// A soft radial glow behind a precious thing.
void TrophyHalo(cairo_t* cr, double cx, double cy, double r, RGB col, double a) {
  // Alpha falls from a at the centre to zero at r. The arc is added to the current path, so the
  // caller must start with an empty path or any pending shape is filled with the glow too.
  cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  cairo_pattern_add_color_stop_rgba(g, 0, col.r, col.g, col.b, a);
  cairo_pattern_add_color_stop_rgba(g, 1, col.r, col.g, col.b, 0);
  cairo_set_source(cr, g);
  // The pattern can be destroyed right after the fill because the drawing is already done.
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

// A rune stone: a rounded cut stone with a glowing carved sign.
void RuneStone(cairo_t* cr, double x, double y, double s, RGB c, int rune) {
  // The halo reaches 1.6 s, beyond the stone's body, which fits in a 2 s square.
  TrophyHalo(cr, x, y, s * 1.6, Lighten(c, 0.3), 0.45);
  // Four curves go round the stone clockwise from its left edge; each one ends exactly where the
  // next begins, so the outline closes smoothly.
  cairo_move_to(cr, x - s * 0.95, y + s * 0.1);
  cairo_curve_to(cr, x - s, y - s * 0.6, x - s * 0.5, y - s * 0.95, x + s * 0.05, y - s * 0.9);
  cairo_curve_to(cr, x + s * 0.7, y - s * 0.85, x + s, y - s * 0.35, x + s * 0.95, y + s * 0.2);
  cairo_curve_to(cr, x + s * 0.9, y + s * 0.75, x + s * 0.35, y + s * 0.95, x - s * 0.1, y + s * 0.92);
  cairo_curve_to(cr, x - s * 0.6, y + s * 0.9, x - s * 0.92, y + s * 0.6, x - s * 0.95, y + s * 0.1);
  cairo_close_path(cr);
  // The shade box is the stone's 2 s bounding square.
  ShadedFill(cr, c, x - s, y - s, 2 * s, 2 * s, 2.5);
  // A flat cut face on top.
  cairo_move_to(cr, x - s * 0.55, y - s * 0.55);
  cairo_line_to(cr, x + s * 0.25, y - s * 0.7);
  cairo_line_to(cr, x + s * 0.5, y - s * 0.2);
  cairo_line_to(cr, x - s * 0.3, y - s * 0.05);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
  cairo_fill(cr);
  // The carved sign, glowing.
  cairo_save(cr);
  cairo_translate(cr, x, y + s * 0.2);
  cairo_new_path(cr);
  // Rune 0 is an open ring with a vertical bar, rune 1 an A-like chevron with a crossbar, and any
  // other value the crossed lines with a bar.
  if (rune == 0) {
    cairo_arc(cr, 0, 0, s * 0.28, 0.3, 2 * M_PI - 0.3);
    cairo_move_to(cr, 0, -s * 0.4);
    cairo_line_to(cr, 0, s * 0.4);
  } else if (rune == 1) {
    cairo_move_to(cr, -s * 0.3, s * 0.3);
    cairo_line_to(cr, 0, -s * 0.35);
    cairo_line_to(cr, s * 0.3, s * 0.3);
    cairo_move_to(cr, -s * 0.18, s * 0.05);
    cairo_line_to(cr, s * 0.18, s * 0.05);
  } else {
    // The new_path above keeps the rune from connecting to the cut-face path that was just filled.
    cairo_move_to(cr, -s * 0.3, -s * 0.3);
    cairo_line_to(cr, s * 0.3, s * 0.3);
    cairo_move_to(cr, s * 0.3, -s * 0.3);
    cairo_line_to(cr, -s * 0.3, s * 0.3);
    cairo_move_to(cr, 0, -s * 0.38);
    cairo_line_to(cr, 0, s * 0.38);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The rune path is copied because each stroke clears it. It is stroked three times, each time
  // narrower: a wide pale glow, a dark groove and a thin bright core.
  cairo_path_t* rp = cairo_copy_path(cr);
  SetColor(cr, Lighten(c, 0.75), 0.55);
  cairo_set_line_width(cr, s * 0.2);
  cairo_stroke(cr);
  // Re-appending the copy restores the rune path for the groove stroke; without it the stroke
  // would draw nothing.
  cairo_append_path(cr, rp);
  SetColor(cr, Darken(c, 0.55));
  cairo_set_line_width(cr, s * 0.1);
  cairo_stroke(cr);
  cairo_append_path(cr, rp);
  cairo_set_source_rgba(cr, 1, 1, 0.85, 0.95);
  cairo_set_line_width(cr, s * 0.045);
  cairo_stroke(cr);
  cairo_path_destroy(rp);
  // The restore undoes the translation and the round line cap, so the gloss below is placed in the
  // painter's own coordinates.
  cairo_restore(cr);
  Gloss(cr, x - s * 0.8, y - s * 0.85, s * 1.2, s * 0.8, 0.35);
}

// The story's trophies: finished objects lit from the upper left, each on a
// soft contact shadow.
Painter TrophyPainter(int kind) {
  return [kind](cairo_t* cr, int, int w, int h) {
    // For the 110 px trophy pictures, r = 41.8, and every shape below is scaled from it.
    const double cx = w / 2.0, cy = h / 2.0, r = w * 0.38;
    const RGB gold = pal::kGold, steel = pal::kSteel;
    // Contact shadow.
    cairo_save(cr);
    // The shadow sits 3 px right of centre and near the bottom, at 0.88 h.
    cairo_translate(cr, cx + 3, h * 0.88);
    // Squashing y to 0.22 turns the radial glow into a flat ellipse, r wide and 0.22 r tall. The
    // restore undoes the squash before the trophy is drawn.
    cairo_scale(cr, 1, 0.22);
    cairo_pattern_t* sh = cairo_pattern_create_radial(0, 0, 0, 0, 0, r);
    cairo_pattern_add_color_stop_rgba(sh, 0, 0.16, 0.09, 0.04, 0.45);
    cairo_pattern_add_color_stop_rgba(sh, 1, 0.16, 0.09, 0.04, 0);
    cairo_set_source(cr, sh);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(sh);
    cairo_restore(cr);
    // The case numbers follow the order of the trophy names in DeclareVillage. Kinds above 13 draw
    // only the contact shadow.
    switch (kind) {
      case 0: {  // armour: a breastplate with shoulder guards, gold trim and a star
        // The shoulder guards come before the breastplate so the plate covers their inner edges;
        // each gets three gold rivets.
        for (int side : {-1, 1}) {
          double px = cx + side * r * 0.72, py = cy - r * 0.55;
          Ellipse(cr, px, py, r * 0.34, r * 0.26);
          ShadedFill(cr, Darken(steel, 0.08), px - r * 0.34, py - r * 0.26, r * 0.68, r * 0.52, 2.2);
          for (int k = -1; k <= 1; ++k) {
            Ellipse(cr, px + k * r * 0.14, py + r * 0.05, 1.8, 1.8);
            SetColor(cr, gold);
            cairo_fill(cr);
          }
        }
        // The plate's outline is four curves, symmetric about cx, from the left shoulder round the
        // bottom and back.
        cairo_move_to(cr, cx - r * 0.62, cy - r * 0.72);
        cairo_curve_to(cr, cx - r * 0.3, cy - r * 0.55, cx + r * 0.3, cy - r * 0.55, cx + r * 0.62, cy - r * 0.72);
        cairo_curve_to(cr, cx + r * 0.75, cy - r * 0.1, cx + r * 0.7, cy + r * 0.5, cx + r * 0.5, cy + r * 0.8);
        cairo_curve_to(cr, cx + r * 0.2, cy + r * 0.95, cx - r * 0.2, cy + r * 0.95, cx - r * 0.5, cy + r * 0.8);
        cairo_curve_to(cr, cx - r * 0.7, cy + r * 0.5, cx - r * 0.75, cy - r * 0.1, cx - r * 0.62, cy - r * 0.72);
        cairo_close_path(cr);
        // The outline is copied before the fill consumes it, so it can serve later as a clip.
        cairo_path_t* plate = cairo_copy_path(cr);
        ShadedFill(cr, steel, cx - r * 0.7, cy - r * 0.8, r * 1.4, r * 1.7, 2.5);
        // Gold rim along the neck and the waist.
        cairo_move_to(cr, cx - r * 0.58, cy - r * 0.66);
        cairo_curve_to(cr, cx - r * 0.3, cy - r * 0.5, cx + r * 0.3, cy - r * 0.5, cx + r * 0.58, cy - r * 0.66);
        cairo_move_to(cr, cx - r * 0.48, cy + r * 0.74);
        cairo_curve_to(cr, cx - r * 0.2, cy + r * 0.88, cx + r * 0.2, cy + r * 0.88, cx + r * 0.48, cy + r * 0.74);
        SetColor(cr, Darken(gold, 0.1));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        // The centre ridge, lit on its left side.
        cairo_move_to(cr, cx, cy - r * 0.55);
        cairo_line_to(cr, cx, cy + r * 0.85);
        SetColor(cr, Darken(steel, 0.35), 0.7);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - 1.5, cy - r * 0.5);
        cairo_line_to(cr, cx - 1.5, cy + r * 0.8);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        // The copied outline becomes the clip inside save/restore, so the gloss stays on the plate
        // and the clip is lifted before the star is drawn.
        cairo_append_path(cr, plate);
        cairo_path_destroy(plate);
        cairo_save(cr);
        cairo_clip(cr);
        Gloss(cr, cx - r * 0.65, cy - r * 0.6, r * 0.8, r * 0.9, 0.45);
        cairo_restore(cr);
        DrawStarShape(cr, cx, cy + r * 0.1, r * 0.3, gold);
        break;
      }
      case 1: {  // four-leaf clover: heart-shaped leaves with veins, a dew sparkle
        // The halo is centred 4 px up, on the leaves, not on the stem.
        TrophyHalo(cr, cx, cy - 4, r * 1.2, Hex(0xE8FFB0), 0.5);
        // The stem is stroked first so the leaves cover where it joins them.
        cairo_move_to(cr, cx + 2, cy);
        cairo_curve_to(cr, cx + 6, cy + r * 0.5, cx + r * 0.2, cy + r * 0.8, cx + r * 0.45, cy + r * 1.0);
        SetColor(cr, Hex(0x2F6B2A));
        cairo_set_line_width(cr, 4.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        // The four leaves are drawn in rotated coordinates at 45°, 135°, 225° and 315°, which
        // makes a diagonal cross. Save and restore undo each rotation.
        for (int k = 0; k < 4; ++k) {
          cairo_save(cr);
          cairo_translate(cr, cx, cy - 4);
          cairo_rotate(cr, k * M_PI / 2 + M_PI / 4);
          double L = r * 0.9, Wd = r * 0.5;
          cairo_move_to(cr, 0, 0);
          cairo_curve_to(cr, L * 0.2, -Wd * 0.6, L * 0.45, -Wd * 1.05, L * 0.75, -Wd * 0.7);
          cairo_curve_to(cr, L * 1.05, -Wd * 0.35, L * 1.0, -0.02 * Wd, L * 0.82, 0);
          cairo_curve_to(cr, L * 1.0, Wd * 0.02, L * 1.05, Wd * 0.35, L * 0.75, Wd * 0.7);
          cairo_curve_to(cr, L * 0.45, Wd * 1.05, L * 0.2, Wd * 0.6, 0, 0);
          cairo_close_path(cr);
          // The first leaf is slightly lighter than the others.
          RGB leaf = k == 0 ? Lighten(pal::kBlock[1], 0.08) : pal::kBlock[1];
          // The gradient is built in the leaf's rotated space, so its highlight follows each
          // leaf's own upper side.
          cairo_pattern_t* p = cairo_pattern_create_radial(L * 0.3, -Wd * 0.3, 2, L * 0.5, 0, L * 0.7);
          RGB hi = Lighten(leaf, 0.35), lo = Darken(leaf, 0.25);
          cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
          cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
          cairo_set_source(cr, p);
          // fill_preserve keeps the leaf outline for the dark edge stroke that follows.
          cairo_fill_preserve(cr);
          cairo_pattern_destroy(p);
          SetColor(cr, Darken(leaf, 0.5));
          cairo_set_line_width(cr, 2.2);
          cairo_stroke(cr);
          cairo_move_to(cr, 2, 0);
          cairo_line_to(cr, L * 0.78, 0);
          SetColor(cr, Lighten(leaf, 0.5), 0.8);
          cairo_set_line_width(cr, 1.4);
          cairo_stroke(cr);
          cairo_move_to(cr, L * 0.3, -Wd * 0.1);
          cairo_line_to(cr, L * 0.5, -Wd * 0.5);
          cairo_move_to(cr, L * 0.3, Wd * 0.1);
          cairo_line_to(cr, L * 0.5, Wd * 0.5);
          SetColor(cr, Lighten(leaf, 0.4), 0.5);
          cairo_set_line_width(cr, 1);
          cairo_stroke(cr);
          cairo_restore(cr);
        }
        // The dew drop and its sparkle sit on the upper-left leaf, in unrotated coordinates after
        // the restore.
        Ellipse(cr, cx - r * 0.42, cy - r * 0.36, 3.5, 3.5);
        cairo_set_source_rgba(cr, 0.9, 1, 1, 0.85);
        cairo_fill(cr);
        Star(cr, cx - r * 0.5, cy - r * 0.45, 6, 1.2, 4);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        cairo_fill(cr);
        break;
      }
      case 2: {  // engine stone: a glowing gem held in a brass gear
        TrophyHalo(cr, cx, cy, r * 1.25, Hex(0xFF9A4A), 0.55);
        DrawGear(cr, cx, cy + 2, r * 0.95, 12, 0.1, Hex(0xC99A2E));
        // The dark recess inside the gear is drawn before the gem so the gem sits in it.
        Ellipse(cr, cx, cy + 2, r * 0.62, r * 0.62);
        ShadedFillRound(cr, Darken(Hex(0xC99A2E), 0.35), cx, cy + 2, r * 0.62, 2);
        // The gem is centred 2 px above the gear's centre.
        GemPath(cr, cx, cy, r * 0.55, r * 0.55);
        ShadedFill(cr, Hex(0xE85A30), cx - r * 0.55, cy - r * 0.55, r * 1.1, r * 1.1, 2.2);
        GemFacets(cr, cx, cy, r * 0.55, r * 0.55, Hex(0xE85A30));
        // A small warm glint low and right of centre, painted over the facets.
        TrophyHalo(cr, cx + r * 0.1, cy + r * 0.2, r * 0.35, Hex(0xFFE08A), 0.6);
        break;
      }
      case 3: {  // key: an ornate golden key, lying at a slant
        cairo_save(cr);
        // Everything in the key is placed relative to the centre and then rotated by -0.5 rad.
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, -0.5);
        TrophyHalo(cr, 0, 0, r * 1.1, Hex(0xFFE7A0), 0.4);
        // Bit with teeth.
        cairo_move_to(cr, r * 0.55, 0);
        // The bit has two notches of different depth: its edge drops to 0.26 r and to 0.38 r.
        cairo_line_to(cr, r * 1.02, 0);
        cairo_line_to(cr, r * 1.02, r * 0.42);
        cairo_line_to(cr, r * 0.9, r * 0.42);
        cairo_line_to(cr, r * 0.9, r * 0.26);
        cairo_line_to(cr, r * 0.8, r * 0.26);
        cairo_line_to(cr, r * 0.8, r * 0.38);
        cairo_line_to(cr, r * 0.66, r * 0.38);
        cairo_line_to(cr, r * 0.66, 0);
        cairo_close_path(cr);
        ShadedFill(cr, gold, r * 0.5, 0, r * 0.55, r * 0.45, 2);
        // Shaft with two collars.
        RoundRect(cr, -r * 0.35, -r * 0.09, r * 1.42, r * 0.18, r * 0.08);
        ShadedFill(cr, gold, -r * 0.35, -r * 0.09, r * 1.4, r * 0.18, 2);
        // Two collars sit on the shaft, at -0.2 r and 0.05 r.
        for (double x : {-r * 0.2, r * 0.05}) {
          RoundRect(cr, x, -r * 0.15, r * 0.1, r * 0.3, 2);
          ShadedFill(cr, Darken(gold, 0.1), x, -r * 0.15, r * 0.1, r * 0.3, 1.6);
        }
        // Bow: a quatrefoil with a heart-shaped hole.
        cairo_new_path(cr);
        // Each circle starts a new sub-path, so no connecting lines join them. The winding rule
        // then fills the four lobes and the centre disc as one shape.
        for (int k = 0; k < 4; ++k) {
          double a = k * M_PI / 2;
          cairo_new_sub_path(cr);
          cairo_arc(cr, -r * 0.62 + std::cos(a) * r * 0.2, std::sin(a) * r * 0.2, r * 0.22, 0, 2 * M_PI);
        }
        cairo_new_sub_path(cr);
        cairo_arc(cr, -r * 0.62, 0, r * 0.26, 0, 2 * M_PI);
        // The rule set here lasts until the restore at the end of this case.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        // The bow path is copied because the fill consumes it, and the outline stroke needs it
        // again.
        cairo_path_t* bow = cairo_copy_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(-r, -r * 0.45, -r * 0.3, r * 0.45);
        RGB hi = Lighten(gold, 0.35), lo = Darken(gold, 0.25);
        cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
        cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // The stroke traces every circle in full, including the arcs that fall inside the bow; the
        // refill just below covers those inner arcs.
        cairo_append_path(cr, bow);
        cairo_path_destroy(bow);
        SetColor(cr, Darken(gold, 0.5));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // Redraw the inner fill over the inner strokes so the bow reads as one piece.
        cairo_arc(cr, -r * 0.62, 0, r * 0.3, 0, 2 * M_PI);
        ShadedFillRound(cr, gold, -r * 0.62, 0, r * 0.3, 0);
        // The dark disc 0.11 r wide is the hole in the bow.
        Ellipse(cr, -r * 0.62, 0, r * 0.11, r * 0.11);
        SetColor(cr, Darken(gold, 0.55));
        cairo_fill(cr);
        Star(cr, -r * 0.78, -r * 0.18, r * 0.14, r * 0.03, 4);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_fill(cr);
        // The restore ends the rotation and the winding rule set for the bow.
        cairo_restore(cr);
        break;
      }
      case 4: {  // message: a letter rolled up, tied with a ribbon and sealed in red wax
        // The roll spans 0.7 r vertically; y0 and y1 also size the rolled ends and the ribbon.
        double y0 = cy - r * 0.35, y1 = cy + r * 0.35;
        cairo_move_to(cr, cx - r * 0.8, y0);
        cairo_line_to(cr, cx + r * 0.8, y0);
        cairo_line_to(cr, cx + r * 0.8, y1);
        cairo_line_to(cr, cx - r * 0.8, y1);
        cairo_close_path(cr);
        ShadedFill(cr, pal::kParchment, cx - r, y0, 2 * r, y1 - y0, 2.2);
        // Each rolled end is a tall ellipse with a darker inner ellipse, nudged outward, that
        // shows the spiral.
        for (int side : {-1, 1}) {
          double ex = cx + side * r * 0.8;
          Ellipse(cr, ex, cy, r * 0.16, r * 0.36);
          ShadedFill(cr, pal::kParchmentDark, ex - r * 0.16, y0, r * 0.32, y1 - y0, 2.2);
          Ellipse(cr, ex + side * r * 0.02, cy, r * 0.06, r * 0.16);
          SetColor(cr, Darken(pal::kParchmentDark, 0.35));
          cairo_fill(cr);
        }
        // Three short ink lines on the left half are stroked together.
        for (int i = 0; i < 3; ++i) {
          cairo_move_to(cr, cx - r * 0.6, y0 + r * 0.18 + i * r * 0.17);
          cairo_line_to(cr, cx - r * 0.22, y0 + r * 0.18 + i * r * 0.17);
        }
        SetColor(cr, pal::kInk, 0.35);
        cairo_set_line_width(cr, 1.6);
        cairo_stroke(cr);
        // Ribbon round the roll, tails hanging.
        cairo_rectangle(cr, cx - r * 0.06, y0 - 1, r * 0.12, y1 - y0 + 2);
        // The ribbon is shaded over the roll's exact height, although the rectangle reaches 1 px
        // past each edge.
        ShadedFill(cr, Hex(0x2F62D8), cx - r * 0.06, y0, r * 0.12, y1 - y0, 1.4);
        for (int side : {-1, 1}) {
          cairo_move_to(cr, cx, y1 - 4);
          cairo_curve_to(cr, cx + side * r * 0.15, y1 + r * 0.2, cx + side * r * 0.25, y1 + r * 0.3,
                         cx + side * r * 0.35, y1 + r * 0.45);
          SetColor(cr, Hex(0x2F62D8));
          cairo_set_line_width(cr, 5);
          cairo_stroke(cr);
        }
        // Wax seal with a pressed star.
        Star(cr, cx, cy + r * 0.05, r * 0.3, r * 0.24, 9);
        // A nine-point star with an inner radius close to its outer radius (0.24 r against 0.3 r)
        // gives the wax blob its wavy edge.
        ShadedFillRound(cr, pal::kBlock[0], cx, cy + r * 0.05, r * 0.3, 2);
        // The pressed five-point star is a darker tone of the wax.
        Star(cr, cx, cy + r * 0.05, r * 0.14, r * 0.06, 5);
        SetColor(cr, Darken(pal::kBlock[0], 0.35));
        cairo_fill(cr);
        break;
      }
      case 5: {  // ray: a brass ray caster with coils and a glowing crystal tip
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // The ray caster is drawn relative to the centre and tilted by -0.35 rad.
        cairo_rotate(cr, -0.35);
        // The halo is centred at the crystal tip, 0.85 r forward along the barrel.
        TrophyHalo(cr, r * 0.85, 0, r * 0.7, Hex(0x9BE8FF), 0.7);
        // Grip.
        cairo_move_to(cr, -r * 0.45, r * 0.1);
        cairo_line_to(cr, -r * 0.2, r * 0.1);
        cairo_line_to(cr, -r * 0.3, r * 0.8);
        cairo_line_to(cr, -r * 0.6, r * 0.75);
        cairo_close_path(cr);
        ShadedFill(cr, pal::kWood, -r * 0.6, 0, r * 0.4, r * 0.8, 2);
        // Barrel.
        RoundRect(cr, -r * 0.85, -r * 0.22, r * 1.5, r * 0.44, r * 0.18);
        ShadedFill(cr, gold, -r * 0.85, -r * 0.22, r * 1.5, r * 0.44, 2.2);
        // Four coils, 0.15 r apart, at -0.1 r, 0.05 r, 0.2 r and 0.35 r.
        for (int k = 0; k < 4; ++k) {
          double x = -r * 0.1 + k * r * 0.15;
          RoundRect(cr, x, -r * 0.28, r * 0.08, r * 0.56, 2);
          ShadedFill(cr, Hex(0xB8642A), x, -r * 0.28, r * 0.08, r * 0.56, 1.4);
        }
        // Dish and crystal.
        cairo_move_to(cr, r * 0.62, -r * 0.1);
        cairo_line_to(cr, r * 0.8, -r * 0.38);
        cairo_line_to(cr, r * 0.8, r * 0.38);
        cairo_line_to(cr, r * 0.62, r * 0.1);
        cairo_close_path(cr);
        ShadedFill(cr, steel, r * 0.62, -r * 0.38, r * 0.2, r * 0.76, 2);
        // The six-point crystal sits just past the dish at 0.98 r, and a bright four-point glint
        // is laid over it.
        Star(cr, r * 0.98, 0, r * 0.24, r * 0.12, 6, 0);
        ShadedFill(cr, Hex(0x7FD8F0), r * 0.74, -r * 0.24, r * 0.48, r * 0.48, 1.6);
        Star(cr, r * 1.0, -r * 0.02, r * 0.32, r * 0.04, 4);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_fill(cr);
        // A gloss strip along the top of the barrel; the restore below ends the tilt.
        Gloss(cr, -r * 0.8, -r * 0.2, r * 0.9, r * 0.2, 0.45);
        cairo_restore(cr);
        break;
      }
      case 6: {  // retort: a glass flask of bubbling green brew on a brass stand
        // The flask sits left of and below centre so the neck can curve up to the right; br = 0.55
        // r sizes the bulb, stand and bubbles.
        double bx = cx - r * 0.2, by = cy + r * 0.25, br = r * 0.55;
        // Stand.
        for (int side : {-1, 1}) {
          // Two stand legs splay outward from under the bulb, and a ring at 0.75 br below its
          // centre joins them.
          cairo_move_to(cr, bx + side * br * 0.6, by + br * 0.5);
          cairo_line_to(cr, bx + side * br * 0.9, by + br * 1.25);
          SetColor(cr, Darken(gold, 0.2));
          cairo_set_line_width(cr, 3);
          cairo_stroke(cr);
        }
        Ellipse(cr, bx, by + br * 0.75, br * 0.75, br * 0.14);
        SetColor(cr, Darken(gold, 0.1));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // Neck.
        cairo_move_to(cr, bx + br * 0.3, by - br * 0.85);
        // The neck is one curve stroked twice: first thick and translucent blue, then thin and
        // white along the same kept path.
        cairo_curve_to(cr, bx + br * 0.5, by - br * 1.5, cx + r * 0.6, cy - r * 0.9, cx + r * 0.95, cy - r * 0.4);
        cairo_set_source_rgba(cr, 0.6, 0.85, 0.95, 0.7);
        cairo_set_line_width(cr, r * 0.2);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // stroke_preserve keeps the curve for the highlight stroke.
        cairo_stroke_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
        cairo_set_line_width(cr, r * 0.05);
        cairo_stroke(cr);
        // Bulb: glass, brew, glint.
        Ellipse(cr, bx, by, br, br);
        // fill_preserve keeps the bulb path so its outline can be stroked after the translucent
        // glass fill.
        cairo_set_source_rgba(cr, 0.75, 0.92, 1, 0.55);
        cairo_fill_preserve(cr);
        SetColor(cr, Hex(0x4F8FB8));
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        // The bulb, shrunk by 2 px, clips the brew so the liquid stays inside the glass outline.
        cairo_save(cr);
        Ellipse(cr, bx, by, br - 2, br - 2);
        cairo_clip(cr);
        // The rectangle starts at 0.1 br above the bulb's centre, which sets the brew level; the
        // gradient runs from that level down to the bottom.
        cairo_rectangle(cr, bx - br, by - br * 0.1, 2 * br, 2 * br);
        cairo_pattern_t* brew = cairo_pattern_create_linear(0, by - br * 0.1, 0, by + br);
        cairo_pattern_add_color_stop_rgb(brew, 0, 0.55, 0.95, 0.5);
        cairo_pattern_add_color_stop_rgb(brew, 1, 0.15, 0.6, 0.3);
        cairo_set_source(cr, brew);
        cairo_fill(cr);
        cairo_pattern_destroy(brew);
        // A pale ellipse at the brew level draws the liquid's surface.
        Ellipse(cr, bx, by - br * 0.1, br, br * 0.12);
        cairo_set_source_rgba(cr, 0.8, 1, 0.7, 0.8);
        cairo_fill(cr);
        cairo_restore(cr);
        // Each tuple gives a bubble's offset and radius in units of br; the last two rise into the
        // neck area.
        for (auto [dx, dy, rr] : {std::tuple{-0.3, 0.3, 0.1}, {0.2, 0.5, 0.07}, {0.05, 0.15, 0.06}, {0.35, -0.4, 0.08},
                                  {0.45, -0.7, 0.06}}) {
          Ellipse(cr, bx + dx * br, by + dy * br, rr * br, rr * br);
          cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
          cairo_set_line_width(cr, 1.2);
          cairo_stroke(cr);
        }
        // The gloss is drawn after the clip is restored, so it lies over the glass, not only over
        // the brew.
        Gloss(cr, bx - br * 0.8, by - br * 0.8, br, br * 0.8, 0.6);
        break;
      }
      case 7: {  // ring: a gold ring with a big blue gem on a velvet cushion
        // The cushion is centred 0.45 r below the picture's centre, and the ring stands above it.
        double py = cy + r * 0.45;
        RoundRect(cr, cx - r * 0.95, py - r * 0.3, r * 1.9, r * 0.6, r * 0.28);
        ShadedFill(cr, Hex(0xA8283A), cx - r, py - r * 0.3, 2 * r, r * 0.6, 2.2);
        // Tassels hang from both ends of the cushion.
        for (int side : {-1, 1}) {
          cairo_move_to(cr, cx + side * r * 0.9, py + r * 0.15);
          cairo_line_to(cr, cx + side * r * 1.0, py + r * 0.42);
          SetColor(cr, gold);
          cairo_set_line_width(cr, 3);
          cairo_stroke(cr);
        }
        // A dark translucent ellipse on the cushion marks the dent where the band stands.
        Ellipse(cr, cx, py - r * 0.05, r * 0.45, r * 0.1);
        SetColor(cr, Darken(Hex(0xA8283A), 0.3), 0.6);
        cairo_fill(cr);
        // The band, standing in the cushion's dent.
        Ellipse(cr, cx, cy - r * 0.05, r * 0.5, r * 0.5);
        // The outer circle has radius 0.5 r and the inner one 0.38 r, so the band is 0.12 r thick.
        cairo_new_sub_path(cr);
        // The inner circle is added as its own sub-path, traced in the negative direction.
        cairo_arc_negative(cr, cx, cy - r * 0.05, r * 0.38, 2 * M_PI, 0);
        ShadedFill(cr, gold, cx - r * 0.5, cy - r * 0.55, r, r, 2.2);
        // The setting and the gem on top.
        RoundRect(cr, cx - r * 0.2, cy - r * 0.66, r * 0.4, r * 0.16, 3);
        ShadedFill(cr, Darken(gold, 0.1), cx - r * 0.2, cy - r * 0.66, r * 0.4, r * 0.16, 1.6);
        // The halo goes behind the gem, which rests on the setting's top at about 0.86 r above
        // centre.
        TrophyHalo(cr, cx, cy - r * 0.85, r * 0.6, Hex(0xBFEFFF), 0.55);
        GemPath(cr, cx, cy - r * 0.86, r * 0.32, r * 0.26);
        ShadedFill(cr, Hex(0x3FA8E8), cx - r * 0.32, cy - r * 1.12, r * 0.64, r * 0.52, 1.8);
        GemFacets(cr, cx, cy - r * 0.86, r * 0.32, r * 0.26, Hex(0x3FA8E8));
        break;
      }
      // Each stone keeps its colour and rune in every trophy it appears in, so the stone shown
      // alone here matches its copies in cases 9 and 11.
      case 8: RuneStone(cr, cx, cy + 2, r * 0.72, Hex(0x5C8FE8), 0); break;  // the blue stone
      case 9:  // the blue and the green stone
        // In pairs and trios the stones shrink, to 0.5 r and then 0.42 r, and are offset so they
        // fit side by side.
        RuneStone(cr, cx - r * 0.42, cy + 4, r * 0.5, Hex(0x5C8FE8), 0);
        RuneStone(cr, cx + r * 0.45, cy + 8, r * 0.5, Hex(0x3DB83A), 1);
        break;
      case 10: RuneStone(cr, cx, cy + 2, r * 0.72, Hex(0x3DB83A), 1); break;  // the green stone
      case 11:  // all three stones
        // The two lower stones are drawn first, so the third, drawn higher at -0.35 r, overlaps
        // them.
        RuneStone(cr, cx - r * 0.5, cy + r * 0.28, r * 0.42, Hex(0x5C8FE8), 0);
        RuneStone(cr, cx + r * 0.5, cy + r * 0.32, r * 0.42, Hex(0x3DB83A), 1);
        RuneStone(cr, cx, cy - r * 0.35, r * 0.42, Hex(0xD8322E), 2);
        break;
      case 12: RuneStone(cr, cx, cy + 2, r * 0.72, Hex(0xD8322E), 2); break;  // the red stone
      case 13: {  // the airship drawing: an inked plan pinned on parchment, one corner curled
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, -0.08);
        // The sheet is 1.9 r by 1.5 r, centred, and tilted slightly by -0.08 rad.
        double pw = r * 1.9, ph = r * 1.5;
        // The bottom-right corner is cut off at 0.3 r for the curled flap drawn next.
        cairo_move_to(cr, -pw / 2, -ph / 2);
        cairo_line_to(cr, pw / 2, -ph / 2);
        cairo_line_to(cr, pw / 2, ph / 2 - r * 0.3);
        cairo_line_to(cr, pw / 2 - r * 0.3, ph / 2);
        cairo_line_to(cr, -pw / 2, ph / 2);
        cairo_close_path(cr);
        ShadedFill(cr, pal::kParchment, -pw / 2, -ph / 2, pw, ph, 2);
        // The flap is a small triangle in the cut corner, shaded with the darker parchment.
        cairo_move_to(cr, pw / 2, ph / 2 - r * 0.3);
        cairo_line_to(cr, pw / 2 - r * 0.26, ph / 2 - r * 0.26);
        cairo_line_to(cr, pw / 2 - r * 0.3, ph / 2);
        cairo_close_path(cr);
        ShadedFill(cr, pal::kParchmentDark, pw / 2 - r * 0.3, ph / 2 - r * 0.3, r * 0.3, r * 0.3, 1.5);
        // The ink plan: envelope, ribs, gondola, propeller, a measure line.
        SetColor(cr, Hex(0x2A4A7A));
        // The envelope outline is an ellipse 0.7 r by 0.3 r, centred slightly up and left.
        cairo_set_line_width(cr, 1.8);
        Ellipse(cr, -r * 0.05, -r * 0.22, r * 0.7, r * 0.3);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1);
        // Three ribs cross the envelope; each spans the ellipse's full height at its x.
        for (double x : {-r * 0.4, -r * 0.05, r * 0.3}) {
          // This is half the ellipse's height at x. At x = -0.05 r, the centre, it is the full 0.3
          // r; at x = -0.4 r, (0.35/0.7)² = 0.25, so it is 0.3 r·√0.75 ≈ 0.26 r. The max keeps the
          // square root defined outside the ellipse.
          double yy = r * 0.3 * std::sqrt(std::max(0.0, 1 - std::pow((x + r * 0.05) / (r * 0.7), 2)));
          cairo_move_to(cr, x, -r * 0.22 - yy);
          cairo_curve_to(cr, x + r * 0.06, -r * 0.22, x + r * 0.06, -r * 0.22, x, -r * 0.22 + yy);
        }
        cairo_move_to(cr, -r * 0.25, r * 0.06);
        cairo_line_to(cr, -r * 0.2, r * 0.2);
        cairo_move_to(cr, r * 0.15, r * 0.06);
        cairo_line_to(cr, r * 0.1, r * 0.2);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1.6);
        RoundRect(cr, -r * 0.28, r * 0.2, r * 0.45, r * 0.14, 3);
        cairo_stroke(cr);
        // A small cross at the stern end of the plan.
        cairo_move_to(cr, -r * 0.82, -r * 0.38);
        cairo_line_to(cr, -r * 0.82, -r * 0.06);
        cairo_move_to(cr, -r * 0.75, -r * 0.22);
        cairo_line_to(cr, -r * 0.9, -r * 0.22);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 0.9);
        // The measure line runs from -0.75 r to 0.65 r, with a tick at each end.
        cairo_move_to(cr, -r * 0.75, r * 0.5);
        cairo_line_to(cr, r * 0.65, r * 0.5);
        for (double x : {-r * 0.75, r * 0.65}) {
          cairo_move_to(cr, x, r * 0.44);
          cairo_line_to(cr, x, r * 0.56);
        }
        cairo_stroke(cr);
        // Brass pins in the top corners.
        for (int side : {-1, 1}) {
          // The pins sit 0.14 r in from the top corners of the sheet.
          double px = side * (pw / 2 - r * 0.14), py = -ph / 2 + r * 0.14;
          Ellipse(cr, px, py, r * 0.08, r * 0.08);
          ShadedFillRound(cr, pal::kBlock[0], px, py, r * 0.08, 1.2);
        }
        cairo_restore(cr);
        break;
      }
    }
  };
}

// The frame number is ignored; stage alone decides what is drawn.
void PaintZeppelin(cairo_t* cr, int, int w, int h, int stage) {
  // Stern at the left, flying right. stage 0: frame only, 1 half, 2 complete, 3 crashed.
  double cx = w * 0.52, cy = h * 0.38, rx = w * 0.42, ry = h * 0.28;
  // The crashed stage is shifted down a quarter of the height and tilted; the matching restore is
  // at the end, under the same stage test.
  if (stage == 3) {
    cairo_save(cr);
    cairo_translate(cr, 0, h * 0.25);
    cairo_rotate(cr, 0.12);
  }
  // From stage 1 on, the envelope is filled: with a pale fill at stage 1 and a red one at stages 2
  // and 3.
  if (stage >= 1) {
    Ellipse(cr, cx, cy, rx, ry);
    ShadedFill(cr, stage == 1 ? Hex(0xD8C8A8) : Hex(0xE8584A), cx - rx, cy - ry, 2 * rx, 2 * ry, 2.5);
    // Only the complete ship gets the three seam curves.
    if (stage == 2) {
      for (double t : {-0.5, 0.0, 0.5}) {
        cairo_move_to(cr, cx + t * rx, cy - ry * 0.95);
        cairo_curve_to(cr, cx + t * rx * 1.1, cy, cx + t * rx * 1.1, cy, cx + t * rx, cy + ry * 0.95);
      }
      SetColor(cr, Darken(Hex(0xE8584A), 0.3), 0.6);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    }
  }
  if (stage != 1 || true) {
    cairo_set_line_width(cr, 2);
    SetColor(cr, pal::kWoodDark);
    // Ribs at t = -0.8 to 0.8 in steps of 0.2, nine in all. The 0.81 bound lets the last rib
    // through even when repeated addition of 0.2 leaves t a little above 0.8.
    for (double t = -0.8; t <= 0.81; t += 0.2) {
      // The rib height follows the ellipse, √(1−t²)·ry, so the ribs fit inside the envelope. At t
      // = ±0.8 this gives 0.6 ry.
      double yy = std::sqrt(std::max(0.0, 1 - t * t)) * ry;
      cairo_move_to(cr, cx + t * rx, cy - yy);
      cairo_line_to(cr, cx + t * rx, cy + yy);
    }
    // The rib lines are stroked only for the bare frame. At later stages the path is discarded;
    // otherwise it would join the fin path and be filled with it.
    if (stage == 0) cairo_stroke(cr);
    else cairo_new_path(cr);
  }
  // Fins at the stern (left).
  cairo_move_to(cr, cx - rx * 0.85, cy);
  // A single triangular fin points back and up from the stern.
  cairo_line_to(cr, cx - rx * 1.15, cy - ry * 0.9);
  cairo_line_to(cr, cx - rx * 0.7, cy - ry * 0.3);
  cairo_close_path(cr);
  ShadedFill(cr, pal::kWoodLight, 0, 0, w, h, 2);
  // Gondola.
  RoundRect(cr, cx - rx * 0.35, cy + ry * 1.05, rx * 0.7, h * 0.16, 8);
  // The gondola hangs just below the envelope's bottom edge.
  ShadedFill(cr, pal::kWood, cx - rx * 0.35, cy + ry, rx * 0.7, h * 0.2, 2.5);
  // This restore pairs with the save done only for stage 3.
  if (stage == 3) cairo_restore(cr);
}

void PaintGate(cairo_t* cr, int, int w, int h, int state) {
  // 0 opened, 1 closed, 2 broken. A log gate in an ice arch.
  cairo_move_to(cr, 4, h);
  // The arch is one closed band: the outer curve runs up the left side, over and down to w-4, and
  // the inner curve comes back 20 px inside, which leaves a band about 20 px thick.
  cairo_line_to(cr, 4, h * 0.35);
  cairo_curve_to(cr, 4, -h * 0.05, w - 4, -h * 0.05, w - 4, h * 0.35);
  cairo_line_to(cr, w - 4, h);
  cairo_line_to(cr, w - 24, h);
  cairo_line_to(cr, w - 24, h * 0.38);
  cairo_curve_to(cr, w - 24, h * 0.12, 24, h * 0.12, 24, h * 0.38);
  cairo_line_to(cr, 24, h);
  cairo_close_path(cr);
  ShadedFill(cr, pal::kIce, 0, 0, w, h, 2.5);
  // The opened gate is the bare arch; logs appear only for the closed and broken states.
  if (state == 0) return;
  int logs = 5;
  for (int i = 0; i < logs; ++i) {
    // The arithmetic is integer before it becomes double: with w = 170, (w-52) is 118, the log x
    // positions come out as 26, 49, 73, 96 and 120, and each slot is 118/5 = 23 px wide.
    double x = 26 + i * (w - 52) / logs;
    double top = h * 0.3, bottom = h - 2;
    // In the broken state the odd logs, 1 and 3, start much lower, at 0.62 h, so the gate shows
    // gaps.
    if (state == 2 && i % 2) top = h * 0.62;
    // Each log is inset by 1 px on both sides of its slot so neighbouring logs show a seam.
    RoundRect(cr, x + 1, top, (w - 52) / logs - 2, bottom - top, 6);
    ShadedFill(cr, pal::kWood, x, top, (w - 52) / logs, bottom - top, 2);
  }
}

}  // namespace

// The int is cast straight to Building, so kind follows the enumerator order.
Painter HutPainter(int kind, bool snow) { return BuildingPainter(Building(kind), snow); }
// DrawAirship always draws the complete stage 2 ship.
void DrawAirship(cairo_t* cr, int w, int h) { PaintZeppelin(cr, 0, w, h, 2); }

// Declares every village picture in turn: ground pictures, props, villagers and emotions, the
// panel and build dialog, the trophy room and trophies, and the invasion, airship and gate
// pictures.
void DeclareVillage(Manifest& m) {
  // V and V2 are the second argument of every Image call; the snow-only pictures use V2.
  const std::string V = "Village", V2 = "Village2";
  const std::string d = "data/img/villages/desert/", s = "data/img/villages/snow/", g = "data/img/gui/village/";

  // The ground pictures, painted in village coordinates; the desert covers
  // village x -500 .. 1200 (the construction scroll of the eastern sites
  // shows up to x + 541), the snow -720 .. 1968 in three pictures.
  m.Image("IMAGE_VILLAGE_BACK", V, d + "back.jpg", 1700, 600).Handle(759, 0).Masked()
      .Paint([](cairo_t* cr, int, int, int) {
        // Shifting by 759 − 259 = 500 puts village x = −500 at the picture's left edge, so the
        // 1700 px picture covers village x −500 to 1200.
        cairo_translate(cr, 759 - 259, 0);
        village::PaintDesertBackdrop(cr);
      });
  // Each snow picture paints the whole snow backdrop, shifted so that its own left edge is village
  // x = left − 720. The three slices have left edges at −720, 432 and 1456 and widths 1152, 1024
  // and 512, which together cover −720 to 1968.
  auto snow_part = [](double left) {
    return [left](cairo_t* cr, int, int, int) {
      // The captured left is the slice's offset within the joined picture; 720 moves the origin to
      // village x = 0.
      cairo_translate(cr, -left + 720, 0);
      village::PaintSnowBackdrop(cr);
    };
  };
  // Each slice's left value is the sum of the widths before it: 0, 1152 and 1152 + 1024 = 2176.
  m.Image("IMAGE_SNOW_BACK_LEFT", V2, s + "back_left.jpg", 1152, 600).Handle(911, 0).Masked().Paint(snow_part(0));
  m.Image("IMAGE_SNOW_BACK_MIDDLE", V2, s + "back_middle.jpg", 1024, 600).Handle(417, 0).Masked().Paint(snow_part(1152));
  m.Image("IMAGE_SNOW_BACK_RIGHT", V2, s + "back_right.jpg", 512, 600).Handle(277, 0).Masked().Paint(snow_part(2176));
  m.Image("IMAGE_SNOW_BRIDGE", V2, s + "bridge.png", 300, 130).Paint([](cairo_t* cr, int, int w, int h) { village::PaintSnowBridge(cr, w, h); });
  // Three rebuild stages of the portal stones, numbered 1 to 3.
  for (int i = 1; i <= 3; ++i)
    m.Image("IMAGE_PORTAL_STONE_0" + std::to_string(i), V, d + "portal_stone_0" + std::to_string(i) + ".png", 110, 110)
        .Paint([i](cairo_t* cr, int, int w, int h) {
          // A ring of standing stones; more of them glow as it is rebuilt.
          for (int k = 0; k < 5; ++k) {
            // Angles from π to 2π sweep the upper half of an ellipse around (w/2, 0.62 h), and k =
            // 0 to 4 places five stones π/4 apart.
            double a = M_PI + k * M_PI / 4;
            double x = w / 2.0 + std::cos(a) * w * 0.36, y = h * 0.62 + std::sin(a) * h * 0.42;
            RoundRect(cr, x - 8, y - 14, 16, 30, 6);
            // Stage i lights i + 2 stones: 3, 4 and then all 5.
            ShadedFill(cr, k < i + 2 ? Hex(0x9A8FB8) : Hex(0x8A8478), x - 8, y - 14, 16, 30, 2);
          }
          // Only the last stage adds the translucent portal disc.
          if (i == 3) {
            Ellipse(cr, w / 2.0, h * 0.62, w * 0.22, h * 0.2);
            cairo_set_source_rgba(cr, 0.6, 0.85, 1, 0.6);
            cairo_fill(cr);
          }
        });
  m.Image("IMAGE_PORTAL_BROKEN", V, d + "portal_broken.png", 110, 110).Paint([](cairo_t* cr, int, int w, int h) {
    // A fixed seed gives the same rubble layout on every run, so the picture does not change
    // between builds.
    Rng rng(3);
    for (int k = 0; k < 6; ++k) {
      double x = rng.Uniform(15, w - 15), y = rng.Uniform(h * 0.6, h - 12);
      RoundRect(cr, x - 10, y - 6, 20, 12, 4);
      ShadedFill(cr, Hex(0x8A8478), x - 10, y - 6, 20, 12, 2);
    }
  });
  m.Image("IMAGE_FIRE_PLACE", V, d + "fire_place.png", 80, 50).Mid().Paint([](cairo_t* cr, int, int w, int h) {
    // Seven stones on a flattened ring around the fire, 2π/7 apart.
    for (int k = 0; k < 7; ++k) {
      double a = k * 2 * M_PI / 7;
      Ellipse(cr, w / 2.0 + std::cos(a) * w * 0.36, h * 0.6 + std::sin(a) * h * 0.28, 7, 5);
      ShadedFill(cr, Hex(0x9A9080), 0, 0, w, h, 1.5);
    }
    // The two crossed logs share one path and are stroked once.
    for (double t : {-0.3, 0.3}) {
      cairo_move_to(cr, w / 2.0 - 18, h * 0.6 + t * 10);
      cairo_line_to(cr, w / 2.0 + 18, h * 0.6 - t * 10);
    }
    SetColor(cr, pal::kWoodDark);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
  });
  m.Image("IMAGE_FIRE_PLACE2", V, d + "fire_place2.png", 80, 50).Mid().Paint(GlowPainter(Hex(0xFF9A3A), 1.2, 0.8));
  m.Image("IMAGE_SNOW_FIRE_PLACE", V2, s + "fire_place.png", 80, 50).Mid().Paint([](cairo_t* cr, int, int w, int h) {
    Ellipse(cr, w / 2.0, h * 0.62, w * 0.42, h * 0.3);
    ShadedFill(cr, pal::kIce, 0, 0, w, h, 2);
    for (double t : {-0.3, 0.3}) {
      cairo_move_to(cr, w / 2.0 - 18, h * 0.6 + t * 10);
      cairo_line_to(cr, w / 2.0 + 18, h * 0.6 - t * 10);
    }
    SetColor(cr, pal::kWoodDark);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
  });
  m.Image("IMAGE_SNOW_FIRE_PLACE2", V2, s + "fire_place2.png", 80, 50).Mid().Paint(GlowPainter(Hex(0xFFB24A), 1.2, 0.8));
  // A plank sign with a coin, hanging from two short ropes at the top edge.
  m.Image("IMAGE_RENT", V, g + "rent.png", 64, 64).Mid().Paint([](cairo_t* cr, int, int w, int h) {
    DrawPlank(cr, 4, 10, w - 8, 36, "", kNormal);
    DrawCoin(cr, w / 2.0, 28, 11);
    DrawRope(cr, 14, 0, 14, 14, 3);
    DrawRope(cr, w - 14, 0, w - 14, 14, 3);
  });
  m.Image("IMAGE_GUI_BUILD_PROGRESS_BACK", V, g + "build_progress_back.png", 80, 10).Paint([](cairo_t* cr, int, int w, int h) {
    RoundRect(cr, 0.5, 0.5, w - 1, h - 1, h / 2.0);
    ShadedFill(cr, Hex(0x3B2512), 0, 0, w, h, 1);
  });
  m.Image("IMAGE_GUI_BUILD_PROGRESS_FRONT", V, g + "build_progress_front.png", 80, 10).Paint([](cairo_t* cr, int, int w, int h) {
    // The front bar is inset 1 px from the back bar's outline, with a radius 1 px smaller, so it
    // sits inside the darker back.
    RoundRect(cr, 1, 1, w - 2, h - 2, h / 2.0 - 1);
    ShadedFill(cr, pal::kHighlight, 0, 0, w, h, 0);
  });
  m.Image("IMAGE_GUI_HIGHLIGHT", V, g + "highlight.png", 48, 24).Mid().Paint(GlowPainter(Hex(0xFFE7A0), 1.0, 0.9));

  // Villager bodies: 8 direction frames, frame 6 faces the viewer.
  const char* colours[7] = {"RED", "GREEN", "BLUE", "YELLOW", "PURPLE", "BROWN", "SKY"};
  // The index c selects both the block colour and the mark, so pal::kBlock needs at least seven
  // entries.
  for (int c = 0; c < 7; ++c) {
    CreatureLook l;
    l.fill = pal::kBlock[c];
    l.mark = c;
    // Strip(8) matches WalkerPainter's eight direction frames. The file name is the colour word
    // passed through Lower.
    m.Image(std::string("IMAGE_VILLAGE_CREATURE_") + colours[c], V, d + "creature_" + Lower(colours[c]) + ".png", 40, 40)
        .Strip(8).Mid().Paint(WalkerPainter(l));
  }
  struct Special { const char* id; Character who; };
  // The special walkers take their look from CharacterLook and use the same eight-frame strip as
  // the villagers.
  for (auto sp : {Special{"PARAZITE", Character::Parazite}, {"ORBUS", Character::Orbus}, {"YETI", Character::Yeti},
                  {"BROWNIE_FULL", Character::BrownieFull}, {"ELITE", Character::Elite},
                  {"BROWNIE", Character::Brownie}, {"BROWNIE_GOOD", Character::BrownieGood}})
    m.Image(std::string("IMAGE_VILLAGE_") + sp.id, V, d + Lower(sp.id) + ".png", 40, 40).Strip(8).Mid()
        .Paint(WalkerPainter(CharacterLook(sp.who)));
  // The order of the names must match EmotionPainter's case numbers, since the loop index is
  // passed as the kind.
  const char* emotions[11] = {"HAPPY", "HOME", "QUEST", "TAVERN", "TREES", "UNHAPPY",
                              "MARKET", "SCHOOL", "TELESCOPE", "MAGIC", "SLEEP"};
  // Strip(6, …) gives six frames: the five pop-in frames and the resting frame 5.
  for (int e = 0; e < 11; ++e)
    m.Image(std::string("IMAGE_EM_") + emotions[e], V, g + "em_" + Lower(emotions[e]) + ".png", 32, 32)
        .Strip(6, 100).Mid().Paint(EmotionPainter(e));

  // The village panel and its buttons.
  m.Image("IMAGE_GUI_VILLAGE_PANEL", V, g + "village_panel.png", 108, 600).Paint([](cairo_t* cr, int, int w, int h) {
    // The wood frame reaches 10 px past the top and bottom edges, so its rounded ends fall outside
    // the picture.
    DrawWoodRect(cr, 2, -10, w - 2, h + 20, 12, pal::kWood);
    RoundRect(cr, 12, 30, w - 22, 300, 10);
    ShadedFill(cr, pal::kParchment, 12, 30, w - 22, 300, 2);
  });
  struct PanelBt { const char* id; Glyph g; };
  for (auto b : {PanelBt{"BUILD", Glyph::Build}, {"TROPHY", Glyph::Trophy}, {"MENU", Glyph::Menu}, {"PLAY", Glyph::Play}}) {
    // BUILD gets a trailing "_" because the plain IMAGE_GUI_BT_BUILD ids are declared again below
    // for the 150×46 dialog button; the suffix keeps the two sets of ids apart.
    std::string base = std::string("IMAGE_GUI_BT_") + b.id, suffix = std::string(b.id) == "BUILD" ? "_" : "";
    std::string file = g + "bt_" + Lower(b.id);
    // The returned painter copies b.g and st, so it holds no reference into the loop variable once
    // the iteration ends.
    auto face = [&](int st) {
      return [gl = b.g, st](cairo_t* cr, int f, int w, int h) {
        DrawPlank(cr, 0, 0, w, h, "", st);
        // Pressed faces drop the glyph 2 px. Hover draws it in the highlight colour, locked in
        // grey, and every other state in cream.
        DrawGlyph(cr, gl, w / 2.0, h / 2.0 - 1 + (st == kPressed ? 2 : 0), 14, st == kHover ? pal::kHighlight : st == kLocked ? Hex(0xC9C2B4) : pal::kCream);
      };
    };
    m.Image(base + suffix, V, file + "_panel.png", 70, 45).Paint(face(kNormal));
    m.Image(base + "_ON" + suffix, V, file + "_panel_on.png", 70, 45).Paint(face(kHover));
    // MENU has no locked picture; the other three buttons get one.
    if (std::string(b.id) != "MENU") m.Image(base + "_LOCKED" + suffix, V, file + "_panel_locked.png", 70, 45).Paint(face(kLocked));
  }
  // The frame number is passed straight through as the plank state. Frame 1 draws the glyph in the
  // highlight colour, and frame 2 drops it 2 px.
  m.Image("IMAGE_GUI_SCROLL_LEFT", V, g + "scroll_left.png", 53, 90).Strip(3).Paint([](cairo_t* cr, int f, int w, int h) {
    DrawPlank(cr, 0, 0, w, h, "", f);
    DrawGlyph(cr, Glyph::Left, w / 2.0, h / 2.0 + (f == 2 ? 2 : 0), 14, f == 1 ? pal::kHighlight : pal::kCream);
  });
  m.Image("IMAGE_GUI_SCROLL_RIGHT", V, g + "scroll_right.png", 53, 90).Strip(3).Paint([](cairo_t* cr, int f, int w, int h) {
    DrawPlank(cr, 0, 0, w, h, "", f);
    DrawGlyph(cr, Glyph::Right, w / 2.0, h / 2.0 + (f == 2 ? 2 : 0), 14, f == 1 ? pal::kHighlight : pal::kCream);
  });
  m.Image("IMAGE_GUI_FORM_BUILD", V, g + "form_build.png", 470, 430).Paint(PanelPainter("Build"));
  m.Image("IMAGE_GUI_BT_BUILD", V, g + "bt_build.png", 150, 46).Paint(ButtonPainter("Build", kNormal));
  m.Image("IMAGE_GUI_BT_BUILD_ON", V, g + "bt_build_on.png", 150, 46).Paint(ButtonPainter("Build", kHover));
  m.Image("IMAGE_GUI_BT_BUILD_LOCKED", V, g + "bt_build_locked.png", 150, 46).Paint(ButtonPainter("Build", kLocked));
  // The no-funds button reuses the locked style with its own caption and extra arguments.
  m.Image("IMAGE_GUI_BT_BUILD_FUNDS", V, g + "bt_build_funds.png", 150, 46)
      .Paint(ButtonPainter("No coins", kLocked, Hex(0xC0453A), 0.3));
  m.Image("IMAGE_GUI_COINS", V, g + "coins.png", 20, 20).Paint([](cairo_t* cr, int, int w, int h) {
    DrawCoin(cr, w / 2.0, h / 2.0, w / 2.0 - 1.5);
  });
  struct Bld { const char* id; Building b; bool snow; };
  // The desert buildings use numbered ids, with Hut3 as U05 and Tavern as U03; the snow buildings
  // pass snow = true to the same painter.
  for (auto b : {Bld{"U01", Building::Hut, false}, {"U02", Building::Hut2, false}, {"U05", Building::Hut3, false},
                 {"U03", Building::Tavern, false}, {"U04", Building::Road2, false}, {"U06", Building::Center, false},
                 {"U07", Building::Bridge, false}, {"SNOW_U1", Building::Hut, true}, {"SNOW_U2", Building::Hut2, true},
                 {"SNOW_U3", Building::Hut3, true}, {"TAVERN", Building::Tavern, true}, {"SQUARE", Building::Center, true},
                 {"TELESCOPE", Building::Telescope, true}, {"MARKET", Building::Market, true},
                 {"SCHOOL", Building::School, true}})
    m.Image(std::string("IMAGE_GUI_") + b.id, V, g + "type_" + Lower(b.id) + ".png", 150, 150).Paint(BuildingPainter(b.b, b.snow));
  // Badges "x2" to "x9"; each captures its own n.
  for (int n = 2; n <= 9; ++n)
    m.Image("IMAGE_GUI_N" + std::to_string(n), V, g + "n" + std::to_string(n) + ".png", 28, 28).Paint([n](cairo_t* cr, int, int w, int h) {
      Ellipse(cr, w / 2.0, h / 2.0, w / 2.0 - 2, h / 2.0 - 2);
      ShadedFillRound(cr, pal::kBlock[0], w / 2.0, h / 2.0, w / 2.0 - 2, 2);
      // At size 17 Style's outline would already be max(1.5, 1.36) = 1.5; the shadow is turned off
      // here.
      TextStyle st = Style(Face::Display, 17);
      st.shadow = 0;
      st.outline_width = 1.5;
      DrawText(cr, st, "x" + std::to_string(n), w / 2.0, h / 2.0);
    });
  m.Image("IMAGE_GUI_ARROW", V, g + "arrow.png", 70, 40).Strip(8, 70).Paint([](cairo_t* cr, int f, int w, int h) {
    // The arrow moves 5·sin(f·π/4) px: frames 0, 2, 4 and 6 give 0, 5, 0 and −5, one left-right
    // swing over the eight frames.
    double dx = 5 * std::sin(f * 2 * M_PI / 8);
    cairo_translate(cr, dx, 0);
    cairo_move_to(cr, 8, h * 0.35);
    cairo_line_to(cr, w * 0.6, h * 0.35);
    cairo_line_to(cr, w * 0.6, 4);
    cairo_line_to(cr, w - 8, h / 2.0);
    cairo_line_to(cr, w * 0.6, h - 4);
    cairo_line_to(cr, w * 0.6, h * 0.65);
    cairo_line_to(cr, 8, h * 0.65);
    cairo_close_path(cr);
    ShadedFill(cr, pal::kHighlight, 0, 0, w, h, 2.5);
  });
  m.Image("IMAGE_GUI_CIRCLE", V, g + "circle.png", 80, 80).Mid().Paint([](cairo_t* cr, int, int w, int h) {
    for (int k = 0; k < 3; ++k) {
      // Three rings, each 1 px smaller, with strokes 8, 6 and 4 px wide, stacked in translucent
      // gold so the centre of the ring is brightest.
      Ellipse(cr, w / 2.0, h / 2.0, w / 2.0 - 6 - k, h / 2.0 - 6 - k);
      cairo_set_source_rgba(cr, 1, 0.83, 0.3, 0.35);
      cairo_set_line_width(cr, 8 - 2 * k);
      cairo_stroke(cr);
    }
  });

  // Trophy room.
  m.Image("IMAGE_GUI_TROPHY_ROOM", V, g + "trophy_room.png", 800, 600).Paint([](cairo_t* cr, int, int w, int h) {
    // The whole picture and the window rectangle form one path; the even-odd fill leaves the
    // 300×260 window at (440, 189) empty.
    cairo_rectangle(cr, 0, 0, w, h);
    // The window is 300×260, the size of the TROPHY_BACK pictures declared below.
    cairo_rectangle(cr, 440, 189, 300, 260);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.55, 0.36, 0.18);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.36, 0.22, 0.1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The rule is reset so the plank lines are drawn with the usual winding rule, then set to
    // even-odd again for the frame.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (double x = 0; x < w; x += 40) {
      cairo_move_to(cr, x, 0);
      cairo_line_to(cr, x, h);
    }
    SetColor(cr, pal::kWoodDark, 0.3);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The rounded rectangle at (430, 179), 320×280, minus the same window leaves a 10 px frame
    // around the opening.
    RoundRect(cr, 430, 179, 320, 280, 16);
    cairo_rectangle(cr, 440, 189, 300, 260);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    ShadedFill(cr, pal::kWoodLight, 430, 179, 320, 280, 2.5);
  });
  m.Image("IMAGE_GUI_TROPHY_FRAME", V, g + "trophy_frame.png", 420, 600).Paint([](cairo_t* cr, int, int w, int h) {
    DrawWoodRect(cr, 0, 0, w, h, 14, pal::kWood);
    // Four shelves, at y = 150, 300, 400 and 500.
    for (double y : {150.0, 300.0, 400.0, 500.0}) {
      RoundRect(cr, 10, y, w - 20, 14, 4);
      ShadedFill(cr, pal::kWoodLight, 10, y, w - 20, 14, 2);
    }
  });
  m.Image("IMAGE_GUI_TROPHY_BACK_01", V, g + "trophy_back_01.jpg", 300, 260).Jpeg()
      .Paint([](cairo_t* cr, int, int w, int h) { DrawLandscape(cr, w, h, Island::Desert, 61, true); });
  m.Image("IMAGE_GUI_TROPHY_BACK_02", V, g + "trophy_back_02.jpg", 300, 260).Jpeg()
      .Paint([](cairo_t* cr, int, int w, int h) { DrawLandscape(cr, w, h, Island::Snow, 63, true); });
  // This order must match TrophyPainter's case numbers, since the loop index t is passed as the
  // kind.
  const char* trophies[14] = {"ARMOR", "CLOVER", "ENGINE_STONE", "KEY", "MESSAGE", "RAY", "RETORT", "RING",
                              "STONE_01", "STONE_02", "STONE_02_2", "STONE_03", "STONE_03_2", "ZEP_DRAWING"};
  for (int t = 0; t < 14; ++t)
    m.Image(std::string("TROPHY_") + trophies[t], V, "data/img/trophies/" + Lower(trophies[t]) + ".png", 110, 110)
        .Mid().Paint(TrophyPainter(t));

  // Invasion, airship, gate.
  m.Image("IMAGE_SKIP", V, g + "skip.png", 300, 56).Mid().Paint(ButtonPainter("Click to skip", kNormal));
  // The caption uses 64 pt type, so Style gives it a 5.12 px outline and a 3.84 px shadow.
  m.Image("IMAGE_HURRY", V, g + "hurry.png", 380, 100).Mid().Paint(CaptionPainter("Hurry up!", Style(Face::Display, 64, pal::kHighlight)));
  // The zeppelin stages in order: 0 the bare frame, 1 half covered, 2 complete, and 3 the crashed
  // ship used in the snow village.
  m.Image("IMAGE_ZEPPELIN_01", V, d + "zeppelin_01.png", 320, 200).Paint([](cairo_t* cr, int f, int w, int h) { PaintZeppelin(cr, f, w, h, 0); });
  m.Image("IMAGE_ZEPPELIN_02", V, d + "zeppelin_02.png", 320, 200).Paint([](cairo_t* cr, int f, int w, int h) { PaintZeppelin(cr, f, w, h, 1); });
  m.Image("IMAGE_ZEPPELIN", V, d + "zeppelin.png", 320, 200).Paint([](cairo_t* cr, int f, int w, int h) { PaintZeppelin(cr, f, w, h, 2); });
  m.Image("IMAGE_ZEPPELIN_CRUSHED", V2, s + "zeppelin_crushed.png", 320, 200).Paint([](cairo_t* cr, int f, int w, int h) { PaintZeppelin(cr, f, w, h, 3); });
  // A flat translucent ellipse, inset 4 px from each edge.
  m.Image("IMAGE_ZEPPELIN_SHADOW", V, d + "zeppelin_shadow.png", 260, 60).Paint([](cairo_t* cr, int, int w, int h) {
    Ellipse(cr, w / 2.0, h / 2.0, w / 2.0 - 4, h / 2.0 - 4);
    cairo_set_source_rgba(cr, 0.15, 0.1, 0.2, 0.35);
    cairo_fill(cr);
  });
  // Gate states: 0 is the bare arch, 1 the closed logs, and 2 the broken logs.
  m.Image("IMAGE_SNOW_GATE_OPENED", V2, s + "gate_opened.png", 170, 160).Paint([](cairo_t* cr, int f, int w, int h) { PaintGate(cr, f, w, h, 0); });
  m.Image("IMAGE_SNOW_GATE_CLOSED", V2, s + "gate_closed.png", 170, 160).Paint([](cairo_t* cr, int f, int w, int h) { PaintGate(cr, f, w, h, 1); });
  m.Image("IMAGE_SNOW_GATE_BROKEN", V2, s + "gate_broken.png", 170, 160).Paint([](cairo_t* cr, int f, int w, int h) { PaintGate(cr, f, w, h, 2); });
}

}  // namespace velmora::datagen
