// The puzzle screen: block creatures, bonuses, chests, parasites and bosses,
// the crane, trolleys, floor, bricks, the interface panels and clock, the
// backgrounds and the small pictures of the visual effects.
#include <cmath>
#include <utility>
#include <vector>

#include "decl_util.h"

namespace velmora::datagen {

// The look of block colour c (0..6); the colour-vision check draws the same.
CreatureLook BlockLook(int c) {
  // c indexes pal::kBlock and also becomes the mark, so it must stay within 0..6. Colours with c %
  // 3 == 1 (GREEN and PURPLE) get mouth 4, and the rest get 0.
  CreatureLook l;
  l.fill = pal::kBlock[c];
  l.mark = c;
  l.mouth = c % 3 == 1 ? 4 : 0;
  return l;
}

namespace {

// The position in this list is the colour index passed to BlockLook, so reordering it would pair
// ids with different colours.
const char* kBlockIds[7] = {"RED", "GREEN", "BLUE", "ORANGE", "PURPLE", "BROWN", "SKY"};

// Armour overlay: metal corner plates and rivets; a glint sweeps across.
Painter ArmourPainter(RGB metal) {
  // Draws in 100-unit design space scaled by w/100 (0.64 for the 64 px blocks), so the fixed
  // coordinates below fit any square size.
  return [metal](cairo_t* cr, int frame, int w, int h) {
    double s = w / 100.0;
    cairo_save(cr);
    cairo_scale(cr, s, s);
    // One corner plate and rivet are drawn four times, turned 90° each time about the centre (50,
    // 50), so every corner gets a matching piece.
    for (int k = 0; k < 4; ++k) {
      cairo_save(cr);
      cairo_translate(cr, 50, 50);
      cairo_rotate(cr, k * M_PI / 2);
      cairo_translate(cr, -50, -50);
      cairo_move_to(cr, 6, 36);
      cairo_line_to(cr, 6, 30);
      cairo_curve_to(cr, 6, 16, 16, 6, 30, 6);
      cairo_line_to(cr, 38, 6);
      cairo_line_to(cr, 38, 14);
      cairo_line_to(cr, 30, 14);
      cairo_curve_to(cr, 20, 14, 14, 20, 14, 30);
      cairo_line_to(cr, 14, 36);
      cairo_close_path(cr);
      ShadedFill(cr, metal, 6, 6, 32, 30, 2.2);
      Ellipse(cr, 11, 11, 2.8, 2.8);
      ShadedFillRound(cr, Lighten(metal, 0.3), 11, 11, 2.8, 1);
      cairo_restore(cr);
    }
    // Band across the bottom.
    RoundRect(cr, 22, 86, 56, 8, 3);
    ShadedFill(cr, metal, 22, 86, 56, 8, 2);
    // Only frames 0..2 get the diagonal glint, at gx 15, 47 and 79, sweeping left to right. Frame
    // 3 of the 4-frame strip is plain.
    if (frame < 3) {
      double gx = 15 + frame * 32;
      cairo_move_to(cr, gx - 6, 4);
      cairo_line_to(cr, gx + 4, 4);
      cairo_line_to(cr, gx - 10, 96);
      cairo_line_to(cr, gx - 20, 96);
      cairo_close_path(cr);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
      cairo_fill(cr);
    }
    cairo_restore(cr);
  };
}

void PaintIce(cairo_t* cr, int frame, int w, int h) {
  // Frame = remaining armour (0..3): more cracks as it weakens.
  double m = w * 0.06;
  RoundRect(cr, m, m, w - 2 * m, h - 2 * m, w * 0.18);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w * 0.5, h);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.92, 0.98, 1, 0.95);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.55, 0.8, 0.95, 0.9);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  SetColor(cr, Hex(0x4F8FB8));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  // The outline is stroked before the gloss and the clip, so the rim stays crisp and uncut.
  Gloss(cr, m, m, w - 2 * m, h - 2 * m, 0.6);
  RoundRect(cr, m + 2, m + 2, w - 2 * m - 4, h - 2 * m - 4, w * 0.16);
  // The clip is inset 2 px inside the rim, so cracks never cross the border.
  cairo_clip(cr);
  // The seed is the same on every frame, so a frame with fewer cracks draws the first cracks of a
  // frame with more. Damage therefore builds up consistently instead of jumping.
  Rng rng(5);
  cairo_set_line_width(cr, 1.5);
  // (3 - frame) * 3 cracks: frame 0 gets 9, frame 1 gets 6, frame 2 gets 3, and frame 3 gets none.
  for (int i = 0; i < (3 - frame) * 3; ++i) {
    double x = rng.Uniform(w * 0.2, w * 0.8), y = rng.Uniform(h * 0.2, h * 0.8);
    cairo_move_to(cr, x, y);
    for (int k = 0; k < 3; ++k) {
      x += rng.Uniform(-10, 10);
      y += rng.Uniform(-10, 10);
      cairo_line_to(cr, x, y);
    }
    SetColor(cr, Hex(0xFFFFFF), 0.9);
    cairo_stroke(cr);
  }
}

Painter ChestPainter(bool gold) {
  return [gold](cairo_t* cr, int frame, int w, int h) {
    // The gold chest gets a darker reddish wood with gold bands; the plain chest uses the palette
    // wood with steel bands.
    RGB wood = gold ? Hex(0x9C5B2E) : pal::kWood, band = gold ? pal::kGold : pal::kSteel;
    double m = w * 0.07, lid = h * 0.38;
    double tilt = (3 - frame) * 0.0;
    (void)tilt;
    RoundRect(cr, m, h * 0.36, w - 2 * m, h * 0.56, 6);
    ShadedFill(cr, wood, m, h * 0.36, w - 2 * m, h * 0.56, 2.5);
    // Lid, opening a little as the armour goes.
    double open = (3 - frame) * 3;
    cairo_move_to(cr, m, lid + open * 0.2);
    cairo_curve_to(cr, m, h * 0.08 - open, w - m, h * 0.08 - open, w - m, lid - open * 0.2);
    cairo_close_path(cr);
    // The lid is filled after the body, so it overlaps the body's top edge. The bands and lock
    // drawn next sit over both.
    ShadedFill(cr, Lighten(wood, 0.1), m, h * 0.08, w - 2 * m, lid, 2.5);
    for (double bx : {w * 0.28, w * 0.72}) {
      cairo_rectangle(cr, bx - 3, h * 0.14, 6, h * 0.78);
      ShadedFill(cr, band, bx - 3, h * 0.14, 6, h * 0.78, 1.2);
    }
    RoundRect(cr, w / 2.0 - 6, lid - 4, 12, 14, 3);
    ShadedFill(cr, pal::kGold, w / 2.0 - 6, lid - 4, 12, 14, 1.5);
    if (frame < 3) {
      // Glitter of coins through the gap.
      for (int i = 0; i < 3 - frame; ++i) DrawCoin(cr, w * (0.35 + i * 0.15), lid - open * 0.4 + 2, 4);
    }
  };
}

// Bonus blocks: a creature-like body in a neutral colour with its sign.
Painter BonusPainter(int kind) {
  // 0 explosion, 1 resize, 2 ray, 3 parabomb, 4 freeze
  return [kind](cairo_t* cr, int frame, int w, int h) {
    // kind selects the sign: 0 explosion, 1 resize, 2 ray, 3 parabomb, and any other value the
    // freeze snowflake. cy sits 3 px below centre, and r is the bomb radius.
    double cx = w / 2.0, cy = h / 2.0 + 3, r = w * 0.36;
    if (kind == 0 || kind == 3) {
      if (kind == 3) {
        // Parachute swaying over the bomb.
        double sway = std::sin(frame * 2 * M_PI / 9) * 5;
        cairo_move_to(cr, cx - r + sway, cy - r * 0.9);
        cairo_curve_to(cr, cx - r + sway, cy - r * 2.1, cx + r + sway, cy - r * 2.1, cx + r + sway, cy - r * 0.9);
        cairo_close_path(cr);
        ShadedFill(cr, Hex(0xF2F2F2), cx - r, cy - 2 * r, 2 * r, r, 1.5);
        cairo_set_line_width(cr, 1);
        SetColor(cr, pal::kInk);
        for (double t : {-1.0, 0.0, 1.0}) {
          cairo_move_to(cr, cx + t * r + sway, cy - r * 0.9);
          cairo_line_to(cr, cx + t * r * 0.3, cy - r * 0.3);
          cairo_stroke(cr);
        }
        // The bomb under the parachute shrinks to 0.75 and drops 6 px so that it hangs below the
        // canopy.
        r *= 0.75;
        cy += 6;
      }
      Ellipse(cr, cx, cy, r, r);
      ShadedFillRound(cr, Hex(0x3A3F4A), cx, cy, r, 2.5);
      Gloss(cr, cx - r, cy - r, 2 * r, 2 * r, 0.4);
      cairo_move_to(cr, cx + r * 0.5, cy - r * 0.85);
      cairo_curve_to(cr, cx + r * 0.8, cy - r * 1.3, cx + r * 1.1, cy - r * 1.0, cx + r * 1.05, cy - r * 1.25);
      SetColor(cr, Hex(0x8A6A3A));
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      // The fuse spark's size swings between 1 and 7 as the frame advances, and its star turns
      // with the frame.
      double spark = 4 + 3 * std::sin(frame * 1.7);
      Star(cr, cx + r * 1.05, cy - r * 1.25, spark + 3, spark * 0.4, 6, frame * 15);
      SetColor(cr, Hex(0xFFD34D));
      cairo_fill(cr);
      // Bombs return here, so the square body below is drawn only for kinds other than 0 and 3.
      return;
    }
    RGB base = kind == 1 ? Hex(0x5BC0A8) : kind == 2 ? Hex(0xE86A2A) : Hex(0x7FC8F0);
    // Only the resize bonus pulses, by ±8% over its 8 frames; the other kinds keep full size.
    double pulse = kind == 1 ? 1 + 0.08 * std::sin(frame * 2 * M_PI / 8) : 1;
    double bw = w * 0.78 * pulse;
    RoundRect(cr, cx - bw / 2, cy - bw / 2, bw, bw, bw * 0.24);
    ShadedFill(cr, base, cx - bw / 2, cy - bw / 2, bw, bw, 2.5);
    Gloss(cr, cx - bw / 2, cy - bw / 2, bw, bw, 0.45);
    if (kind == 1) {
      for (int k = 0; k < 4; ++k) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // Four copies of the Right glyph are turned to the diagonals, one per quadrant.
        cairo_rotate(cr, M_PI / 4 + k * M_PI / 2);
        DrawGlyph(cr, Glyph::Right, w * 0.16, 0, w * 0.09, pal::kCream);
        cairo_restore(cr);
      }
    } else if (kind == 2) {
      cairo_move_to(cr, cx + 4, cy - r * 0.8);
      cairo_line_to(cr, cx - 8, cy + 2);
      cairo_line_to(cr, cx + 1, cy + 2);
      cairo_line_to(cr, cx - 4, cy + r * 0.8);
      cairo_line_to(cr, cx + 9, cy - 4);
      cairo_line_to(cr, cx, cy - 4);
      cairo_close_path(cr);
      // The bolt alternates between two yellows on odd and even frames, so it flickers.
      SetColor(cr, frame % 2 ? Hex(0xFFF4A0) : Hex(0xFFD34D));
      cairo_fill_preserve(cr);
      SetColor(cr, pal::kTextShadow);
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    } else {
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      // Each freeze frame turns the flake π/12 further, so the 4-frame strip spans 0° to 45°.
      cairo_rotate(cr, frame * M_PI / 12);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      for (int k = 0; k < 6; ++k) {
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 0, -r * 0.75);
        cairo_move_to(cr, 0, -r * 0.45);
        cairo_line_to(cr, 5, -r * 0.6);
        cairo_move_to(cr, 0, -r * 0.45);
        cairo_line_to(cr, -5, -r * 0.6);
        cairo_rotate(cr, M_PI / 3);
      }
      SetColor(cr, Hex(0x2F62D8));
      cairo_set_line_width(cr, 5);
      // A thick blue stroke is drawn first and a thinner white stroke over the same preserved
      // path, giving each white arm a blue outline.
      cairo_stroke_preserve(cr);
      SetColor(cr, Hex(0xFFFFFF));
      cairo_set_line_width(cr, 2.5);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
  };
}

void PaintClockFace(cairo_t* cr, int, int w, int h) {
  // Fits the face to the shorter side with 3 px to spare: the 56×58 clock gets r = 25.
  double cx = w / 2.0, cy = h / 2.0 + 1, r = std::min(w, h) / 2.0 - 3;
  // Bell ears.
  for (double a : {-0.75, 0.75}) {
    Ellipse(cr, cx + std::sin(a) * r * 0.95, cy - std::cos(a) * r * 0.95, r * 0.25, r * 0.25);
    ShadedFillRound(cr, pal::kGold, cx + std::sin(a) * r, cy - std::cos(a) * r, r * 0.25, 1.5);
  }
  Ellipse(cr, cx, cy, r, r);
  ShadedFillRound(cr, pal::kGold, cx, cy, r, 2);
  Ellipse(cr, cx, cy, r * 0.8, r * 0.8);
  ShadedFillRound(cr, Hex(0xFFF8E6), cx, cy, r * 0.8, 1.2);
  // Twelve hour ticks run from 0.62r to 0.74r, all collected into one path and stroked once.
  for (int k = 0; k < 12; ++k) {
    double a = k * M_PI / 6;
    cairo_move_to(cr, cx + std::sin(a) * r * 0.62, cy - std::cos(a) * r * 0.62);
    cairo_line_to(cr, cx + std::sin(a) * r * 0.74, cy - std::cos(a) * r * 0.74);
  }
  SetColor(cr, pal::kInk);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

void PaintDisc(cairo_t* cr, int, int w, int h) {
  // Sector shadow: a full disc filling the square picture.
  Ellipse(cr, w / 2.0, h / 2.0, w / 2.0, h / 2.0);
  SetColor(cr, Hex(0x3A1850), 0.55);
  cairo_fill(cr);
}

void PaintArrowHand(cairo_t* cr, int, int w, int h) {
  // Pointer, pivot at the bottom centre (the handle), pointing up.
  double cx = w / 2.0;
  // The tip sits at y = 1 and the base at h - 4. DeclareGame's Handle(5, 24) on the 10×26 image
  // puts the pivot at that bottom centre.
  cairo_move_to(cr, cx, 1);
  cairo_line_to(cr, cx + w * 0.35, h * 0.35);
  cairo_line_to(cr, cx + w * 0.15, h - 4);
  cairo_line_to(cr, cx - w * 0.15, h - 4);
  cairo_line_to(cr, cx - w * 0.35, h * 0.35);
  cairo_close_path(cr);
  ShadedFill(cr, Hex(0xC0453A), 0, 0, w, h, 1.5);
}

void PaintPip(cairo_t* cr, int, int w, int h) {
  Ellipse(cr, w / 2.0, h / 2.0, w / 2.0 - 1.5, h / 2.0 - 1.5);
  ShadedFillRound(cr, pal::kGold, w / 2.0, h / 2.0, w / 2.0 - 1.5, 1.5);
}

Painter GearsPainter(int teeth, RGB col) {
  return [teeth, col](cairo_t* cr, int frame, int w, int h) {
    // Over 8 frames the big gear turns exactly one tooth pitch, 2π/teeth, so the strip loops
    // without a jump.
    double a = frame * (2 * M_PI / teeth) / 8;
    DrawGear(cr, w * 0.38, h * 0.4, w * 0.34, teeth, a, col);
    // The small gear has teeth·2/3 teeth by integer division (12 gives 8, 10 gives 6) and turns
    // 1.5 times as fast the other way. For 12 teeth that is π/4 over 8 frames, which is exactly
    // one 8-tooth pitch.
    DrawGear(cr, w * 0.74, h * 0.72, w * 0.22, teeth * 2 / 3, -a * 1.5 + 0.2, Darken(col, 0.1));
  };
}

void PaintPanelColumn(cairo_t* cr, int w, int h, bool snow, bool right) {
  // A tall carved column framing the stage; snow panels wear snow caps.
  DrawWoodRect(cr, 2, -10, w - 4, h + 20, 10, snow ? Hex(0x7A5A3E) : pal::kWood);
  // The wood is drawn from 10 px above to 10 px below the picture, so its rounded ends fall
  // outside. Recessed panels start at y = 60 every 130 px; on 600 px that gives 60, 190, 320, 450
  // and 580.
  for (double y = 60; y < h; y += 130) {
    RoundRect(cr, 12, y, w - 24, 70, 10);
    ShadedFill(cr, Darken(snow ? Hex(0x7A5A3E) : pal::kWood, 0.12), 12, y, w - 24, 70, 1.5);
  }
  if (snow) {
    // Caps sit at the top and at the tops of the 190, 320 and 450 panels. Their wavy lower edge
    // sags an extra 3 px on the left half.
    for (double y : {0.0, 190.0, 320.0, 450.0}) {
      cairo_move_to(cr, 2, y + 8);
      for (double x = 2; x <= w - 2; x += 8) cairo_line_to(cr, x, y + 8 + 4 * std::sin(x * 0.3) + (x < w / 2 ? 3 : 0));
      cairo_line_to(cr, w - 2, y);
      cairo_line_to(cr, 2, y);
      cairo_close_path(cr);
      ShadedFill(cr, pal::kSnow, 0, y, w, 12, 1.2);
    }
  }
  (void)right;
}

void PaintThermometer(cairo_t* cr, int, int w, int h) {
  // Glass tube with a bulb; the fill is a separate picture.
  double tw = w * 0.46, x = (w - tw) / 2;
  // Tube height is h - 0.8w, which leaves room for the bulb that overlaps its lower end. The bulb
  // reuses block colour 0.
  RoundRect(cr, x, 2, tw, h - w * 0.8, tw / 2);
  cairo_set_source_rgba(cr, 0.9, 0.97, 1, 0.55);
  cairo_fill_preserve(cr);
  SetColor(cr, Hex(0x4F6F88));
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  Ellipse(cr, w / 2.0, h - w / 2.0, w / 2.0 - 2, w / 2.0 - 2);
  ShadedFillRound(cr, pal::kBlock[0], w / 2.0, h - w / 2.0, w / 2.0 - 2, 2.5);
  // Scale ticks every 20 px stop before the bulb region (h - w), on the tube's right edge.
  for (double y = 20; y < h - w; y += 20) {
    cairo_move_to(cr, x + tw - 5, y);
    cairo_line_to(cr, x + tw, y);
  }
  SetColor(cr, Hex(0x4F6F88));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

void PaintTrolley(cairo_t* cr, int, int w, int h, bool front) {
  // Wooden mine cart; the back is the inside wall, the front the face.
  double top = h * 0.2;
  // The back is a single dark inner wall, and the function returns early. The front, drawn over
  // the bin contents, is built from separate open parts.
  if (!front) {
    RoundRect(cr, 20, top, w - 40, h * 0.7, 12);
    ShadedFill(cr, Darken(pal::kWood, 0.25), 20, top, w - 40, h * 0.7, 2.5);
    return;
  }
  // An open front, so the creatures in the bin stay in sight: a low board
  // below the floor line, corner posts and two thin slats under the rim.
  double y0 = top + h * 0.25, y1 = h - 26, board = h * 0.68;
  // edge gives the left inset at height y, growing linearly from 6 at y0 to 34 at y1, so the
  // cart's sides slope inward toward the bottom. On 390×205: y0 = 92.25, y1 = 179 and board =
  // 139.4, giving edge(board) ≈ 21.2.
  auto edge = [&](double y) { return 6 + (34 - 6) * (y - y0) / (y1 - y0); };  // left side at y
  auto quad = [&](double xa, double ya, double xb, double yb, double xc, double yc, double xd, double yd) {
    cairo_move_to(cr, xa, ya);
    cairo_line_to(cr, xb, yb);
    cairo_line_to(cr, xc, yc);
    cairo_line_to(cr, xd, yd);
    cairo_close_path(cr);
  };
  // The low board runs from the slope's inset at the board line down to the narrower bottom at 34
  // px.
  quad(edge(board), board, w - edge(board), board, w - 34, y1, 34, y1);
  ShadedFill(cr, pal::kWoodLight, 6, board, w - 12, y1 - board, 3);
  cairo_move_to(cr, edge(board) + 10, (board + y1) / 2);
  cairo_line_to(cr, w - edge(board) - 10, (board + y1) / 2);
  SetColor(cr, pal::kWoodDark, 0.5);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  for (int side = 0; side < 2; ++side) {
    // s0 and x0 mirror the left post's x coordinates into w - x for the right post, so both posts
    // share one description.
    double s0 = side ? -1 : 1, x0 = side ? w : 0;
    quad(x0 + s0 * edge(y0), y0, x0 + s0 * (edge(y0) + 18), y0, x0 + s0 * (edge(board) + 18), board,
         x0 + s0 * edge(board), board);
    ShadedFill(cr, pal::kWood, side ? w - 40 : 6, y0, 34, board - y0, 2.5);
  }
  for (double sx : {w / 3.0, w * 2 / 3.0}) {
    RoundRect(cr, sx - 4, y0 - 2, 8, board - y0 + 4, 3);
    ShadedFill(cr, pal::kWood, sx - 4, y0 - 2, 8, board - y0 + 4, 2);
  }
  // The steel rim is drawn last so that it covers the tops of the posts and slats.
  RoundRect(cr, 0, top + h * 0.22, w, 14, 6);
  ShadedFill(cr, pal::kSteel, 0, top + h * 0.22, w, 14, 2);
}

void PaintWheel(cairo_t* cr, int, int w, int h) {
  double cx = w / 2.0, cy = h / 2.0, r = w / 2.0 - 2;
  Ellipse(cr, cx, cy, r, r);
  ShadedFillRound(cr, pal::kWoodDark, cx, cy, r, 2.5);
  Ellipse(cr, cx, cy, r * 0.78, r * 0.78);
  ShadedFillRound(cr, pal::kWood, cx, cy, r * 0.78, 1.5);
  // Six spokes at 60° run from the hub to the inner wood rim. They are stroked together at 0.12r,
  // and the steel hub cap covers their meeting point.
  for (int k = 0; k < 6; ++k) {
    double a = k * M_PI / 3;
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + std::cos(a) * r * 0.78, cy + std::sin(a) * r * 0.78);
  }
  SetColor(cr, pal::kWoodDark);
  cairo_set_line_width(cr, r * 0.12);
  cairo_stroke(cr);
  Ellipse(cr, cx, cy, r * 0.2, r * 0.2);
  ShadedFillRound(cr, pal::kSteel, cx, cy, r * 0.2, 1.5);
}

// One stone of the brick wall seen from the front (a 48 x 48 cell): a whole
// brick over two half bricks, so a wall of cells reads as laid masonry.
// Frames: 0 whole, 1 cracked, 2 broken (chips knocked out, deep cracks).
void BrickCrack(cairo_t* cr, Rng& rng, double x, double y, double dir, int steps, double len, RGB dark,
                double width) {
  // The crack is a random walk: each step turns by up to ±0.7 rad and then advances len. The
  // points are stored so the same path can be stroked twice.
  std::vector<std::pair<double, double>> pts{{x, y}};
  for (int i = 0; i < steps; ++i) {
    dir += rng.Uniform(-0.7, 0.7);
    x += std::cos(dir) * len;
    y += std::sin(dir) * len;
    pts.push_back({x, y});
  }
  auto path = [&](double dx, double dy) {
    cairo_move_to(cr, pts[0].first + dx, pts[0].second + dy);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].first + dx, pts[i].second + dy);
  };
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // The pale offset line is stroked first and the dark crack on top, so only a thin lit edge shows
  // below and to the right of each crack.
  path(0.8, 0.8);  // the lit lower edge of the crack
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
  cairo_set_line_width(cr, width * 0.7);
  cairo_stroke(cr);
  path(0, 0);
  SetColor(cr, dark, 0.9);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

void PaintBrick(cairo_t* cr, int frame, int w, int h, RGB col, bool ice) {
  // Ice bricks use fixed blue mortar and crack colours; other bricks derive both from col,
  // darkened by 0.45 and 0.6.
  const RGB mortar = ice ? Hex(0x7FB4D6) : Darken(col, 0.45);
  const RGB dark = ice ? Hex(0x2F6E98) : Darken(col, 0.6);
  // Mortar bed behind the stones.
  RoundRect(cr, 1, 1, w - 2, h - 2, 4);
  SetColor(cr, mortar, ice ? 0.8 : 1.0);
  cairo_fill(cr);
  // Each stone is inset by g from its share, so neighbouring stones sit 3 px apart. On 48×48 the
  // top stone is 43×20 at (2.5, 2.5), and the lower halves are 20×20 at x 2.5 and 25.5.
  const double g = 1.5;  // half the joint
  struct Stone { double x, y, w, h; };
  const Stone stones[3] = {{1 + g, 1 + g, w - 2 - 2 * g, h / 2.0 - 1 - 2 * g},
                           {1 + g, h / 2.0 + g, w / 2.0 - 1 - 2 * g, h / 2.0 - 1 - 2 * g},
                           {w / 2.0 + g, h / 2.0 + g, w / 2.0 - 1 - 2 * g, h / 2.0 - 1 - 2 * g}};
  // The seed depends only on the colour and ice flag, so all three frames draw identical stones
  // and speckles and differ only in damage.
  Rng rng(uint32_t(col.r * 997 + col.g * 131 + (ice ? 7 : 0)));
  for (int i = 0; i < 3; ++i) {
    const Stone& s = stones[i];
    // Plain bricks darken only the middle stone (i = 1). Ice stones blend toward snow at 0.35,
    // 0.47 and 0.59.
    RGB c = ice ? Mix(pal::kIce, pal::kSnow, 0.35 + 0.12 * i) : Mix(col, Darken(col, 0.2), 0.3 * (i % 2));
    RoundRect(cr, s.x, s.y, s.w, s.h, 3.5);
    if (ice) {
      cairo_pattern_t* p = cairo_pattern_create_linear(s.x, s.y, s.x + s.w * 0.4, s.y + s.h);
      cairo_pattern_add_color_stop_rgba(p, 0, 0.93, 0.98, 1, 0.95);
      cairo_pattern_add_color_stop_rgba(p, 0.5, c.r, c.g, c.b, 0.9);
      cairo_pattern_add_color_stop_rgba(p, 1, 0.45, 0.7, 0.88, 0.92);
      cairo_set_source(cr, p);
      cairo_fill_preserve(cr);
      cairo_pattern_destroy(p);
      SetColor(cr, Hex(0x4F8FB8));
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
      // A glassy streak.
      cairo_move_to(cr, s.x + 4, s.y + s.h - 4);
      cairo_line_to(cr, s.x + s.w * 0.45, s.y + 3);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    } else {
      ShadedFill(cr, c, s.x, s.y, s.w, s.h, 1.2);
      // Bevel: light top edge, dark bottom edge.
      cairo_move_to(cr, s.x + 3, s.y + 1.8);
      cairo_line_to(cr, s.x + s.w - 3, s.y + 1.8);
      cairo_set_source_rgba(cr, 1, 0.95, 0.85, 0.45);
      cairo_set_line_width(cr, 1.4);
      cairo_stroke(cr);
      // Four small dark speckles per stone, placed by the colour-seeded rng.
      for (int k = 0; k < 4; ++k) {
        Ellipse(cr, rng.Uniform(s.x + 3, s.x + s.w - 3), rng.Uniform(s.y + 4, s.y + s.h - 3), rng.Uniform(0.8, 1.8),
                rng.Uniform(0.7, 1.4));
        SetColor(cr, Darken(c, 0.28), 0.55);
        cairo_fill(cr);
      }
    }
  }
  if (frame <= 0) return;
  // The crack generator has its own fixed seed, so frame 2 repeats frame 1's two cracks exactly
  // before adding its own.
  Rng crack(1234u + (ice ? 9u : 0u) + uint32_t(col.g * 100));
  // Cracked: a crack across the top stone and one into a lower stone.
  BrickCrack(cr, crack, w * 0.58, 3, 1.9, 5, 4.2, dark, 1.4);
  BrickCrack(cr, crack, w * 0.30, h * 0.55, 1.2, 4, 4.0, dark, 1.3);
  if (frame == 1) return;
  // Broken: corners knocked out, deep cracks, a loose chip.
  const double chips[3][6] = {{w - 1.0, 1, w - 15.0, 1, w - 1.0, 17},
                              {1, h - 1.0, 1, h - 18.0, 14, h - 1.0},
                              {w * 0.5 - 6, h * 0.5 - 2, w * 0.5 + 7, h * 0.5 - 2, w * 0.5 + 1, h * 0.5 + 8}};
  for (const auto& c : chips) {
    // A jagged notch: the stone is gone, the torn edge shows darker.
    cairo_move_to(cr, c[0], c[1]);
    cairo_line_to(cr, (c[0] + c[2]) / 2 + 1.5, (c[1] + c[3]) / 2 + 2.5);
    cairo_line_to(cr, c[2], c[3]);
    cairo_line_to(cr, (c[2] + c[4]) / 2 + 2, (c[3] + c[5]) / 2 - 1.5);
    cairo_line_to(cr, c[4], c[5]);
    cairo_close_path(cr);
    cairo_save(cr);
    // CLEAR erases the notch to full transparency; the save and restore bring back the normal
    // operator before the dark rim is stroked along the preserved path.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill_preserve(cr);
    cairo_restore(cr);
    SetColor(cr, dark, 0.9);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
  }
  BrickCrack(cr, crack, w * 0.2, 4, 1.0, 5, 4.5, dark, 1.8);
  BrickCrack(cr, crack, w * 0.85, h * 0.55, 2.2, 5, 4.0, dark, 1.8);
  BrickCrack(cr, crack, w * 0.55, h * 0.62, 1.6, 4, 4.0, dark, 1.5);
}

void PaintWaterTex(cairo_t* cr, int, int w, int h, bool big) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  // The large texture goes from translucent teal to deep blue; the small strip goes from white at
  // the top to teal, with lower alpha at the bottom.
  if (big) {
    cairo_pattern_add_color_stop_rgba(p, 0, 0.25, 0.75, 0.78, 0.75);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.05, 0.3, 0.45, 0.95);
  } else {
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 0.55, 0.9, 0.92, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.18, 0.7, 0.69, 0.6);
  }
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  if (big) {
    // A fixed seed draws the same 30 faint horizontal streaks on every run.
    Rng rng(77);
    for (int i = 0; i < 30; ++i) {
      double x = rng.Uniform(0, w), y = rng.Uniform(0, h);
      Ellipse(cr, x, y, rng.Uniform(6, 18), 1.2);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.18);
      cairo_fill(cr);
    }
  }
}

void PaintCloud(cairo_t* cr, int frame, int w, int h, int variant, bool shadow) {
  // Each variant has its own seed and puff count: variants 1..4 get 6, 7, 5 and 6 puffs.
  Rng rng(uint32_t(variant * 31 + 3));
  int puffs = 5 + variant % 3;
  // The body runs once either way. A shadow starts at pass 1 and returns after its dark fill,
  // while a cloud starts at pass 0 and breaks after its white fill.
  for (int pass = shadow ? 1 : 0; pass < 2; ++pass) {
    for (int i = 0; i < puffs; ++i) {
      double t = (i + 0.5) / puffs;
      // Puffs are spread evenly across 0.14..0.86 of the width; the sine makes middle puffs sit
      // higher and grow larger, giving a domed top.
      double x = w * (0.14 + 0.72 * t), y = h * (0.62 - 0.2 * std::sin(t * M_PI)) + rng.Uniform(-3, 3);
      double r = h * (0.18 + 0.16 * std::sin(t * M_PI)) * rng.Uniform(0.85, 1.1);
      Ellipse(cr, x, y, r * 1.2, r);
    }
    // A flat base ellipse joins the puffs into one underside before the single fill.
    Ellipse(cr, w / 2.0, h * 0.66, w * 0.42, h * 0.2);
    if (shadow) {
      cairo_set_source_rgba(cr, 0.2, 0.15, 0.3, 0.35);
      cairo_fill(cr);
      return;
    }
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.86, 0.88, 0.95, 1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    break;
  }
}

void PaintSkyTile(cairo_t* cr, int, int w, int h) {
  DrawSky(cr, w, h, Hex(0x6FC0EE), pal::kSkyLow);
}

void PaintBackground(cairo_t* cr, int, int w, int h, Island kind, uint32_t seed) {
  DrawLandscape(cr, w, h, kind, seed, true);
}

// which picks the part: 3 and 4 both draw the wheel, and any value outside 0..5 draws nothing.
Painter SwingPart(int which) {
  return [which](cairo_t* cr, int, int w, int h) {
    switch (which) {
      case 0:  // rope: a vertical rope texture
        DrawRope(cr, w / 2.0, 0, w / 2.0, h, w * 0.6);
        break;
      case 1:  // body: the swing's seat board
        DrawWoodRect(cr, 2, 2, w - 4, h - 4, 6, pal::kWoodLight);
        break;
      case 2:  // platform
        DrawWoodRect(cr, 1, h * 0.2, w - 2, h * 0.6, 5, pal::kWood);
        break;
      case 3:  // big wheel
      case 4:  // wheel
        PaintWheel(cr, 0, w, h);
        break;
      case 5:  // top beam
        DrawWoodRect(cr, 2, h * 0.25, w - 4, h * 0.5, 8, pal::kWoodDark);
        for (double x : {w * 0.2, w * 0.8}) {
          Ellipse(cr, x, h / 2.0, h * 0.3, h * 0.3);
          ShadedFillRound(cr, pal::kSteel, x, h / 2.0, h * 0.3, 1.5);
        }
        break;
    }
  };
}

}  // namespace

void DeclareGame(Manifest& m) {
  const std::string I = "Init";
  const std::string d = "data/img/game/";

  // Blocks: 7 eye frames (neutral, up, left, down, right, ouch, blink), square.
  for (int c = 0; c < 7; ++c)
    m.Image(std::string("IMAGE_BLOCK_") + kBlockIds[c], I, d + "block_" + Lower(kBlockIds[c]) + ".png", 64, 64)
        .Strip(7).Mid().Paint(CreaturePainter(BlockLook(c)));
  // Steel and gold blocks share ArmourPainter. Their 4-frame strips show the glint on frames 0..2
  // and a plain frame 3.
  m.Image("IMAGE_BLOCK_STEEL", I, d + "block_steel.png", 64, 64).Strip(4, 100).Mid().Paint(ArmourPainter(pal::kSteel));
  m.Image("IMAGE_BLOCK_GOLD", I, d + "block_gold.png", 64, 64).Strip(4, 100).Mid().Paint(ArmourPainter(pal::kGold));
  // Ice and chest strips have 4 frames, matching the painters' frame 0..3 damage scale.
  m.Image("IMAGE_BLOCK_ICE", I, d + "block_ice.png", 64, 64).Strip(4).Mid().Paint(PaintIce);
  m.Image("IMAGE_CHEST_01", I, d + "chest_01.png", 64, 64).Strip(4).Mid().Paint(ChestPainter(false));
  m.Image("IMAGE_CHEST_02", I, d + "chest_02.png", 64, 64).Strip(4).Mid().Paint(ChestPainter(true));
  m.Image("IMAGE_BONUS_EXPLOSION", I, d + "bonus_explosion.png", 64, 64).Strip(8, 80).Mid().Paint(BonusPainter(0));
  m.Image("IMAGE_BONUS_RESIZE", I, d + "bonus_resize.png", 64, 64).Strip(8, 80).Mid().Paint(BonusPainter(1));
  m.Image("IMAGE_BONUS_RAY", I, d + "bonus_ray.png", 64, 64).Strip(8, 80).Mid().Paint(BonusPainter(2));
  // The parabomb strip has 9 frames, matching the 9-frame sway period in BonusPainter.
  m.Image("IMAGE_BONUS_PARABOMB", I, d + "bonus_parabomb.png", 64, 64).Strip(9, 80).Mid().Paint(BonusPainter(3));
  m.Image("IMAGE_BONUS_FREEZE", I, d + "bonus_freeze.png", 64, 64).Strip(4, 200).Mid().Paint(BonusPainter(4));

  // Parasite and bosses, each with a blinking variant.
  auto blinkpair = [&](const std::string& id, int size, Character who) {
    // The scale is capped at 0.88 so large characters stay inside their square. substr(6) drops
    // "IMAGE_", so "IMAGE_BOSS_YETI" becomes boss_yeti.png. Frame 6 is the blink eye frame from
    // the block list above.
    CreatureLook l = CharacterLook(who);
    l.scale = std::min(l.scale, 0.88);
    m.Image(id, I, d + Lower(id.substr(6)) + ".png", size, size).Mid().Paint(CreaturePainter(l, 0));
    m.Image(id + "_BLINK", I, d + Lower(id.substr(6)) + "_blink.png", size, size).Mid().Paint(CreaturePainter(l, 6));
  };
  blinkpair("IMAGE_PARAZITE", 64, Character::Parazite);
  blinkpair("IMAGE_BOSS_PARAZ", 96, Character::Parazite);
  blinkpair("IMAGE_BOSS_YETI", 128, Character::Yeti);
  blinkpair("IMAGE_BOSS_EVIL_YETI", 128, Character::EvilYeti);
  blinkpair("IMAGE_BOSS_ELITE", 112, Character::Elite);
  blinkpair("IMAGE_BOSS_SMALL_ELITE", 96, Character::SmallElite);
  blinkpair("IMAGE_BOSS_BROWNIE_FULL", 112, Character::BrownieFull);
  blinkpair("IMAGE_BOSS_BROWNIE", 96, Character::Brownie);
  m.Image("IMAGE_BOSS_BAR", I, d + "boss_bar.png", 60, 12).Paint([](cairo_t* cr, int, int w, int h) {
    // A corner radius of h/2 - 1 turns the bar into a pill with 1 px to spare.
    RoundRect(cr, 1, 1, w - 2, h - 2, h / 2.0 - 1);
    ShadedFill(cr, Hex(0x3B2512), 0, 0, w, h, 2);
  });
  m.Image("IMAGE_BOSS_BAR_FILL", I, d + "boss_bar_fill.png", 54, 6).Paint([](cairo_t* cr, int, int w, int h) {
    RoundRect(cr, 0, 0, w, h, h / 2.0);
    ShadedFill(cr, pal::kGlow, 0, 0, w, h, 0);
    Gloss(cr, 0, 0, w, h * 1.3, 0.5);
  });

  // Crane and rails.
  m.Image("IMAGE_RELS", I, d + "rels.png", 560, 24).Paint([](cairo_t* cr, int, int w, int h) {
    // A dark wooden beam with a steel rail strip along its middle.
    DrawWoodRect(cr, 0, 4, w, h - 8, 6, pal::kWoodDark);
    RoundRect(cr, 0, h / 2.0 - 3, w, 6, 3);
    ShadedFill(cr, pal::kSteel, 0, h / 2.0 - 3, w, 6, 1.2);
  });
  m.Image("IMAGE_ROPE_TEX", I, d + "rope_tex.png", 64, 8).Paint([](cairo_t* cr, int, int w, int h) {
    // The rope runs 4 px past both ends so that its ends fall outside the picture.
    DrawRope(cr, -4, h / 2.0, w + 4, h / 2.0, h - 2);
  });
  m.Image("IMAGE_AIM", I, d + "aim.png", 40, 40).Mid().Paint([](cairo_t* cr, int, int w, int h) {
    Ellipse(cr, w / 2.0, h / 2.0, w / 2.0 - 4, h / 2.0 - 4);
    SetColor(cr, pal::kCream, 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_move_to(cr, w / 2.0, 2);
    cairo_line_to(cr, w / 2.0, h - 2);
    cairo_move_to(cr, 2, h / 2.0);
    cairo_line_to(cr, w - 2, h / 2.0);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
  });
  // The beam's centre alpha rises with the frame: 0.6, 0.7, 0.8 and 0.9 over the 4 frames. The
  // handle is at the top middle of the 32 px width.
  m.Image("IMAGE_LAZER", I, d + "lazer.png", 32, 256).Strip(4, 60).Handle(16, 0).Paint([](cairo_t* cr, int f, int w, int h) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    double a = 0.6 + 0.1 * f;
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.3, 0.2, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.95, 0.7, a);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.3, 0.2, 0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  });
  m.Image("IMAGE_HANDLE", I, d + "handle.png", 64, 48).Mid().Paint([](cairo_t* cr, int, int w, int h) {
    RoundRect(cr, 4, 4, w - 8, h - 12, 10);
    ShadedFill(cr, pal::kSteel, 4, 4, w - 8, h - 12, 2.5);
    Ellipse(cr, w / 2.0, h / 2.0 - 4, 8, 8);
    ShadedFillRound(cr, pal::kGold, w / 2.0, h / 2.0 - 4, 8, 1.5);
  });
  for (int side = 0; side < 2; ++side)
    m.Image(side ? "IMAGE_CLAW_RIGHT" : "IMAGE_CLAW_LEFT", I, d + (side ? "claw_right.png" : "claw_left.png"), 24, 48)
        .Handle(side ? 4 : 20, 4).Paint([side](cairo_t* cr, int, int w, int h) {
          // side 1 is the right claw, drawn from x0 = 4 and curving right; side 0 mirrors it from
          // x0 = w - 4. Each handle, (4, 4) or (20, 4), sits at its claw's starting point.
          double s = side ? 1 : -1, x0 = side ? 4 : w - 4;
          cairo_move_to(cr, x0, 2);
          cairo_curve_to(cr, x0 + s * 18, 10, x0 + s * 14, h - 10, x0 - s * 2, h - 3);
          cairo_line_to(cr, x0 + s * 2, h - 12);
          cairo_curve_to(cr, x0 + s * 8, h - 18, x0 + s * 8, 14, x0 - s * 2, 8);
          cairo_close_path(cr);
          ShadedFill(cr, pal::kSteel, 0, 0, w, h, 2);
        });

  // Trolleys, floor and pusher.
  m.Image("IMAGE_TROLLEY_BACK", I, d + "trolley_back.png", 390, 205)
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintTrolley(cr, f, w, h, false); });
  // Back and front share one size, so they line up when drawn in layers around the bin.
  m.Image("IMAGE_TROLLEY_FRONT", I, d + "trolley_front.png", 390, 205)
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintTrolley(cr, f, w, h, true); });
  m.Image("IMAGE_TROLLEY_WHEEL", I, d + "trolley_wheel.png", 56, 56).Mid().Paint(PaintWheel);
  m.Image("IMAGE_TROLLEY_CLOCK", I, d + "trolley_clock.png", 56, 58).Paint(PaintClockFace);
  m.Image("IMAGE_TROLLEY_CLOCK_SHADOW", I, d + "trolley_clock_shadow.png", 40, 40).Paint(PaintDisc);
  m.Image("IMAGE_CLOCK_PIP", I, d + "clock_pip.png", 12, 12).Mid().Paint(PaintPip);
  // The pivot at (5, 24) is the bottom centre that PaintArrowHand draws as the pointer's base.
  m.Image("IMAGE_CLOCK_ARROW", I, d + "clock_arrow.png", 10, 26).Handle(5, 24).Paint(PaintArrowHand);
  m.Image("IMAGE_FLOOR", I, d + "floor.png", 420, 48).Paint([](cairo_t* cr, int, int w, int h) {
    DrawWoodRect(cr, 0, 3, w, h - 12, 8, pal::kWoodLight);
    // Steel rivets every 60 px starting at x = 30.
    for (double x = 30; x < w; x += 60) {
      Ellipse(cr, x, h / 2.0 - 2, 3, 3);
      ShadedFillRound(cr, pal::kSteel, x, h / 2.0 - 2, 3, 1);
    }
  });
  m.Image("IMAGE_FLOOR_LEG", I, d + "floor_leg.png", 60, 140).Paint([](cairo_t* cr, int, int w, int h) {
    DrawWoodRect(cr, w * 0.3, 0, w * 0.4, h - 10, 6, pal::kWood);
    RoundRect(cr, 2, h - 22, w - 4, 20, 6);
    ShadedFill(cr, pal::kWoodDark, 2, h - 22, w - 4, 20, 2);
  });
  m.Image("IMAGE_TOLKALKA", I, d + "tolkalka.png", 90, 70).Paint([](cairo_t* cr, int, int w, int h) {
    DrawWoodRect(cr, 30, 10, w - 32, h - 20, 8, pal::kWoodLight);
    RoundRect(cr, 2, h / 2.0 - 8, 36, 16, 5);
    ShadedFill(cr, pal::kSteel, 2, h / 2.0 - 8, 36, 16, 2);
  });
  // Brick strips have 3 frames to match PaintBrick's whole, cracked and broken states.
  m.Image("IMAGE_BRICK_01", I, d + "brick_01.png", 48, 48).Strip(3)
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintBrick(cr, f, w, h, pal::kCliff, false); });
  m.Image("IMAGE_BRICK_02", I, d + "brick_02.png", 48, 48).Strip(3)
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintBrick(cr, f, w, h, Hex(0xB0733E), false); });
  m.Image("IMAGE_BRICK_ICE", I, d + "brick_ice.png", 48, 48).Strip(3)
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintBrick(cr, f, w, h, pal::kIce, true); });

  // The in-game interface.
  m.Image("IMAGE_GEARS", I, d + "gears.png", 96, 96).Strip(8, 60).Paint(GearsPainter(12, Hex(0xC99A2E)));
  // The left panel is 120 px wide and the right 132 px; snow variants differ only by snow caps and
  // a darker wood.
  m.Image("IMAGE_RIGHT_GEARS", I, d + "right_gears.png", 80, 80).Strip(8, 60).Paint(GearsPainter(10, pal::kSteel));
  m.Image("IMAGE_LEFT_PANEL", I, d + "left_panel.png", 120, 600)
      .Paint([](cairo_t* cr, int, int w, int h) { PaintPanelColumn(cr, w, h, false, false); });
  m.Image("IMAGE_RIGHT_PANEL", I, d + "right_panel.png", 132, 600)
      .Paint([](cairo_t* cr, int, int w, int h) { PaintPanelColumn(cr, w, h, false, true); });
  m.Image("IMAGE_SNOW_LEFT_PANEL", I, d + "snow_left_panel.png", 120, 600)
      .Paint([](cairo_t* cr, int, int w, int h) { PaintPanelColumn(cr, w, h, true, false); });
  m.Image("IMAGE_SNOW_RIGHT_PANEL", I, d + "snow_right_panel.png", 132, 600)
      .Paint([](cairo_t* cr, int, int w, int h) { PaintPanelColumn(cr, w, h, true, true); });
  m.Image("IMAGE_RIGHT_PANEL_BACK", I, d + "right_panel_back.png", 132, 600).Paint([](cairo_t* cr, int, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    ShadedFill(cr, Darken(pal::kWoodDark, 0.2), 0, 0, w, h, 0);
  });
  m.Image("IMAGE_LEVELSCORE", I, d + "levelscore.png", 150, 56).Paint(ButtonPainter("", kNormal));
  m.Image("IMAGE_SWING_ROPE", I, d + "swing_rope.png", 10, 200).Paint(SwingPart(0));
  m.Image("IMAGE_SWING_BODY", I, d + "swing_body.png", 120, 24).Paint(SwingPart(1));
  m.Image("IMAGE_SWING_PLATFORM", I, d + "swing_platform.png", 160, 30).Paint(SwingPart(2));
  m.Image("IMAGE_SWING_BIG_WHEEL", I, d + "swing_big_wheel.png", 64, 64).Mid().Paint(SwingPart(3));
  m.Image("IMAGE_SWING_WHEEL", I, d + "swing_wheel.png", 36, 36).Mid().Paint(SwingPart(4));
  m.Image("IMAGE_SWING_TOP", I, d + "swing_top.png", 200, 40).Paint(SwingPart(5));
  m.Image("IMAGE_REDRICE", I, d + "redrice.png", 72, 72).Mid().Paint(CreaturePainter(CharacterLook(Character::Redrice), 0));
  m.Image("IMAGE_REDRICE_BLINK", I, d + "redrice_blink.png", 72, 72).Mid()
      .Paint(CreaturePainter(CharacterLook(Character::Redrice), 6));
  m.Image("IMAGE_ELLO", I, d + "ello.png", 72, 72).Mid().Paint(CreaturePainter(CharacterLook(Character::Ello), 0));
  m.Image("IMAGE_ELLO_BLINK", I, d + "ello_blink.png", 72, 72).Mid()
      .Paint(CreaturePainter(CharacterLook(Character::Ello), 6));
  m.Image("IMAGE_CLOCK_SHADOW", I, d + "clock_shadow.png", 48, 48).Paint(PaintDisc);
  m.Image("IMAGE_CLOCK_CAP", I, d + "clock_cap.png", 16, 16).Mid().Paint(PaintPip);
  // Frames 0..3 are calm purple, with frame 3 showing the blink eye frame (6). Frames 4..7 are red
  // with mouth 1, alternating between eye frames 1 and 5. Every odd frame is squashed by 0.2.
  m.Image("IMAGE_PIMPO", I, d + "pimpo.png", 64, 64).Strip(8, 120).Mid().Paint([](cairo_t* cr, int f, int w, int h) {
    // Frames 0-3 calm, 4-7 the warning (worried, flashing).
    CreatureLook l;
    l.fill = f < 4 ? Hex(0x9A7AD8) : Hex(0xE8584A);
    l.mark = 6;
    l.mouth = f < 4 ? 0 : 1;
    l.squash = (f % 2) ? 0.2 : 0;
    DrawCreature(cr, l, f < 4 ? (f == 3 ? 6 : 0) : (f % 2 ? 5 : 1), 0, 0, w, h);
  });
  // The handle at (0, 8) is the left end, halfway up the 16 px height, where the ray starts; its
  // vertical gradient peaks at the centre line.
  m.Image("IMAGE_RAY", I, d + "ray.png", 256, 16).Handle(0, 8).Paint([](cairo_t* cr, int, int w, int h) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.2, 0.2, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.45, 0.4, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.2, 0.2, 0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  });
  m.Image("IMAGE_WATER_BIG_TEX", I, d + "water_big_tex.png", 256, 128)
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintWaterTex(cr, f, w, h, true); });
  m.Image("IMAGE_WATER_TEX", I, d + "water_tex.png", 32, 8)
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintWaterTex(cr, f, w, h, false); });
  m.Image("IMAGE_THERMOMETER", I, d + "thermometer.png", 40, 340).Paint(PaintThermometer);
  // A rounded red bar in block colour 0, narrower than the 40 px tube it is drawn in.
  m.Image("IMAGE_THERMOMETER_FILL", I, d + "thermometer_fill.png", 12, 309).Paint([](cairo_t* cr, int, int w, int h) {
    RoundRect(cr, 0, 0, w, h, w / 2.0);
    ShadedFill(cr, pal::kBlock[0], 0, 0, w, h, 0);
  });

  // Backgrounds (800 x 600) and the tiled sky.
  m.Image("IMAGE_BACK", I, "data/img/levels/desert/back.jpg", 800, 600).Jpeg()
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintBackground(cr, f, w, h, Island::Desert, 11); });
  // Each evil background reuses the seed of its normal version (11 for desert, 21 for snow), so
  // both share one layout.
  m.Image("IMAGE_BACK_EVIL", I, "data/img/levels/desert/back_evil.jpg", 800, 600).Jpeg()
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintBackground(cr, f, w, h, Island::DesertEvil, 11); });
  m.Image("IMAGE_SNOW_BACK", I, "data/img/levels/snow/back.jpg", 800, 600).Jpeg()
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintBackground(cr, f, w, h, Island::Snow, 21); });
  m.Image("IMAGE_SNOW_BACK2", I, "data/img/levels/snow/back2.jpg", 800, 600).Jpeg()
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintBackground(cr, f, w, h, Island::Snow2, 23); });
  m.Image("IMAGE_SNOW_BACK_EVIL", I, "data/img/levels/snow/back_evil.jpg", 800, 600).Jpeg()
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintBackground(cr, f, w, h, Island::SnowEvil, 21); });
  m.Image("IMAGE_SKY", I, "data/img/sky.jpg", 256, 600).Jpeg(92).Paint(PaintSkyTile);

  // Small pictures of the visual effects (names chosen by the data set).
  for (int i = 1; i <= 4; ++i) {
    // Cloud sizes grow with i: 180×76, 200×82, 220×88 and 240×94.
    m.Image("IMAGE_CLOUD_0" + std::to_string(i), I, "data/img/fx/cloud_0" + std::to_string(i) + ".png",
            160 + 20 * i, 70 + 6 * i)
        .Mid().Paint([i](cairo_t* cr, int f, int w, int h) { PaintCloud(cr, f, w, h, i, false); });
  }
  // The shadow reuses variant 2's seed and puff count, so it has the same layout as
  // IMAGE_CLOUD_02, scaled to its own 180×80 size.
  m.Image("IMAGE_CLOUD_SHADOW", I, "data/img/fx/cloud_shadow.png", 180, 80).Mid()
      .Paint([](cairo_t* cr, int f, int w, int h) { PaintCloud(cr, f, w, h, 2, true); });
  // Capture ring: a glowing hoop, scaled up and faded by the code.
  m.Image("IMAGE_RING", I, "data/img/fx/ring.png", 64, 64).Mid().Paint([](cairo_t* cr, int, int w, int h) {
    // A 6 px white ring is drawn on its own surface and blurred by 6 to make a halo. A sharp 2.5
    // px ring at the same radius (0.36w, 23.04 px) is then stroked over it.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* c = cairo_create(s);
    Ellipse(c, w / 2.0, h / 2.0, w * 0.36, h * 0.36);
    cairo_set_source_rgba(c, 1, 1, 1, 1);
    cairo_set_line_width(c, 6);
    cairo_stroke(c);
    cairo_destroy(c);
    Blur(s, 6);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(s);
    Ellipse(cr, w / 2.0, h / 2.0, w * 0.36, h * 0.36);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  });
  // Fish: facing right, a six-frame tail wiggle.
  m.Image("IMAGE_FISH", I, "data/img/fx/fish.png", 36, 22).Strip(6, 90).Mid().Paint([](cairo_t* cr, int f, int w, int h) {
    // One full tail cycle takes 6 frames: frames 0 and 3 are straight, frame 1 shifts the tail by
    // about +3.46 px and frame 4 by about -3.46 px. The tail is drawn first so the body ellipse
    // overlaps its root.
    double wig = std::sin(f * M_PI / 3) * 4;
    cairo_move_to(cr, 9, h / 2.0);
    cairo_line_to(cr, 1, h / 2.0 - 7 + wig);
    cairo_line_to(cr, 2, h / 2.0 + 7 + wig);
    cairo_close_path(cr);
    ShadedFill(cr, pal::kOrange, 0, 0, 12, h, 1.5);
    Ellipse(cr, w * 0.58, h / 2.0, w * 0.36, h * 0.36);
    ShadedFill(cr, pal::kOrange, w * 0.2, 0, w * 0.8, h, 1.5);
    Ellipse(cr, w * 0.78, h * 0.42, 2.6, 2.6);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    Ellipse(cr, w * 0.79, h * 0.42, 1.4, 1.4);
    SetColor(cr, pal::kTextShadow);
    cairo_fill(cr);
  });
}

}  // namespace velmora::datagen
