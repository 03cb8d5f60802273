// The buildings of both villages, painted in the house style: clay, canvas
// and palm wood in the desert; logs, stone and snow blocks on the snow
// island. Every site is painted by one function that is asked for one layer
// at a time (the building, the parts in front of the villagers, the lit
// windows, the front lamps, the glowing accents), so the layers always line
// up. The cast shadow is derived from the building's outline.
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "art.h"
#include "paint.h"
#include "village/village.h"

namespace velmora::datagen::village {

namespace {

// Desert colours.
const RGB kClay = Hex(0xDDA46A), kClayLight = Hex(0xEBC38C), kClayDark = Hex(0xB9804A);
const RGB kCanvas = Hex(0xF2E4C4), kStripeRed = Hex(0xCF5A3E), kStripeTeal = Hex(0x2FA7A2);
const RGB kThatch = Hex(0xD6B064), kPalmWood = Hex(0x9A6B3A), kDoorWood = Hex(0x7A4A24);
const RGB kShutterBlue = Hex(0x3E86B8), kPot = Hex(0xC2643A), kLeaf = Hex(0x4FA53A);
// Snow colours.
const RGB kLog = Hex(0x9A6540), kLogDark = Hex(0x6E4326), kStone = Hex(0x9CA6B2), kSnowShade = Hex(0xCFE2F1);
const RGB kSlate = Hex(0x4F6A8F), kShutterRed = Hex(0xB8483A);
// Light.
const RGB kWarm = Hex(0xFFD68A), kWarmDeep = Hex(0xFFA94A);

// A window's pane as recorded by Window; after the painter has run, the Light layer refills these
// shapes with lit glass.
struct Win {
  double x, y, w, h;
  int shape;  // 0 rounded, 1 arched, 2 round
};
// A light pool for RadialSpot: its centre, radius, colour and the alpha at its centre.
struct Spot {
  double x, y, r;
  RGB col;
  double a;
};

// State for one run of a painter over one site and one layer. The painters read layer to choose
// what to paint, while their Window, Lantern and glow calls sit outside those tests, so every run
// fills wins, lamps and glows; Render reads the lists afterwards for the light layers. w and h
// give the size of the site's own picture.
struct Ctx {
  cairo_t* cr;
  Layer layer;
  bool snow;
  double w, h;
  const Site& s;
  // Seeded from the site's seed in Render and PaintIcon, so two renders of the same site and layer
  // make the same random choices and give the same pixels; HasLayer's probe and the later paint
  // therefore agree.
  Rng rng;
  // Filled by Window even when the layer is not Main, so the Light layer knows where the panes are
  // although no glass is painted in it.
  std::vector<Win> wins;
  // Each Lantern call adds two entries: a wide pool on the ground and a small glow at the lamp
  // itself.
  std::vector<Spot> lamps;  // front light pools (light2)
  std::vector<Spot> glows;  // accents (banner)
  bool icon = false;        // a picture for the build dialog: no ground under it

  // Main is the building layer and Over the parts painted in front of the villagers; the painters
  // test these to decide what to draw.
  bool Main() const { return layer == Layer::Main; }
  bool Over() const { return layer == Layer::Over; }
};

// ------------------------------------------------------------ primitives

void Fill(cairo_t* cr, RGB c, double a = 1) {
  // Fills and clears the current path, so a shape must be built again before another fill or
  // stroke.
  SetColor(cr, c, a);
  cairo_fill(cr);
}

// Width, cap and join stay set on the context afterwards; the round caps and joins keep the drawn
// lines soft.
void Stroke(cairo_t* cr, RGB c, double width, double a = 1) {
  SetColor(cr, c, a);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

// A soft contact shadow under the building and a patch of trodden ground.
void GroundPatch(Ctx& c, double cx, double cy, double rx, double ry) {
  // Only the building layer gets ground, and icons get none. The unit circle is scaled to rx by ry
  // so the radial gradient becomes an ellipse: full 0.55 alpha out to a fifth of the radius,
  // fading to nothing at the rim.
  if (!c.Main() || c.icon) return;
  cairo_t* cr = c.cr;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0.2, 0, 0, 1);
  RGB g = c.snow ? Hex(0xB9CCE0) : Hex(0xC9A46A);
  cairo_pattern_add_color_stop_rgba(p, 0, g.r, g.g, g.b, 0.55);
  cairo_pattern_add_color_stop_rgba(p, 1, g.r, g.g, g.b, 0);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

void ContactShadow(Ctx& c, double cx, double cy, double rx, double ry) {
  // The same scaled-ellipse method as GroundPatch, but darker and starting to fade at three tenths
  // of the radius; the painters call it right after GroundPatch so it lies on the trodden patch.
  if (!c.Main() || c.icon) return;
  cairo_t* cr = c.cr;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0.3, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(p, 0, 0.2, 0.12, 0.08, 0.45);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.2, 0.12, 0.08, 0);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

// Speckles and hairline cracks of sun-dried clay inside the current clip.
void ClayTexture(Ctx& c, double x, double y, double w, double h) {
  // Draws without a clip of its own; ClayBlock and ClayDome clip to their shape first. The speckle
  // count grows with the area: an 84 by 66 block gets 5544 / 90 = 61 speckles, two in three dark
  // (i % 3 non-zero) and one in three light.
  cairo_t* cr = c.cr;
  for (int i = 0; i < int(w * h / 90); ++i) {
    double px = x + c.rng.Uniform(0, w), py = y + c.rng.Uniform(0, h);
    Ellipse(cr, px, py, c.rng.Uniform(0.8, 2.0), c.rng.Uniform(0.6, 1.4));
    if (i % 3) Fill(cr, Darken(kClay, 0.25), 0.35);
    else Fill(cr, kClayLight, 0.5);
  }
  // One crack per 40 px of width plus one, e.g. 3 for 84 px, each made of two short random
  // segments running downward from the middle band of the block.
  for (int i = 0; i < int(w / 40) + 1; ++i) {
    double px = x + c.rng.Uniform(w * 0.1, w * 0.9), py = y + c.rng.Uniform(h * 0.2, h * 0.8);
    cairo_move_to(cr, px, py);
    cairo_rel_line_to(cr, c.rng.Uniform(-3, 3), c.rng.Uniform(4, 8));
    cairo_rel_line_to(cr, c.rng.Uniform(-4, 4), c.rng.Uniform(3, 6));
    Stroke(cr, Darken(kClay, 0.4), 0.9, 0.5);
  }
}

// A clay wall block with rounded corners, lit from the upper left.
void ClayBlock(Ctx& c, double x, double y, double w, double h, double r, RGB col = kClay) {
  cairo_t* cr = c.cr;
  // The rounded shape is built three times because fill and clip consume the path: once for the
  // fill, once for the clip that keeps texture and shading inside, once for the outline drawn over
  // both.
  RoundRect(cr, x, y, w, h, r);
  ShadedFill(cr, col, x, y, w, h, 0);
  cairo_save(cr);
  RoundRect(cr, x, y, w, h, r);
  cairo_clip(cr);
  ClayTexture(c, x, y, w, h);
  // Shade on the right face and a lit rim along the top.
  cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
  // A warm tint at the left edge, clear by 60 % of the width, and a brown shade at the right.
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.95, 0.85, 0.12);
  cairo_pattern_add_color_stop_rgba(p, 0.6, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.35, 0.15, 0.05, 0.25);
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // A darker 6 px band at the foot of the block, still inside the clip.
  cairo_rectangle(cr, x, y + h - 6, w, 6);
  Fill(cr, Darken(col, 0.3), 0.35);
  cairo_restore(cr);
  RoundRect(cr, x, y, w, h, r);
  Stroke(cr, Darken(col, 0.5), 2);
}

// A clay dome (round hut body or annex).
void ClayDome(Ctx& c, double cx, double base, double rx, double ry, RGB col = kClay) {
  cairo_t* cr = c.cr;
  // The top curve has both control points ry * 1.1 above base, which puts the peak 0.75 * 1.1 =
  // 0.825 ry above base, about 46 px for ry 56; the bottom curve bulges 0.09 ry below base.
  auto path = [&] {
    cairo_move_to(cr, cx - rx, base);
    cairo_curve_to(cr, cx - rx, base - ry * 1.1, cx + rx, base - ry * 1.1, cx + rx, base);
    cairo_curve_to(cr, cx + rx * 0.6, base + ry * 0.12, cx - rx * 0.6, base + ry * 0.12, cx - rx, base);
    cairo_close_path(cr);
  };
  path();
  ShadedFill(cr, col, cx - rx, base - ry, 2 * rx, ry, 0);
  cairo_save(cr);
  path();
  cairo_clip(cr);
  ClayTexture(c, cx - rx, base - ry, 2 * rx, ry);
  // A highlight from a small circle at the upper left out to 1.3 rx around the dome's middle:
  // light, clear by half way, then shade at the rim.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - rx * 0.4, base - ry * 0.7, rx * 0.1, cx, base - ry * 0.3, rx * 1.3);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.97, 0.88, 0.35);
  cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.3, 0.12, 0.04, 0.3);
  cairo_rectangle(cr, cx - rx, base - ry * 1.2, 2 * rx, ry * 1.4);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
  path();
  Stroke(cr, Darken(col, 0.5), 2);
}

// A striped canvas awning: a slanted sheet from (x, y) w wide, hanging h,
// with a scalloped front edge.
void Awning(Ctx& c, double x, double y, double w, double h, RGB stripe, int stripes = 5) {
  // The sheet's top runs from x + 2 to x + w - 2, and its front edge spans w + 0.8 sl, 0.4 sl past
  // each side. With w 40, h 14 and 3 stripes, sl is 3.5 and the front edge runs from x - 1.4 to x
  // + 41.4.
  cairo_t* cr = c.cr;
  double sl = h * 0.25;  // the front edge reaches out a little wider
  auto sheet = [&] {
    cairo_move_to(cr, x + 2, y);
    cairo_line_to(cr, x + w - 2, y);
    cairo_line_to(cr, x + w + sl * 0.4, y + h);
    // The front edge is cut into twice as many scallops as stripes, traced right to left, each
    // bowing below y + h through control points 5 px lower; the example above gives 6 scallops of
    // about 7.1 px.
    double sw = (w + sl * 0.8) / (stripes * 2);
    for (int i = stripes * 2; i > 0; --i) {
      double ex = x - sl * 0.4 + (i - 1) * sw;
      cairo_curve_to(cr, ex + sw * 0.8, y + h + 5, ex + sw * 0.2, y + h + 5, ex, y + h);
    }
    cairo_close_path(cr);
  };
  sheet();
  ShadedFill(cr, kCanvas, x, y, w, h, 0);
  cairo_save(cr);
  sheet();
  cairo_clip(cr);
  // Bands divide the top by top_w and the front edge by bot_w; every second band is coloured, so
  // stripes counts the coloured ones. They reach 6 px below y + h into the scallops, and the clip
  // trims them to the sheet.
  double top_w = w / (stripes * 2), bot_w = (w + sl * 0.8) / (stripes * 2);
  for (int i = 0; i < stripes * 2; i += 2) {
    cairo_move_to(cr, x + i * top_w, y);
    cairo_line_to(cr, x + (i + 1) * top_w, y);
    cairo_line_to(cr, x - sl * 0.4 + (i + 1) * bot_w, y + h + 6);
    cairo_line_to(cr, x - sl * 0.4 + i * bot_w, y + h + 6);
    cairo_close_path(cr);
    Fill(cr, stripe, 0.9);
  }
  // A top-to-bottom shading over the whole sheet, wide enough (sl past each side) to cover the
  // flared front edge.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.25);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.2, 0.1, 0.05, 0.25);
  cairo_rectangle(cr, x - sl, y, w + 2 * sl, h + 8);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
  sheet();
  Stroke(cr, Darken(stripe, 0.45), 1.6);
}

void Pole(Ctx& c, double x, double y0, double y1, RGB col = kPalmWood) {
  // A 4 px post from y0 down to y1; y1 must lie below y0 for the post to have height.
  RoundRect(c.cr, x - 2, y0, 4, y1 - y0, 1.5);
  ShadedFill(c.cr, col, x - 2, y0, 4, y1 - y0, 1);
}

// A conical thatch roof.
void Thatch(Ctx& c, double cx, double top, double base, double rx) {
  // The cone's sides bend from the tip at top down to the brim at base, and the brim sags below
  // base through control points 7 px lower, about 5 px at its middle.
  cairo_t* cr = c.cr;
  auto path = [&] {
    cairo_move_to(cr, cx, top);
    cairo_curve_to(cr, cx + rx * 0.35, top + (base - top) * 0.3, cx + rx * 0.9, base - 8, cx + rx, base);
    cairo_curve_to(cr, cx + rx * 0.5, base + 7, cx - rx * 0.5, base + 7, cx - rx, base);
    cairo_curve_to(cr, cx - rx * 0.9, base - 8, cx - rx * 0.35, top + (base - top) * 0.3, cx, top);
    cairo_close_path(cr);
  };
  path();
  ShadedFill(cr, kThatch, cx - rx, top, 2 * rx, base - top, 0);
  cairo_save(cr);
  path();
  cairo_clip(cr);
  // 34 straws fan from within 4 px of the tip to random points past the brim, alternately dark and
  // light; each one draws from the seeded rng.
  for (int i = 0; i < 34; ++i) {
    double t = c.rng.Uniform(-1, 1);
    cairo_move_to(cr, cx + t * 4, top + 2);
    cairo_line_to(cr, cx + t * rx * 1.05, base + 6);
    Stroke(cr, i % 2 ? Darken(kThatch, 0.3) : Lighten(kThatch, 0.3), 1, 0.6);
  }
  // Two binding bands at 45 % and 75 % of the height; their half-width rx * (0.25 + 0.75 k)
  // follows the cone's widening, e.g. 0.5875 rx for the upper band.
  for (double k : {0.45, 0.75}) {
    double y = top + (base - top) * k, hw = rx * (0.25 + k * 0.75);
    cairo_move_to(cr, cx - hw, y + 2);
    cairo_curve_to(cr, cx - hw * 0.5, y + 7, cx + hw * 0.5, y + 7, cx + hw, y + 2);
    Stroke(cr, Darken(kThatch, 0.35), 2, 0.7);
  }
  cairo_restore(cr);
  path();
  Stroke(cr, Darken(kThatch, 0.5), 2);
  // A little knot at the top.
  Ellipse(cr, cx, top + 2, 4, 3);
  // The knot is drawn once the clip is gone and after the outline, so it sits on top of the tip.
  ShadedFill(cr, Darken(kThatch, 0.2), cx - 4, top - 1, 8, 6, 1.2);
}

void Door(Ctx& c, double x, double y, double w, double h, bool arch, RGB wood = kDoorWood) {
  // Doors are painted only in the building layer.
  if (!c.Main()) return;
  cairo_t* cr = c.cr;
  auto path = [&] {
    // The arched path rises straight to y + w / 2 and closes with a semicircle of radius w / 2, so
    // the top of the arch touches y.
    if (arch) {
      cairo_move_to(cr, x, y + h);
      cairo_line_to(cr, x, y + w / 2);
      cairo_arc(cr, x + w / 2, y + w / 2, w / 2, M_PI, 2 * M_PI);
      cairo_line_to(cr, x + w, y + h);
      cairo_close_path(cr);
    } else {
      RoundRect(cr, x, y, w, h, 2);
    }
  };
  // Frame.
  cairo_save(cr);
  // The frame is the same path scaled 1.22 wide and 1.1 tall about the door's bottom middle, so it
  // shows at the sides and top while its foot stays on the ground line.
  cairo_translate(cr, x + w / 2, y + h);
  cairo_scale(cr, 1.22, 1.1);
  cairo_translate(cr, -(x + w / 2), -(y + h));
  path();
  Fill(cr, Darken(wood, 0.45));
  cairo_restore(cr);
  path();
  ShadedFill(cr, wood, x, y, w, h, 0);
  cairo_save(cr);
  path();
  cairo_clip(cr);
  // Plank joints every third of the width; the bound x + w - 1 keeps a line off the right edge, so
  // a door 18 wide gets joints at x + 6 and x + 12.
  for (double px = x + w / 3; px < x + w - 1; px += w / 3) {
    cairo_move_to(cr, px, y);
    cairo_line_to(cr, px, y + h);
  }
  Stroke(cr, Darken(wood, 0.4), 1.2);
  // Two cross battens at 35 % and 75 % of the height, then the outline and a knob at 78 % across
  // and 58 % down.
  cairo_move_to(cr, x, y + h * 0.35);
  cairo_line_to(cr, x + w, y + h * 0.35);
  cairo_move_to(cr, x, y + h * 0.75);
  cairo_line_to(cr, x + w, y + h * 0.75);
  Stroke(cr, Darken(wood, 0.3), 1.6);
  cairo_restore(cr);
  path();
  Stroke(cr, Darken(wood, 0.55), 1.6);
  Ellipse(cr, x + w * 0.78, y + h * 0.58, 1.6, 1.6);
  Fill(cr, pal::kGold);
}

void WindowShape(cairo_t* cr, const Win& wi) {
  // Builds the path only: shape 2 is an ellipse filling the box, shape 1 an arch like Door's, any
  // other value a rounded rectangle.
  if (wi.shape == 2) {
    Ellipse(cr, wi.x + wi.w / 2, wi.y + wi.h / 2, wi.w / 2, wi.h / 2);
  } else if (wi.shape == 1) {
    cairo_move_to(cr, wi.x, wi.y + wi.h);
    cairo_line_to(cr, wi.x, wi.y + wi.w / 2);
    cairo_arc(cr, wi.x + wi.w / 2, wi.y + wi.w / 2, wi.w / 2, M_PI, 2 * M_PI);
    cairo_line_to(cr, wi.x + wi.w, wi.y + wi.h);
    cairo_close_path(cr);
  } else {
    RoundRect(cr, wi.x, wi.y, wi.w, wi.h, 2);
  }
}

// A window: dark glass by day with a frame and cross bars; optional shutters.
void Window(Ctx& c, double x, double y, double w, double h, int shape, RGB frame, RGB shutter = {-1, 0, 0}) {
  // The pane is recorded before the layer test, so the Light layer gets every window's position
  // from its own run even though the glass is painted only in the building layer.
  Win wi{x, y, w, h, shape};
  c.wins.push_back(wi);
  if (!c.Main()) return;
  cairo_t* cr = c.cr;
  // The default shutter colour has a negative red, which marks no shutters; any colour with r >= 0
  // adds a shutter half the window's width on each side, 1 px clear of it, with slats every 3 px.
  if (shutter.r >= 0) {
    for (int side : {-1, 1}) {
      double sx = side < 0 ? x - w * 0.5 - 1 : x + w + 1;
      RoundRect(cr, sx, y, w * 0.5, h, 1.5);
      ShadedFill(cr, shutter, sx, y, w * 0.5, h, 1.2);
      for (double ly = y + 3; ly < y + h - 1; ly += 3) {
        cairo_move_to(cr, sx + 1.5, ly);
        cairo_line_to(cr, sx + w * 0.5 - 1.5, ly);
      }
      Stroke(cr, Darken(shutter, 0.35), 0.8);
    }
  }
  // The frame is the same shape grown by 2 px all round and filled first; the glass then fills the
  // true shape on top of it.
  WindowShape(cr, {x - 2, y - 2, w + 4, h + 4, shape});
  Fill(cr, frame);
  WindowShape(cr, wi);
  cairo_pattern_t* p = cairo_pattern_create_linear(x, y, x + w, y + h);
  cairo_pattern_add_color_stop_rgb(p, 0, 0.36, 0.3, 0.34);
  cairo_pattern_add_color_stop_rgb(p, 1, 0.14, 0.1, 0.14);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // A glint and the cross bars.
  cairo_move_to(cr, x + w * 0.25, y + h * 0.75);
  cairo_line_to(cr, x + w * 0.55, y + h * 0.2);
  Stroke(cr, Hex(0xFFFFFF), 1.2, 0.35);
  // Only windows wider than 9 px get cross bars, so a 9 px round window shows just the glint.
  if (w > 9) {
    cairo_move_to(cr, x + w / 2, y + 1);
    cairo_line_to(cr, x + w / 2, y + h - 1);
    cairo_move_to(cr, x + 1, y + h * 0.55);
    cairo_line_to(cr, x + w - 1, y + h * 0.55);
    Stroke(cr, frame, 1.5);
  }
}

// Pot draws on whatever layer it is called in; the callers test Main or Over first.
void Pot(Ctx& c, double x, double y, double s, RGB col = kPot, bool plant = false) {
  cairo_t* cr = c.cr;
  // Leaves go down first so the pot's body covers their stems; the five leaves, i = -2 to 2,
  // spread evenly to both sides.
  if (plant) {
    for (int i = -2; i <= 2; ++i) {
      cairo_move_to(cr, x, y - s * 0.8);
      cairo_curve_to(cr, x + i * s * 0.2, y - s * 1.3, x + i * s * 0.45, y - s * 1.4, x + i * s * 0.6, y - s * 1.1);
      Stroke(cr, Darken(kLeaf, 0.1), 2.2);
    }
  }
  cairo_move_to(cr, x - s * 0.35, y - s * 0.85);
  cairo_curve_to(cr, x - s * 0.7, y - s * 0.6, x - s * 0.55, y, x - s * 0.25, y);
  cairo_line_to(cr, x + s * 0.25, y);
  cairo_curve_to(cr, x + s * 0.55, y, x + s * 0.7, y - s * 0.6, x + s * 0.35, y - s * 0.85);
  cairo_close_path(cr);
  ShadedFill(cr, col, x - s * 0.6, y - s, s * 1.2, s, 1.4);
  Ellipse(cr, x, y - s * 0.86, s * 0.38, s * 0.1);
  Fill(cr, Darken(col, 0.4));
}

void Barrel(Ctx& c, double x, double y, double s) {
  // A barrel s tall and 0.8 s wide standing on y, with hoops at 22 % and 78 % of its height and a
  // lighter lid.
  cairo_t* cr = c.cr;
  RoundRect(cr, x - s * 0.4, y - s, s * 0.8, s, s * 0.2);
  ShadedFill(cr, kLog, x - s * 0.4, y - s, s * 0.8, s, 1.4);
  for (double k : {0.22, 0.78}) {
    cairo_move_to(cr, x - s * 0.4, y - s * k);
    cairo_line_to(cr, x + s * 0.4, y - s * k);
  }
  Stroke(cr, Hex(0x5A5E66), 2);
  Ellipse(cr, x, y - s, s * 0.38, s * 0.1);
  ShadedFill(cr, Lighten(kLog, 0.2), x - s * 0.4, y - s * 1.1, s * 0.8, s * 0.2, 1);
}

void Crate(Ctx& c, double x, double y, double s, RGB wood = pal::kWoodLight) {
  // A crate s wide and 0.8 s tall with its base on y, crossed by a diagonal and a middle batten.
  cairo_t* cr = c.cr;
  cairo_rectangle(cr, x - s / 2, y - s * 0.8, s, s * 0.8);
  ShadedFill(cr, wood, x - s / 2, y - s * 0.8, s, s * 0.8, 1.4);
  cairo_move_to(cr, x - s / 2 + 2, y - s * 0.8 + 2);
  cairo_line_to(cr, x + s / 2 - 2, y - 2);
  cairo_move_to(cr, x - s / 2 + 2, y - s * 0.4);
  cairo_line_to(cr, x + s / 2 - 2, y - s * 0.4);
  Stroke(cr, Darken(wood, 0.35), 1.2);
}

// A lantern on a post or hanging; lights the ground in front at night.
void Lantern(Ctx& c, double x, double y, double ground_y, bool post) {
  // Each call adds two spots whatever the layer: a ground pool of radius 34 at ground_y, which
  // Render flattens to 0.4 height because its radius is over 20, and a glow of radius 12 at the
  // lamp. The painters therefore call Lantern outside their layer tests.
  c.lamps.push_back({x, ground_y, 34, kWarmDeep, 0.5});
  c.lamps.push_back({x, y, 12, kWarm, 0.9});
  if (!c.Main()) return;
  cairo_t* cr = c.cr;
  // The post runs from the lamp's base at y down to ground_y; the lamp body sits in the 10 px
  // above y, with its roof peak at y - 14.
  if (post) {
    RoundRect(cr, x - 1.8, y, 3.6, ground_y - y, 1.5);
    ShadedFill(cr, pal::kWoodDark, x - 2, y, 4, ground_y - y, 0.8);
  }
  RoundRect(cr, x - 4, y - 10, 8, 10, 2);
  ShadedFill(cr, Hex(0xF7D27A), x - 4, y - 10, 8, 10, 1.2);
  cairo_move_to(cr, x - 5, y - 10);
  cairo_line_to(cr, x, y - 14);
  cairo_line_to(cr, x + 5, y - 10);
  cairo_close_path(cr);
  Fill(cr, Hex(0x3A3A44));
}

void Flag(Ctx& c, double x, double y, double h, RGB col) {
  // The pole stands from y - h to y, and the pennant hangs from its top, 20 px long and about 12
  // px deep.
  cairo_t* cr = c.cr;
  Pole(c, x, y - h, y, pal::kWoodDark);
  cairo_move_to(cr, x + 1, y - h + 1);
  cairo_curve_to(cr, x + 9, y - h - 2, x + 14, y - h + 6, x + 20, y - h + 4);
  cairo_line_to(cr, x + 14, y - h + 9);
  cairo_curve_to(cr, x + 10, y - h + 12, x + 6, y - h + 10, x + 1, y - h + 12);
  cairo_close_path(cr);
  ShadedFill(cr, col, x, y - h, 20, 12, 1.2);
}

void Chimney(Ctx& c, double x, double y, double w, double h, bool snow) {
  // y is the chimney's top; callers pass h as a roof level minus s.py, so the chimney stands at
  // the site's px, py and reaches down to that level.
  cairo_t* cr = c.cr;
  RGB col = snow ? kStone : kClayDark;
  RoundRect(cr, x, y, w, h, 2);
  ShadedFill(cr, col, x, y, w, h, 1.6);
  // Snow chimneys get mortar lines every 5 px and a cap of snow, desert ones a plain lip; the dark
  // opening is drawn last in both.
  if (snow) {
    for (double yy = y + 5; yy < y + h; yy += 5) {
      cairo_move_to(cr, x + 1, yy);
      cairo_line_to(cr, x + w - 1, yy);
    }
    Stroke(cr, Darken(col, 0.3), 0.8, 0.7);
    RoundRect(cr, x - 2, y - 3, w + 4, 5, 2.5);
    Fill(cr, pal::kSnow);
  } else {
    RoundRect(cr, x - 2, y - 2, w + 4, 5, 2);
    ShadedFill(cr, Darken(col, 0.1), x - 2, y - 2, w + 4, 5, 1.2);
  }
  Ellipse(cr, x + w / 2, y, w * 0.32, 1.6);
  Fill(cr, Hex(0x2A1E18));
}

// ---------------------------------------------------------------- snow parts

// A wall of horizontal logs with round ends at both corners.
void LogWall(Ctx& c, double x, double y, double w, double h) {
  // The dark fill behind the logs shows through the 1 px gaps between them.
  cairo_t* cr = c.cr;
  cairo_rectangle(cr, x, y, w, h);
  Fill(cr, kLogDark);
  // At least two logs, one per 9 px of height: a 52 px wall gets 5 logs of 10.4 px.
  int n = std::max(2, int(h / 9));
  double lh = h / n;
  for (int i = 0; i < n; ++i) {
    double ly = y + i * lh;
    // Each log overhangs the wall by 3 px at both ends, where a cut end with a ring is drawn over
    // it.
    RoundRect(cr, x - 3, ly + 0.5, w + 6, lh - 1, lh / 2 - 0.5);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, ly, 0, ly + lh);
    RGB hi = Lighten(kLog, 0.25), lo = Darken(kLog, 0.3);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.5, kLog.r, kLog.g, kLog.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Grain.
    double gx = x + c.rng.Uniform(6, w * 0.5);
    // One grain line per log at a random place in the left half of the wall, so the rng advances
    // twice per log.
    cairo_move_to(cr, gx, ly + lh * 0.5);
    cairo_line_to(cr, gx + c.rng.Uniform(8, 20), ly + lh * 0.5);
    Stroke(cr, Darken(kLog, 0.35), 0.8, 0.6);
    for (double ex : {x - 3.0, x + w + 3.0}) {
      Ellipse(cr, ex, ly + lh / 2, lh * 0.42, lh * 0.45);
      ShadedFill(cr, Hex(0xD9B38A), ex - lh / 2, ly, lh, lh, 0.9);
      Ellipse(cr, ex, ly + lh / 2, lh * 0.18, lh * 0.2);
      Stroke(cr, Hex(0x9A7450), 0.7);
    }
  }
  // Shade the right side.
  cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
  // This shading covers only the wall's own rectangle, not the overhanging log ends.
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.9, 0.8, 0.1);
  cairo_pattern_add_color_stop_rgba(p, 0.6, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.1, 0.05, 0.1, 0.25);
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// A wall of rounded stones.
void StoneWall(Ctx& c, double x, double y, double w, double h) {
  cairo_t* cr = c.cr;
  RoundRect(cr, x, y, w, h, 3);
  ShadedFill(cr, Darken(kStone, 0.2), x, y, w, h, 0);
  cairo_save(cr);
  RoundRect(cr, x, y, w, h, 3);
  cairo_clip(cr);
  // Rows are 10 px tall and every odd row starts 8 px further left, so the joints stagger; stones
  // sit every 16 px with random widths from 12 to 16, leaving uneven gaps that show the darker
  // fill. The clip trims stones that pass the wall's edge.
  int row = 0;
  for (double yy = y; yy < y + h; yy += 10, ++row)
    for (double xx = x - (row % 2) * 8; xx < x + w; xx += 16) {
      double sw = c.rng.Uniform(12, 16);
      RoundRect(cr, xx + 1, yy + 1, sw - 2, 8, 3.5);
      ShadedFill(cr, Mix(kStone, Hex(0xB8B0A4), c.rng.Uniform(0, 0.6)), xx, yy, sw, 10, 0.8);
    }
  cairo_restore(cr);
  RoundRect(cr, x, y, w, h, 3);
  Stroke(cr, Darken(kStone, 0.5), 1.6);
}

// A heap of snow along a line (roof caps, ledges), with drips and icicles.
void SnowCap(Ctx& c, double x0, double y0, double x1, double y1, double thick, bool icicles) {
  cairo_t* cr = c.cr;
  // The line's length sets how many points both edges of the cap get.
  double len = std::hypot(x1 - x0, y1 - y0);
  auto path = [&] {
    cairo_move_to(cr, x0 - 3, y0 + 2);
    // At least 3 segments, one per 14 px: a 100 px line gets 7. The top edge rises between 0.5 and
    // 1 times thick above the line, varied by a sine of i and x0, so the same line always gets the
    // same bumps without using the rng.
    int n = std::max(3, int(len / 14));
    for (int i = 0; i <= n; ++i) {
      double t = double(i) / n;
      double bump = thick * (0.75 + 0.25 * std::sin(i * 2.1 + x0));
      cairo_line_to(cr, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t - bump);
    }
    // The cap reaches 3 px past each end point and 2 px below it, so caps meeting at a corner
    // overlap.
    cairo_line_to(cr, x1 + 3, y1 + 2);
    for (int i = n; i >= 0; --i) {
      double t = double(i) / n;
      // On the way back the underside hangs 0.15 thick below the line, with a drip of 0.55 thick
      // at every third point (i % 3 == 1).
      double drip = (i % 3 == 1) ? thick * 0.55 : thick * 0.15;
      cairo_line_to(cr, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t + drip);
    }
    cairo_close_path(cr);
  };
  path();
  // A vertical gradient from white at the top to shade at the bottom, spanning the line's whole
  // height range plus thick on each side, so a sloped cap is shaded along its full length.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, std::min(y0, y1) - thick, 0, std::max(y0, y1) + thick);
  cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(p, 0.6, pal::kSnow.r, pal::kSnow.g, pal::kSnow.b);
  cairo_pattern_add_color_stop_rgb(p, 1, kSnowShade.r, kSnowShade.g, kSnowShade.b);
  cairo_set_source(cr, p);
  // fill_preserve keeps the path for the outline drawn next.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  Stroke(cr, Hex(0x9DB8D2), 1.4);
  // Icicles are the only part of a cap that draws from the rng.
  if (!icicles) return;
  // One icicle per 11 px, at the inner points only: a 100 px line gives n = 9 and eight icicles,
  // each 4 to 10 px long.
  int n = int(len / 11);
  for (int i = 1; i < n; ++i) {
    double t = double(i) / n;
    double ix = x0 + (x1 - x0) * t, iy = y0 + (y1 - y0) * t + thick * 0.1;
    double il = c.rng.Uniform(4, 10);
    cairo_move_to(cr, ix - 2, iy);
    cairo_line_to(cr, ix, iy + il);
    cairo_line_to(cr, ix + 2, iy);
    cairo_close_path(cr);
    SetColor(cr, Hex(0xDDF2FF), 0.95);
    cairo_fill_preserve(cr);
    Stroke(cr, Hex(0x8DBAD8), 0.7);
  }
}

// A gabled roof: planks or slate under a thick snow cap.
void SnowRoof(Ctx& c, double x0, double x1, double eave, double ridge, RGB col) {
  // Expects x0 < x1 and ridge above eave. The roof is a triangle with a 6 px strip along the eave,
  // inset 4 px at both ends.
  cairo_t* cr = c.cr;
  double mx = (x0 + x1) / 2;
  cairo_move_to(cr, x0, eave);
  cairo_line_to(cr, mx, ridge);
  cairo_line_to(cr, x1, eave);
  cairo_line_to(cr, x1 - 4, eave + 6);
  cairo_line_to(cr, x0 + 4, eave + 6);
  cairo_close_path(cr);
  ShadedFill(cr, col, x0, ridge, x1 - x0, eave - ridge, 1.8);
  // The slope caps run from 2 px past each eave corner up to the ridge; the third cap, with
  // icicles, hangs along the eave's front.
  SnowCap(c, x0 - 2, eave + 1, mx, ridge - 1, 9, false);
  SnowCap(c, mx, ridge - 1, x1 + 2, eave + 1, 9, false);
  // The front eave with icicles.
  SnowCap(c, x0 + 2, eave + 5, x1 - 2, eave + 5, 4, true);
}

// ------------------------------------------------------------ the buildings

// Desert homes grow from a round clay hut with a thatch cone to a family
// house with a canvas awning, and to a two-storey house with a roof terrace.
void DesertHome(Ctx& c, int level) {
  // Every home is laid out around dx, the door's middle in the picture's own coordinates, and
  // base, 10 px above the picture's bottom, so the painted door follows the site's door point.
  cairo_t* cr = c.cr;
  const double w = c.w, h = c.h;
  const double base = h - 10, dx = c.s.door.x - c.s.x;  // the door's middle
  GroundPatch(c, dx + 4, base, w * 0.46, 12);
  ContactShadow(c, dx + 2, base - 2, w * 0.4, 8);
  // Each family paints its canvas and shutters in its own colours.
  const RGB stripes[4] = {kStripeRed, kStripeTeal, Hex(0x3E6FC0), Hex(0xD99A1E)};
  const RGB shutters[3] = {kShutterBlue, Hex(0x4E9A5A), Hex(0xB8483A)};
  // The seed picks the stripe by seed % 4 and the shutters by (seed / 4) % 3: seed 13 gives stripe
  // 1 and shutters 0.
  RGB stripe = stripes[c.s.seed % 4], shutter = shutters[(c.s.seed / 4) % 3];
  if (level == 1) {
    if (c.Main()) {
      ClayDome(c, dx, base, 42, 56);
      Thatch(c, dx, base - 100, base - 44, 50);
      Pot(c, dx - 34, base + 2, 13, kPot, true);
    }
    // Window and Door sit outside the Main test: Window must record its pane on every layer, and
    // Door tests Main itself.
    Window(c, dx + 20, base - 36, 11, 11, 2, Darken(kClay, 0.35));
    Door(c, dx - 9, base - 30, 18, 30, true);
    if (c.Over()) Pot(c, dx + 34, base + 4, 11, Hex(0xB85A34));
    return;
  }
  if (level == 2) {
    if (c.Main()) {
      // An annex dome at the back left, then the main block.
      ClayDome(c, dx - 34, base - 8, 24, 40, Darken(kClay, 0.05));
      // The annex is painted before the main block so the block covers its right side.
      ClayBlock(c, dx - 36, base - 66, 84, 66, 8);
      // Beam ends poking out under the parapet.
      for (double bx = dx - 30; bx < dx + 44; bx += 14) {
        RoundRect(cr, bx, base - 60, 6, 5, 1.5);
        ShadedFill(cr, kPalmWood, bx, base - 60, 6, 5, 1);
      }
      RoundRect(cr, dx - 40, base - 76, 92, 14, 5);
      ShadedFill(cr, kClayLight, dx - 40, base - 76, 92, 14, 2);
      // The chimney's foot reaches base - 70, inside the parapet band above the block.
      Chimney(c, c.s.px - 5, c.s.py, 11, base - 70 - c.s.py, false);
      // The awning is drawn before its poles, so the poles stand in front of the canvas.
      Awning(c, dx - 20, base - 48, 40, 14, stripe, 3);
      Pole(c, dx - 20, base - 38, base);
      Pole(c, dx + 20, base - 38, base);
    }
    Window(c, dx + 26, base - 44, 12, 14, 1, Darken(kClay, 0.35), shutter);
    Window(c, dx - 48, base - 32, 9, 10, 2, Darken(kClay, 0.35));
    Door(c, dx - 9, base - 32, 18, 32, true);
    // The left pot belongs to the building layer and the right pot and barrel to the front layer,
    // so villagers pass in front of the one and behind the others.
    if (c.Main()) Pot(c, dx - 28, base + 1, 12, kPot, true);
    if (c.Over()) {
      Pot(c, dx + 36, base + 5, 13, Hex(0xB85A34), true);
      Barrel(c, dx + 50, base + 4, 14);
    }
    return;
  }
  // Two storeys with a roof terrace under a canvas.
  if (c.Main()) {
    // The upper storey is painted over the lower block, then the parapet across the join between
    // them.
    ClayBlock(c, dx - 44, base - 70, 100, 70, 8);
    ClayBlock(c, dx - 30, base - 116, 64, 50, 7, Lighten(kClay, 0.08));
    // Terrace parapet of the lower block and its beam ends.
    RoundRect(cr, dx - 48, base - 78, 108, 12, 5);
    ShadedFill(cr, kClayLight, dx - 48, base - 78, 108, 12, 2);
    for (double bx = dx - 40; bx < dx + 54; bx += 15) {
      RoundRect(cr, bx, base - 64, 6, 5, 1.5);
      ShadedFill(cr, kPalmWood, bx, base - 64, 6, 5, 1);
    }
    // The terrace canvas on four poles over the upper storey's right.
    Pole(c, dx + 36, base - 108, base - 76);
    Pole(c, dx + 56, base - 104, base - 76);
    Awning(c, dx + 26, base - 118, 36, 10, stripe, 2);
    RoundRect(cr, dx - 34, base - 124, 72, 10, 4);
    ShadedFill(cr, kClayLight, dx - 34, base - 124, 72, 10, 2);
    // The same chimney rule, with its foot at base - 122 on the upper parapet.
    Chimney(c, c.s.px - 5, c.s.py, 11, base - 122 - c.s.py, false);
    Flag(c, dx - 26, base - 122, 22, stripe);
    // Outside stair up the left side.
    for (int i = 0; i < 5; ++i) {
      // Five steps, each 12 px higher and 2 px further right than the one below.
      RoundRect(cr, dx - 58 + i * 2, base - 12 - i * 12, 14, 10, 2);
      ShadedFill(cr, kClayDark, dx - 58 + i * 2, base - 12 - i * 12, 14, 10, 1.2);
    }
    Awning(c, dx - 18, base - 50, 36, 12, stripe, 3);
    // Hanging plants on the terrace edge.
    for (double px : {dx - 36.0, dx + 42.0}) {
      cairo_move_to(cr, px, base - 74);
      cairo_curve_to(cr, px - 4, base - 66, px + 4, base - 62, px, base - 56);
      Stroke(cr, kLeaf, 3);
    }
  }
  Window(c, dx - 14, base - 104, 11, 15, 1, Darken(kClay, 0.35), shutter);
  Window(c, dx + 10, base - 104, 11, 15, 1, Darken(kClay, 0.35), shutter);
  Window(c, dx + 30, base - 46, 12, 14, 1, Darken(kClay, 0.35), shutter);
  Window(c, dx - 34, base - 44, 10, 12, 2, Darken(kClay, 0.35));
  Door(c, dx - 10, base - 36, 20, 36, true);
  // The lantern is called outside the layer tests so its light pools are recorded on every layer.
  Lantern(c, dx + 16, base - 38, base + 6, false);
  if (c.Over()) {
    // A low garden wall with a palm sprout at the front right.
    RoundRect(cr, dx + 24, base - 6, 36, 12, 4);
    ShadedFill(cr, kClayLight, dx + 24, base - 6, 36, 12, 1.6);
    Pot(c, dx + 42, base - 5, 12, kPot, true);
  }
}

// Snow homes: an igloo, a log cabin, a two-storey timber house on stone.
void SnowHome(Ctx& c, int level) {
  cairo_t* cr = c.cr;
  const double w = c.w, h = c.h;
  // The same layout rule as DesertHome: dx is the door's middle and base lies 10 px above the
  // bottom.
  const double base = h - 10, dx = c.s.door.x - c.s.x;
  GroundPatch(c, dx + 4, base, w * 0.46, 12);
  ContactShadow(c, dx + 2, base - 2, w * 0.4, 8);
  if (level == 1) {
    if (c.Main()) {
      // The dome of snow blocks.
      double cx = dx + 8, rx = 52, ry = 70;
      // The dome is one curve with both control points 1.3 ry above base, so its peak stands 0.975
      // ry high, about 68 px for ry 70.
      auto dome = [&] {
        cairo_move_to(cr, cx - rx, base);
        cairo_curve_to(cr, cx - rx, base - ry * 1.3, cx + rx, base - ry * 1.3, cx + rx, base);
        cairo_close_path(cr);
      };
      dome();
      ShadedFill(cr, pal::kSnow, cx - rx, base - ry, 2 * rx, ry, 0);
      cairo_save(cr);
      dome();
      cairo_clip(cr);
      // Five courses of blocks 17 % of ry apart; joints shift half a block on odd courses and
      // close in by 10 % per course, e.g. 16.2 px apart on the first course and 9 px on the fifth.
      for (int r = 1; r < 6; ++r) {
        double yy = base - r * ry * 0.17;
        cairo_move_to(cr, cx - rx, yy);
        cairo_line_to(cr, cx + rx, yy);
        for (int k = -3; k <= 3; ++k) {
          double bx = cx + (k + (r % 2) * 0.5) * 18 * (1 - r * 0.1);
          cairo_move_to(cr, bx, yy);
          cairo_line_to(cr, bx, yy + ry * 0.17);
        }
      }
      Stroke(cr, kSnowShade, 1.3);
      cairo_pattern_t* p = cairo_pattern_create_radial(cx - rx * 0.4, base - ry * 0.8, 4, cx, base - ry * 0.3, rx * 1.3);
      cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.6);
      cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0);
      cairo_pattern_add_color_stop_rgba(p, 1, 0.35, 0.5, 0.75, 0.35);
      cairo_rectangle(cr, cx - rx, base - ry * 1.2, 2 * rx, ry * 1.3);
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
      cairo_restore(cr);
      dome();
      Stroke(cr, Hex(0x8FB0CF), 2);
      // Stove pipe.
      RoundRect(cr, c.s.px - 4, c.s.py, 8, 24, 2);
      ShadedFill(cr, Hex(0x5A6070), c.s.px - 4, c.s.py, 8, 24, 1.2);
      // Entrance tunnel.
      cairo_move_to(cr, dx - 20, base + 2);
      cairo_curve_to(cr, dx - 22, base - 46, dx + 22, base - 46, dx + 20, base + 2);
      cairo_close_path(cr);
      ShadedFill(cr, Hex(0xEAF2FA), dx - 22, base - 40, 44, 42, 1.8);
    }
    // Door and Window stand outside the tests for the same reasons as in DesertHome.
    Door(c, dx - 10, base - 28, 20, 28, true, Hex(0x8A5530));
    Window(c, dx + 28, base - 38, 10, 9, 2, Hex(0x7FA6C8));
    if (c.Main()) {
      // A wreath of pine over the door and a sled.
      Ellipse(cr, dx, base - 33, 6, 6);
      Stroke(cr, pal::kPine, 3);
      Ellipse(cr, dx, base - 27, 1.8, 1.8);
      Fill(cr, pal::kBlock[0]);
    }
    if (c.Over()) {
      // A lantern on a snowy post and a little pile of snow blocks.
      for (int k = 0; k < 3; ++k) {
        // Three blocks: two on the ground 11 px apart and a third on top, drawn 5 px right of the
        // first so it rests across both.
        double bx = dx + 40 + (k % 2) * 11, by = base + 2 - (k / 2) * 8;
        RoundRect(cr, bx - 6 + (k == 2) * 5, by - 7, 12, 8, 2.5);
        ShadedFill(cr, pal::kSnow, bx - 6, by - 7, 12, 8, 1.2);
      }
    }
    // Called outside any test, so its spots are recorded on every layer while its post is painted
    // in the building layer.
    Lantern(c, dx - 30, base - 30, base + 4, true);
    return;
  }
  if (level == 2) {
    if (c.Main()) {
      // A low stone footing under the log walls; the roof is painted after the chimney, so its
      // snow caps cover the chimney's foot.
      StoneWall(c, dx - 46, base - 12, 96, 12);
      LogWall(c, dx - 42, base - 62, 88, 52);
      Chimney(c, c.s.px - 6, c.s.py, 13, base - 70 - c.s.py, true);
      SnowRoof(c, dx - 56, dx + 60, base - 58, base - 106, kLogDark);
      // Gable window.
    }
    Window(c, dx - 2, base - 88, 10, 10, 2, Hex(0x5E3B1A));
    Window(c, dx + 22, base - 46, 14, 14, 0, Hex(0x5E3B1A), kShutterRed);
    Window(c, dx - 34, base - 46, 12, 13, 0, Hex(0x5E3B1A));
    Door(c, dx - 10, base - 38, 20, 36, false, Hex(0x8A5530));
    if (c.Main()) {
      // Firewood stack against the left wall.
      for (int i = 0; i < 6; ++i) {
        // Six logs in two rows of three, 7 px apart, with a strip of snow laid on top.
        double lx = dx - 58 + (i % 3) * 7, ly = base - 4 - (i / 3) * 7;
        Ellipse(cr, lx, ly, 3.6, 3.6);
        ShadedFill(cr, Hex(0xD9B38A), lx - 4, ly - 4, 8, 8, 1);
      }
      SnowCap(c, dx - 62, base - 15, dx - 42, base - 15, 3, false);
    }
    if (c.Over()) {
      // A snowy fence post and a lantern at the front right.
      for (double fx : {dx + 34.0, dx + 50.0}) {
        RoundRect(cr, fx - 2.5, base - 16, 5, 20, 2);
        ShadedFill(cr, kLog, fx - 2.5, base - 16, 5, 20, 1);
        Ellipse(cr, fx, base - 16, 4, 2.5);
        Fill(cr, pal::kSnow);
      }
      cairo_move_to(cr, dx + 32, base - 8);
      cairo_line_to(cr, dx + 52, base - 8);
      Stroke(cr, kLog, 3);
    }
    Lantern(c, dx + 16, base - 40, base + 6, false);
    return;
  }
  // Two storeys: stone ground floor, timber upper floor with a balcony.
  if (c.Main()) {
    // The log upper floor sits on the stone ground floor; the balcony is added after the roof so
    // it lies in front of the upper wall.
    StoneWall(c, dx - 50, base - 50, 104, 50);
    LogWall(c, dx - 46, base - 96, 96, 46);
    Chimney(c, c.s.px - 6, c.s.py, 14, base - 104 - c.s.py, true);
    SnowRoof(c, dx - 60, dx + 64, base - 92, base - 138, kSlate);
    // Balcony across the upper floor.
    RoundRect(cr, dx - 40, base - 56, 84, 6, 2);
    ShadedFill(cr, kLogDark, dx - 40, base - 56, 84, 6, 1.2);
    // Balusters every 8 px from dx - 36 to dx + 40, then the rail across their tops, stroked
    // together.
    for (double bx = dx - 36; bx <= dx + 40; bx += 8) {
      cairo_move_to(cr, bx, base - 56);
      cairo_line_to(cr, bx, base - 68);
    }
    cairo_move_to(cr, dx - 40, base - 68);
    cairo_line_to(cr, dx + 44, base - 68);
    Stroke(cr, kLogDark, 2.2);
    SnowCap(c, dx - 40, base - 69, dx + 44, base - 69, 3, true);
  }
  Window(c, dx - 30, base - 86, 12, 14, 0, Hex(0x5E3B1A), kShutterRed);
  Window(c, dx + 22, base - 86, 12, 14, 0, Hex(0x5E3B1A), kShutterRed);
  Window(c, dx + 2, base - 122, 10, 10, 2, Hex(0x5E3B1A));
  Window(c, dx - 34, base - 38, 13, 14, 1, Hex(0x4A4E58));
  Window(c, dx + 26, base - 38, 13, 14, 1, Hex(0x4A4E58));
  Door(c, dx - 10, base - 38, 20, 38, true, Hex(0x8A5530));
  Lantern(c, dx - 18, base - 40, base + 6, false);
  Lantern(c, dx + 18, base - 40, base + 6, false);
  if (c.Over()) {
    // Snowy hedge at both front corners.
    for (double hx : {dx - 52.0, dx + 52.0}) {
      Ellipse(cr, hx, base - 4, 12, 9);
      ShadedFill(cr, pal::kPine, hx - 12, base - 13, 24, 18, 1.4);
      Ellipse(cr, hx - 2, base - 10, 9, 4);
      Fill(cr, pal::kSnow);
    }
  }
}

void Tavern(Ctx& c) {
  cairo_t* cr = c.cr;
  const double base = c.h - 10, dx = c.s.door.x - c.s.x;
  GroundPatch(c, dx + 6, base, c.w * 0.48, 13);
  ContactShadow(c, dx + 4, base - 2, c.w * 0.42, 8);
  // The desert and snow taverns share only the ground patches; each branch paints its own
  // building, windows and lamps.
  if (!c.snow) {
    if (c.Main()) {
      ClayBlock(c, dx - 66, base - 84, 120, 84, 9);
      ClayDome(c, dx + 58, base, 26, 58, Darken(kClay, 0.04));
      RoundRect(cr, dx - 70, base - 94, 128, 14, 5);
      ShadedFill(cr, kClayLight, dx - 70, base - 94, 128, 14, 2);
      for (double bx = dx - 62; bx < dx + 52; bx += 14) {
        RoundRect(cr, bx, base - 78, 6, 5, 1.5);
        ShadedFill(cr, kPalmWood, bx, base - 78, 6, 5, 1);
      }
      Chimney(c, c.s.px - 6, c.s.py, 12, base - 40 - c.s.py, false);
      // The sign: a mug on a board hanging from a beam.
      cairo_move_to(cr, dx - 64, base - 74);
      cairo_line_to(cr, dx - 86 + 4, base - 74);
      Stroke(cr, kPalmWood, 3);
      // The sign hangs on a rope from the beam end; the glow pushed at the end of this branch sits
      // on the mug.
      DrawRope(cr, dx - 80, base - 74, dx - 80, base - 66, 1.5);
      RoundRect(cr, dx - 88, base - 66, 22, 18, 3);
      ShadedFill(cr, pal::kWoodLight, dx - 88, base - 66, 22, 18, 1.4);
      RoundRect(cr, dx - 83, base - 62, 9, 11, 1.5);
      ShadedFill(cr, pal::kGold, dx - 83, base - 62, 9, 11, 1);
      Ellipse(cr, dx - 78.5, base - 62, 5, 2);
      Fill(cr, Hex(0xFFFFFF));
      // The terrace awning over the front.
      Awning(c, dx - 62, base - 60, 110, 18, kStripeRed, 6);
      for (double px : {dx - 58.0, dx + 44.0}) Pole(c, px, base - 44, base);
    }
    // Windows, door and lanterns stand outside the layer tests so their panes and lamps are
    // recorded on every run.
    Window(c, dx - 46, base - 42, 14, 16, 1, Darken(kClay, 0.35), kShutterBlue);
    Window(c, dx + 26, base - 42, 14, 16, 1, Darken(kClay, 0.35), kShutterBlue);
    Window(c, dx + 52, base - 36, 10, 10, 2, Darken(kClay, 0.35));
    Door(c, dx - 11, base - 38, 22, 38, true);
    Lantern(c, dx - 54, base - 46, base + 6, false);
    Lantern(c, dx + 40, base - 46, base + 6, false);
    // The barrel belongs to the building layer, the table and stools to the front layer.
    if (c.Main()) Barrel(c, dx - 30, base + 2, 16);
    if (c.Over()) {
      // A table and stools at the front right.
      Ellipse(cr, dx + 34, base - 2, 14, 5);
      ShadedFill(cr, pal::kWoodLight, dx + 20, base - 7, 28, 10, 1.4);
      Pole(c, dx + 34, base - 1, base + 8, pal::kWoodDark);
      for (double sx : {dx + 16.0, dx + 52.0}) {
        Ellipse(cr, sx, base + 4, 5, 2.5);
        ShadedFill(cr, pal::kWood, sx - 5, base + 1, 10, 5, 1);
      }
    }
    // Pushed on every run; only the Banner layer paints it, as an additive glow over the mug on
    // the sign.
    c.glows.push_back({dx - 78, base - 57, 9, pal::kGold, 0.35});
    return;
  }
  if (c.Main()) {
    // The snow tavern: stone footing, log walls, chimney and then roof, a porch roof on two posts
    // and a sign board in the gable.
    StoneWall(c, dx - 72, base - 14, 140, 14);
    LogWall(c, dx - 68, base - 74, 132, 62);
    Chimney(c, c.s.px - 7, c.s.py, 15, base - 90 - c.s.py, true);
    SnowRoof(c, dx - 82, dx + 78, base - 70, base - 124, kLogDark);
    // Porch roof on posts.
    for (double px : {dx - 30.0, dx + 30.0}) Pole(c, px, base - 46, base, kLogDark);
    cairo_move_to(cr, dx - 38, base - 46);
    cairo_line_to(cr, dx + 38, base - 46);
    cairo_line_to(cr, dx + 32, base - 56);
    cairo_line_to(cr, dx - 32, base - 56);
    cairo_close_path(cr);
    ShadedFill(cr, kLogDark, dx - 38, base - 56, 76, 10, 1.4);
    SnowCap(c, dx - 38, base - 56, dx + 38, base - 56, 5, true);
    // Sign board with a steaming mug.
    RoundRect(cr, dx - 22, base - 112, 44, 18, 4);
    ShadedFill(cr, pal::kWoodLight, dx - 22, base - 112, 44, 18, 1.6);
    RoundRect(cr, dx - 6, base - 109, 11, 12, 2);
    ShadedFill(cr, Hex(0xE8E2D4), dx - 6, base - 109, 11, 12, 1);
    Ellipse(cr, dx + 7, base - 103, 3, 4);
    Stroke(cr, Hex(0xE8E2D4), 1.6);
  }
  Window(c, dx - 58, base - 50, 16, 16, 0, Hex(0x5E3B1A), kShutterRed);
  Window(c, dx + 44, base - 50, 16, 16, 0, Hex(0x5E3B1A), kShutterRed);
  Window(c, dx - 6, base - 94, 12, 10, 2, Hex(0x5E3B1A));
  Door(c, dx - 11, base - 40, 22, 40, false, Hex(0x8A5530));
  Lantern(c, dx - 34, base - 48, base + 6, false);
  Lantern(c, dx + 34, base - 48, base + 6, false);
  if (c.Main()) Barrel(c, dx - 50, base + 2, 16);
  if (c.Over()) {
    // A snowy bench at the front right.
    RoundRect(cr, dx + 40, base - 8, 30, 5, 2);
    ShadedFill(cr, kLog, dx + 40, base - 8, 30, 5, 1.2);
    for (double lx : {dx + 44.0, dx + 66.0}) Pole(c, lx, base - 4, base + 4, kLogDark);
    SnowCap(c, dx + 40, base - 9, dx + 70, base - 9, 3, false);
  }
  // The glow sits near the middle of the sign board in the gable.
  c.glows.push_back({dx, base - 106, 10, kWarm, 0.3});
}

// The village square: paving around a well (desert) or a lit pine (snow).
void Center(Ctx& c) {
  cairo_t* cr = c.cr;
  // The square is placed by the site's cx, cy rather than by a door and sized from the picture: a
  // 180 by 130 picture gives rx 84.6 and ry 52.
  const double cx = c.s.cx, cy = c.s.cy, rx = c.w * 0.47, ry = c.h * 0.4;
  if (c.Main()) {
    // Paving: an oval of flagstones with a kerb.
    Ellipse(cr, cx, cy + 4, rx + 3, ry + 3);
    // A half-transparent oval 3 px larger and 4 px lower, drawn first, shows as a rim under the
    // paving.
    Fill(cr, c.snow ? Hex(0x7E8A9A) : Hex(0xA8844E), 0.5);
    Ellipse(cr, cx, cy, rx, ry);
    ShadedFill(cr, c.snow ? Hex(0xC9D4E0) : Hex(0xE2C48E), cx - rx, cy - ry, 2 * rx, 2 * ry, 2);
    cairo_save(cr);
    Ellipse(cr, cx, cy, rx - 3, ry - 3);
    cairo_clip(cr);
    // Ring joints at fifths of the radius; between each ring and the next come n = 6 + 5 ring
    // radial joints (11, 16, 21, 26), turned half a step further on each ring so they stagger.
    for (int ring = 1; ring < 5; ++ring) {
      Ellipse(cr, cx, cy, rx * ring / 5.0, ry * ring / 5.0);
      Stroke(cr, c.snow ? Hex(0x97A6B8) : Hex(0xB8955C), 1.2, 0.8);
      int n = 6 + ring * 5;
      for (int k = 0; k < n; ++k) {
        double a = (k + ring * 0.5) * 2 * M_PI / n;
        cairo_move_to(cr, cx + std::cos(a) * rx * ring / 5.0, cy + std::sin(a) * ry * ring / 5.0);
        cairo_line_to(cr, cx + std::cos(a) * rx * (ring + 1) / 5.0, cy + std::sin(a) * ry * (ring + 1) / 5.0);
      }
      Stroke(cr, c.snow ? Hex(0x97A6B8) : Hex(0xB8955C), 1, 0.7);
    }
    if (c.snow) {
      // Drifts of snow on the paving's edges.
      for (int k = 0; k < 9; ++k) {
        // Drifts at random angles on 0.9 of the radii, still inside the paving clip.
        double a = c.rng.Uniform(0, 2 * M_PI);
        Ellipse(cr, cx + std::cos(a) * rx * 0.9, cy + std::sin(a) * ry * 0.9, c.rng.Uniform(8, 16), c.rng.Uniform(3, 6));
        Fill(cr, pal::kSnow, 0.9);
      }
    }
    cairo_restore(cr);
    // Benches at the back.
    for (double bx : {cx - rx * 0.62, cx + rx * 0.5}) {
      RoundRect(cr, bx - 14, cy - ry * 0.78, 28, 6, 2);
      ShadedFill(cr, pal::kWoodLight, bx - 14, cy - ry * 0.78, 28, 6, 1.2);
      if (c.snow) SnowCap(c, bx - 14, cy - ry * 0.78, bx + 14, cy - ry * 0.78, 3, false);
    }
  }
  // The desert square: the well with its frame, bunting, the water's glow, two lanterns and potted
  // palms in front.
  if (!c.snow) {
    if (c.Main()) {
      // The well: a round clay kerb with water, a wooden frame and a bucket.
      Ellipse(cr, cx, cy + 6, 30, 12);
      Fill(cr, Hex(0x6E4A2A), 0.5);
      RoundRect(cr, cx - 28, cy - 14, 56, 20, 8);
      ShadedFill(cr, kClay, cx - 28, cy - 14, 56, 20, 2);
      Ellipse(cr, cx, cy - 14, 28, 9);
      ShadedFill(cr, kClayLight, cx - 28, cy - 23, 56, 18, 2);
      Ellipse(cr, cx, cy - 14, 21, 6);
      ShadedFill(cr, pal::kSea, cx - 21, cy - 20, 42, 12, 1.2);
      for (double px : {cx - 24.0, cx + 24.0}) Pole(c, px, cy - 54, cy - 12, kPalmWood);
      cairo_move_to(cr, cx - 28, cy - 54);
      cairo_line_to(cr, cx, cy - 64);
      cairo_line_to(cr, cx + 28, cy - 54);
      Stroke(cr, kPalmWood, 4);
      DrawRope(cr, cx, cy - 58, cx, cy - 36, 1.5);
      RoundRect(cr, cx - 6, cy - 36, 12, 10, 2);
      ShadedFill(cr, kPalmWood, cx - 6, cy - 36, 12, 10, 1.2);
      // Bunting from the well frame to both back corners.
      for (int side : {-1, 1}) {
        // Each string runs from the frame's peak at cy - 62 to a point 0.92 rx out and half ry
        // above cy, carrying six pennants whose colours step through the seven block colours, the
        // right side starting 3 further on.
        double x0 = cx, y0 = cy - 62, x1 = cx + side * rx * 0.92, y1 = cy - ry * 0.5;
        cairo_move_to(cr, x0, y0);
        cairo_curve_to(cr, (x0 + x1) / 2, y0 + 16, (x0 + x1) / 2, y0 + 20, x1, y1);
        Stroke(cr, pal::kWoodDark, 1);
        for (int k = 1; k < 7; ++k) {
          // Each pennant's height adds sin(t π) * 14 so the pennants follow the string's sag.
          double t = k / 7.0, fx = x0 + (x1 - x0) * t, fy = y0 + (y1 - y0) * t + std::sin(t * M_PI) * 14;
          cairo_move_to(cr, fx - 4, fy);
          cairo_line_to(cr, fx + 4, fy);
          cairo_line_to(cr, fx, fy + 8);
          cairo_close_path(cr);
          ShadedFill(cr, pal::kBlock[(k + (side > 0 ? 3 : 0)) % 7], fx - 4, fy, 8, 8, 0.8);
        }
        Pole(c, x1, y1, y1 + 34, pal::kWoodDark);
      }
      // Palms in big pots at the front corners are in the over layer.
    }
    // The water's glow, pushed on every run.
    c.glows.push_back({cx, cy - 18, 16, Hex(0x9FF6F0), 0.35});
    Lantern(c, cx - rx * 0.78, cy + ry * 0.1, cy + ry * 0.5, true);
    Lantern(c, cx + rx * 0.78, cy + ry * 0.1, cy + ry * 0.5, true);
    if (c.Over()) {
      for (double px : {cx - rx * 0.82, cx + rx * 0.82}) {
        // The palms and their pots are in the front layer, so villagers pass behind them.
        DrawPalm(cr, px, cy + ry * 0.8, 46, px < cx ? -0.2 : 0.2);
        Pot(c, px, cy + ry * 0.95, 16, kPot);
      }
    }
    return;
  }
  if (c.Main()) {
    // A big pine strung with lights on a stone ring.
    StoneWall(c, cx - 26, cy - 12, 52, 16);
    DrawPine(cr, cx, cy - 6, 92, pal::kPine);
    for (int k = 0; k < 3; ++k) {
      // Three strings 20 px apart going up, each 6 px narrower in half-width than the one below.
      double y0 = cy - 20 - k * 20, hw = 24 - k * 6;
      cairo_move_to(cr, cx - hw, y0);
      cairo_curve_to(cr, cx - hw * 0.3, y0 + 6, cx + hw * 0.3, y0 + 6, cx + hw, y0 - 4);
      Stroke(cr, Hex(0x6A4A2A), 0.8);
    }
    DrawStarShape(cr, cx, cy - 96, 7, pal::kHighlight);
  }
  // The bulbs are computed outside the Main test with the same y0 and hw as the strings, so their
  // glows are recorded on every run and line up with the dots. Each string gets four bulbs at t =
  // 0.125, 0.375, 0.625 and 0.875, the colours stepping 2 per string through the seven block
  // colours.
  for (int k = 0; k < 3; ++k) {
    double y0 = cy - 20 - k * 20, hw = 24 - k * 6;
    for (int i = 0; i < 4; ++i) {
      double t = (i + 0.5) / 4, lx = cx - hw + 2 * hw * t, ly = y0 + std::sin(t * M_PI) * 4 - t * 4;
      RGB col = pal::kBlock[(i + k * 2) % 7];
      if (c.Main()) {
        Ellipse(cr, lx, ly, 2.2, 2.2);
        Fill(cr, Lighten(col, 0.3));
      }
      c.glows.push_back({lx, ly, 6, Lighten(col, 0.4), 0.55});
    }
  }
  // The star's glow at the star's own point, cy - 96.
  c.glows.push_back({cx, cy - 96, 12, pal::kHighlight, 0.6});
  Lantern(c, cx - rx * 0.8, cy + ry * 0.05, cy + ry * 0.5, true);
  Lantern(c, cx + rx * 0.8, cy + ry * 0.05, cy + ry * 0.5, true);
  if (c.Over()) {
    for (double px : {cx - rx * 0.7, cx + rx * 0.7}) {
      Ellipse(cr, px, cy + ry * 0.85, 14, 7);
      ShadedFill(cr, pal::kSnow, px - 14, cy + ry * 0.85 - 7, 28, 14, 1.2);
      DrawPine(cr, px, cy + ry * 0.85, 30, pal::kPine);
    }
  }
}

void Market(Ctx& c) {
  cairo_t* cr = c.cr;
  const double base = c.h - 10, dx = c.s.door.x - c.s.x;
  GroundPatch(c, dx + 6, base, c.w * 0.48, 13);
  ContactShadow(c, dx + 4, base - 2, c.w * 0.44, 8);
  // Market has no snow test: both islands get the same log hall, snow roof and snow caps.
  RGB stripes[3] = {kStripeRed, Hex(0x3E86B8), Hex(0x3DA84A)};
  if (c.Main()) {
    // A log hall at the back with three stalls in front.
    LogWall(c, dx - 60, base - 86, 128, 50);
    SnowRoof(c, dx - 72, dx + 80, base - 84, base - 122, kLogDark);
    for (int i = 0; i < 3; ++i) {
      // Three stalls 48 px apart from dx - 66, each 42 px wide on two posts; the stall index picks
      // its wares and its awning stripe.
      double sx = dx - 66 + i * 48;
      for (double px : {sx + 2, sx + 40}) Pole(c, px, base - 54, base, kLogDark);
      RoundRect(cr, sx, base - 22, 42, 20, 3);
      ShadedFill(cr, pal::kWoodLight, sx, base - 22, 42, 20, 1.4);
      // Wares: fish, jam jars, furs.
      for (int k = 0; k < 3; ++k) {
        double wx = sx + 9 + k * 12, wy = base - 25;
        if (i == 0) {
          Ellipse(cr, wx, wy, 6, 3);
          ShadedFill(cr, Hex(0x8FB3C8), wx - 6, wy - 3, 12, 6, 1);
        } else if (i == 1) {
          RoundRect(cr, wx - 4, wy - 8, 8, 9, 2);
          ShadedFill(cr, pal::kBlock[k == 1 ? 4 : 0], wx - 4, wy - 8, 8, 9, 1);
        } else {
          Ellipse(cr, wx, wy - 2, 6, 4);
          ShadedFill(cr, Hex(0xB08A60), wx - 6, wy - 6, 12, 8, 1);
        }
      }
      // Each awning gets a thin snow cap along its top edge.
      Awning(c, sx, base - 62, 42, 12, stripes[i], 3);
      SnowCap(c, sx + 2, base - 63, sx + 40, base - 63, 3, false);
    }
    Flag(c, dx - 70, base - 120, 26, kStripeRed);
    Flag(c, dx + 76, base - 118, 26, Hex(0x3E86B8));
  }
  // Windows, door and lanterns stand outside the layer tests so their panes and lamps are recorded
  // on every run.
  Window(c, dx - 20, base - 76, 14, 12, 0, Hex(0x5E3B1A));
  Window(c, dx + 30, base - 76, 14, 12, 0, Hex(0x5E3B1A));
  Door(c, dx - 10, base - 56, 20, 30, false, Hex(0x8A5530));
  Lantern(c, dx - 20, base - 60, base + 6, false);
  Lantern(c, dx + 30, base - 60, base + 6, false);
  if (c.Over()) {
    Crate(c, dx - 74, base + 4, 16);
    Crate(c, dx + 80, base + 4, 16);
    Barrel(c, dx + 64, base + 6, 15);
  }
}

void School(Ctx& c) {
  cairo_t* cr = c.cr;
  const double base = c.h - 10, dx = c.s.door.x - c.s.x;
  GroundPatch(c, dx + 6, base, c.w * 0.48, 13);
  ContactShadow(c, dx + 4, base - 2, c.w * 0.42, 8);
  // Like Market, School has no snow test.
  if (c.Main()) {
    StoneWall(c, dx - 62, base - 14, 128, 14);
    LogWall(c, dx - 58, base - 66, 120, 54);
    Chimney(c, c.s.px - 6, c.s.py, 13, base - 74 - c.s.py, true);
    SnowRoof(c, dx - 70, dx + 74, base - 62, base - 104, kSlate);
    // The bell tower over the door.
    LogWall(c, dx - 12, base - 122, 24, 22);
    cairo_move_to(cr, dx - 16, base - 120);
    cairo_line_to(cr, dx, base - 140);
    cairo_line_to(cr, dx + 16, base - 120);
    cairo_close_path(cr);
    ShadedFill(cr, kSlate, dx - 16, base - 140, 32, 20, 1.4);
    // The caps follow both slopes of the bell roof and meet at its peak.
    SnowCap(c, dx - 17, base - 120, dx, base - 141, 4, false);
    SnowCap(c, dx, base - 141, dx + 17, base - 120, 4, false);
    cairo_move_to(cr, dx - 5, base - 102);
    cairo_curve_to(cr, dx - 5, base - 116, dx + 5, base - 116, dx + 5, base - 102);
    cairo_close_path(cr);
    ShadedFill(cr, pal::kGold, dx - 5, base - 116, 10, 14, 1);
    // A slate board by the door with a sum on it.
    RoundRect(cr, dx + 20, base - 34, 24, 18, 2);
    ShadedFill(cr, Hex(0x3A4A44), dx + 20, base - 34, 24, 18, 1.6);
    // The chalk marks are a plus sign and a bar beside it.
    cairo_move_to(cr, dx + 24, base - 28);
    cairo_line_to(cr, dx + 30, base - 28);
    cairo_move_to(cr, dx + 27, base - 31);
    cairo_line_to(cr, dx + 27, base - 25);
    cairo_move_to(cr, dx + 33, base - 26);
    cairo_line_to(cr, dx + 39, base - 26);
    Stroke(cr, Hex(0xF4F4EC), 1.2);
  }
  Window(c, dx - 46, base - 52, 14, 16, 0, Hex(0x5E3B1A), Hex(0x3E86B8));
  Window(c, dx - 22, base - 52, 10, 16, 0, Hex(0x5E3B1A));
  Window(c, dx + 46, base - 52, 14, 16, 0, Hex(0x5E3B1A), Hex(0x3E86B8));
  Window(c, dx - 4, base - 90, 9, 9, 2, Hex(0x5E3B1A));
  Door(c, dx - 10, base - 38, 20, 38, true, Hex(0x8A5530));
  Lantern(c, dx - 16, base - 42, base + 6, false);
  if (c.Over()) {
    // A tiny snowman pupil by the front corner.
    Ellipse(cr, dx - 64, base - 2, 9, 8);
    ShadedFill(cr, pal::kSnow, dx - 73, base - 10, 18, 16, 1.2);
    Ellipse(cr, dx - 64, base - 15, 6, 6);
    ShadedFill(cr, pal::kSnow, dx - 70, base - 21, 12, 12, 1.2);
    cairo_move_to(cr, dx - 63, base - 15);
    cairo_line_to(cr, dx - 57, base - 14);
    Stroke(cr, pal::kOrange, 2);
  }
}

void Telescope(Ctx& c) {
  cairo_t* cr = c.cr;
  const double base = c.h - 10, dx = c.s.door.x - c.s.x;
  GroundPatch(c, dx + 6, base, c.w * 0.46, 13);
  ContactShadow(c, dx + 4, base - 2, c.w * 0.38, 8);
  if (c.Main()) {
    // A round stone tower with a dome; the brass tube leans out of its slot.
    StoneWall(c, dx - 40, base - 96, 84, 96);
    cairo_save(cr);
    // The tube is drawn in a frame turned -0.55 rad about (dx + 8, base - 112), so it leans up to
    // the right; its lens sits at local x 64.
    cairo_translate(cr, dx + 8, base - 112);
    cairo_rotate(cr, -0.55);
    RoundRect(cr, -6, -9, 70, 18, 7);
    ShadedFill(cr, pal::kGold, -6, -9, 70, 18, 1.8);
    for (double rx : {16.0, 36.0}) {
      cairo_rectangle(cr, rx, -10, 4, 20);
      ShadedFill(cr, Darken(pal::kGold, 0.25), rx, -10, 4, 20, 0.8);
    }
    Ellipse(cr, 64, 0, 4, 10);
    ShadedFill(cr, Hex(0x6FB6E0), 60, -10, 8, 20, 1.4);
    cairo_restore(cr);
    cairo_move_to(cr, dx - 46, base - 94);
    cairo_curve_to(cr, dx - 46, base - 150, dx + 50, base - 150, dx + 50, base - 94);
    cairo_close_path(cr);
    ShadedFill(cr, Hex(0x6E86A8), dx - 46, base - 142, 96, 48, 2);
    // The slot.
    RoundRect(cr, dx - 2, base - 140, 12, 40, 4);
    Fill(cr, Hex(0x2A3040));
    SnowCap(c, dx - 44, base - 112, dx - 6, base - 138, 5, false);
    SnowCap(c, dx - 46, base - 95, dx + 50, base - 95, 4, true);
    // Stars painted on the dome.
    for (auto [sx, sy] : {std::pair{-30.0, -112.0}, {28.0, -118.0}, {36.0, -104.0}})
      DrawStarShape(cr, dx + sx, base + sy, 3.5, pal::kHighlight);
  }
  Window(c, dx - 28, base - 76, 12, 16, 1, Hex(0x4A4E58));
  Window(c, dx + 20, base - 76, 12, 16, 1, Hex(0x4A4E58));
  Door(c, dx - 10, base - 38, 20, 38, true, Hex(0x8A5530));
  // The glow is placed on the lens by the same turn, computed outside the Main test: cos(-0.55) ≈
  // 0.853 and sin(-0.55) ≈ -0.523 put it about 54.6 px right of and 33.5 px above the pivot.
  c.glows.push_back({dx + 8 + 64 * std::cos(-0.55), base - 112 + 64 * std::sin(-0.55), 10, Hex(0xBFE8FF), 0.55});
  Lantern(c, dx + 22, base - 44, base + 6, false);
}

void Tower(Ctx& c) {
  cairo_t* cr = c.cr;
  const double base = c.h - 10, dx = c.s.door.x - c.s.x;
  GroundPatch(c, dx + 4, base, c.w * 0.46, 12);
  ContactShadow(c, dx + 2, base - 2, c.w * 0.32, 8);
  if (c.Main()) {
    // A slim stone tower, a little crooked, with a pointed slate hat.
    cairo_move_to(cr, dx - 30, base);
    // The trapezoid is built three times: for the fill, for the clip that keeps the stones inside,
    // and for the outline, which is left open so the base edge is not stroked.
    cairo_line_to(cr, dx - 24, base - 118);
    cairo_line_to(cr, dx + 26, base - 122);
    cairo_line_to(cr, dx + 32, base);
    cairo_close_path(cr);
    ShadedFill(cr, kStone, dx - 30, base - 122, 62, 122, 0);
    cairo_save(cr);
    cairo_move_to(cr, dx - 30, base);
    cairo_line_to(cr, dx - 24, base - 118);
    cairo_line_to(cr, dx + 26, base - 122);
    cairo_line_to(cr, dx + 32, base);
    cairo_close_path(cr);
    cairo_clip(cr);
    // The stone wall is 2 px larger on each side, so the clip cuts its edges to the tower's
    // slanted sides.
    StoneWall(c, dx - 32, base - 124, 66, 124);
    cairo_restore(cr);
    cairo_move_to(cr, dx - 30, base);
    cairo_line_to(cr, dx - 24, base - 118);
    cairo_line_to(cr, dx + 26, base - 122);
    cairo_line_to(cr, dx + 32, base);
    Stroke(cr, Darken(kStone, 0.5), 2);
    // The hat.
    cairo_move_to(cr, dx - 38, base - 112);
    cairo_curve_to(cr, dx - 10, base - 130, dx - 4, base - 150, dx + 14, base - 166);
    cairo_curve_to(cr, dx + 10, base - 148, dx + 22, base - 128, dx + 40, base - 118);
    cairo_curve_to(cr, dx + 14, base - 108, dx - 12, base - 106, dx - 38, base - 112);
    cairo_close_path(cr);
    ShadedFill(cr, Hex(0x5A4A8F), dx - 38, base - 166, 78, 58, 2);
    SnowCap(c, dx - 36, base - 112, dx + 38, base - 118, 5, true);
    DrawStarShape(cr, dx + 14, base - 168, 5, pal::kHighlight);
    // Runes carved round the door.
    for (int k = 0; k < 5; ++k) {
      // Five runes on the upper half of an ellipse 20 across and 24 tall around (dx, base - 24),
      // at angles π to 2π in quarter steps: from the left of the door, over its top, to its right.
      double a = M_PI + k * M_PI / 4, rx = dx + std::cos(a) * 20, ry = base - 24 + std::sin(a) * 24;
      Ellipse(cr, rx, ry, 2.5, 2.5);
      Fill(cr, Hex(0x7A66C8));
    }
  }
  // The same positions, recomputed outside the Main test, give the runes their Banner glows; the
  // star at the hat's tip gets one too.
  for (int k = 0; k < 5; ++k) {
    double a = M_PI + k * M_PI / 4;
    c.glows.push_back({dx + std::cos(a) * 20, base - 24 + std::sin(a) * 24, 6, Hex(0xB49CFF), 0.7});
  }
  c.glows.push_back({dx + 14, base - 168, 10, pal::kHighlight, 0.5});
  Window(c, dx - 6, base - 100, 12, 16, 1, Hex(0x4A4E58));
  Window(c, dx + 8, base - 66, 10, 10, 2, Hex(0x4A4E58));
  Door(c, dx - 10, base - 36, 20, 36, true, Hex(0x6A4A8A));
  Lantern(c, dx - 20, base - 40, base + 6, false);
}

// Roads: a trodden track with soft edges; pavings lay flagstones along the
// same track.
void RoadPainter(Ctx& c, bool paved) {
  // Roads are painted only in the building layer. The road points are in village coordinates and
  // are moved into the picture's own space; at least one point is needed, since the track starts
  // at t[0].
  if (!c.Main()) return;
  cairo_t* cr = c.cr;
  std::vector<Pt> t;
  for (auto p : c.s.road) t.push_back({p.x - c.s.x, p.y - c.s.y});
  auto track = [&] {
    cairo_move_to(cr, t[0].x, t[0].y);
    for (size_t i = 1; i < t.size(); ++i) {
      Pt a = t[i - 1], b = t[i];
      // Each segment is a curve whose control points sit at 50 % / 20 % and 60 % / 80 % of the way
      // along x and y, giving a slight S bend between points.
      cairo_curve_to(cr, a.x + (b.x - a.x) * 0.5, a.y + (b.y - a.y) * 0.2, a.x + (b.x - a.x) * 0.6,
                     a.y + (b.y - a.y) * 0.8, b.x, b.y);
    }
  };
  // Points along the track with their direction.
  struct Step {
    // A sample on the straight segment between two road points, with the segment's unit direction
    // (ux, uy).
    double x, y, ux, uy;
  };
  std::vector<Step> steps;
  // Samples every 3 px along each straight segment, from its start up to but not including its
  // end.
  for (size_t i = 1; i < t.size(); ++i) {
    Pt a = t[i - 1], b = t[i];
    double len = std::hypot(b.x - a.x, b.y - a.y), ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
    for (double d = (i == 1 ? 0 : 0); d < len; d += 3) steps.push_back({a.x + ux * d, a.y + uy * d, ux, uy});
  }
  // The bed: feathered edges (soft sand or packed snow), a little wider on paving.
  RGB bed = c.snow ? Hex(0xC6D6E8) : (paved ? Hex(0xCDAA72) : Hex(0xD7B37A));
  const double width = paved ? 26 : 22;
  // Five strokes from widest and faintest to narrowest and strongest (for an unpaved road 32, 29,
  // 26, 23 and 20 px at alpha 0.12 to 0.52) stack into a bed with soft edges.
  for (int k = 0; k < 5; ++k) {
    track();
    Stroke(cr, bed, width + 10 - k * 3, 0.12 + k * 0.1);
  }
  if (!paved) {
    // Ruts, footprints and pebbles along the edges.
    for (int side : {-1, 1}) {
      cairo_new_path(cr);
      bool first = true;
      for (const auto& st : steps) {
        // Offsetting along (-uy, ux), the perpendicular of the direction, by 5 px to each side
        // traces the two ruts.
        double x = st.x - st.uy * side * 5, y = st.y + st.ux * side * 5;
        if (first) cairo_move_to(cr, x, y), first = false;
        else cairo_line_to(cr, x, y);
      }
      Stroke(cr, c.snow ? Hex(0xA9BFD6) : Hex(0xB88F58), 1.6, 0.55);
    }
    // Footprints on every fifth sample, alternating sides, 2.5 px off the middle.
    for (size_t i = 0; i < steps.size(); i += 5) {
      const auto& st = steps[i];
      double side = (i / 5) % 2 ? 1 : -1;
      double x = st.x - st.uy * side * 2.5, y = st.y + st.ux * side * 2.5;
      Ellipse(cr, x, y, c.snow ? 2.2 : 1.8, c.snow ? 1.4 : 1.2);
      Fill(cr, c.snow ? Hex(0x9FB5CC) : Hex(0xA07A4A), 0.7);
    }
    // Pebbles on every fourth sample from the third, on a random side and 11 to 14 px out, past
    // the ruts.
    for (size_t i = 2; i < steps.size(); i += 4) {
      const auto& st = steps[i];
      double side = c.rng.Uniform(0, 1) < 0.5 ? -1 : 1, off = c.rng.Uniform(11, 14);
      double x = st.x - st.uy * side * off, y = st.y + st.ux * side * off;
      Ellipse(cr, x, y, c.rng.Uniform(2, 3.4), c.rng.Uniform(1.4, 2.2));
      ShadedFill(cr, c.snow ? Hex(0xB8C4D0) : Hex(0xC4AE8E), x - 3, y - 2, 6, 4, 0.7);
    }
    return;
  }
  // Flagstones in staggered rows across the track, each a rounded, slightly
  // irregular slab lit from the upper left, with sand showing in the joints.
  double along = 0;
  int row = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    // A new row is laid once 8.5 px have been walked: with 3 px samples that is every third
    // sample, at 9 px; the first sample always starts a row.
    along += 3;
    if (along < 8.5 && i != 0) continue;
    along = 0;
    const auto& st = steps[i];
    double ang = std::atan2(st.uy, st.ux);
    for (int col = -1; col <= 1; ++col) {
      // Rows alternate by 4.1 px across the track: even rows put slabs at -10.2, -2 and 6.2, odd
      // rows at -6.1, 2.1 and 10.3, all within the 11 px limit, so each row gets three slabs.
      double off = col * 8.2 + (row % 2) * 4.1 - 2;
      if (std::fabs(off) > 11) continue;
      double x = st.x - st.uy * off, y = st.y + st.ux * off;
      double sw = c.rng.Uniform(7, 8.6), sh = c.rng.Uniform(6.4, 7.6);
      cairo_save(cr);
      cairo_translate(cr, x, y);
      // Each slab is turned to the track's direction plus a small random tilt.
      cairo_rotate(cr, ang + c.rng.Uniform(-0.12, 0.12));
      RoundRect(cr, -sw / 2, -sh / 2, sw, sh, 2.2);
      RGB stone = Mix(Hex(0xE2D2B2), Hex(0xBFAE92), c.rng.Uniform(0, 1));
      ShadedFill(cr, stone, -sw / 2, -sh / 2, sw, sh, 0.9);
      cairo_restore(cr);
    }
    ++row;
  }
}

void BridgePainter(Ctx& c) {
  cairo_t* cr = c.cr;
  // The deck sags between the dock's edge (left) and the plateau (right).
  const double lx = 14, ly = 62, rx = c.w - 18, ry = 72, sag = 18;
  // The deck runs from (14, 62) at the left to (w - 18, 72) at the right with a sine sag of 18 px
  // at its middle: deck_y(0.5) = 62 + 5 + 18 = 85.
  auto deck_y = [&](double t) { return ly + (ry - ly) * t + sag * std::sin(t * M_PI); };
  // Posts stand at both deck ends, shifted by yoff: the back pair 10 px up, the front pair 4 px
  // down.
  auto posts = [&](double yoff, bool front) {
    for (double x : {lx, rx}) {
      double y = (x == lx ? ly : ry) + yoff;
      RoundRect(cr, x - 4, y - 30, 8, 34, 2.5);
      ShadedFill(cr, kPalmWood, x - 4, y - 30, 8, 34, 1.4);
      Ellipse(cr, x, y - 30, 4, 2);
      Fill(cr, Lighten(kPalmWood, 0.3));
    }
    (void)front;
  };
  // A rope from post top to post top, top px above the deck ends; its control points follow the
  // deck curve 1.8 px lower.
  auto rope = [&](double yoff, double top) {
    cairo_move_to(cr, lx, ly + yoff - top);
    cairo_curve_to(cr, lx + (rx - lx) * 0.33, deck_y(0.33) + yoff - top + sag * 0.1, lx + (rx - lx) * 0.66,
                   deck_y(0.66) + yoff - top + sag * 0.1, rx, ry + yoff - top);
  };
  if (c.Main()) {
    // Back rope and posts, then the planks.
    posts(-10, false);
    rope(-10, 26);
    Stroke(cr, Hex(0xB89A66), 2.4);
    // Hangers every 0.14 of the span from 0.08, joining the back rope to the deck.
    for (double t = 0.08; t < 0.95; t += 0.14) {
      double x = lx + (rx - lx) * t;
      cairo_move_to(cr, x, deck_y(t) - 10 - 26 + sag * 0.1);
      cairo_line_to(cr, x, deck_y(t) - 8);
    }
    Stroke(cr, Hex(0xB89A66), 1.2);
    // 22 planks, each 0.82 of its slot long, so gaps show between them.
    int n = 22;
    for (int i = 0; i < n; ++i) {
      double t0 = double(i) / n, t1 = double(i + 0.82) / n;
      double x0 = lx + (rx - lx) * t0, x1 = lx + (rx - lx) * t1;
      cairo_move_to(cr, x0, deck_y(t0) - 10);
      cairo_line_to(cr, x1, deck_y(t1) - 10);
      cairo_line_to(cr, x1 + 2, deck_y(t1) + 4);
      cairo_line_to(cr, x0 + 2, deck_y(t0) + 4);
      cairo_close_path(cr);
      ShadedFill(cr, Mix(pal::kWoodLight, pal::kWood, c.rng.Uniform(0, 0.6)), x0, deck_y(t0) - 10, x1 - x0, 14, 1);
    }
    // Rope under the planks.
    cairo_move_to(cr, lx, ly + 4);
    for (double t = 0; t <= 1.001; t += 0.05) cairo_line_to(cr, lx + (rx - lx) * t + 2, deck_y(t) + 4);
    Stroke(cr, Hex(0x8A6E44), 2);
  }
  // The front rope and posts are painted only in the front layer, so villagers on the deck pass
  // behind them.
  if (c.Over()) {
    // Front rope and posts pass in front of the walkers.
    posts(4, true);
    rope(4, 24);
    Stroke(cr, Hex(0xC8AA76), 2.6);
    for (double t = 0.08; t < 0.95; t += 0.14) {
      double x = lx + (rx - lx) * t;
      cairo_move_to(cr, x, deck_y(t) + 4 - 24 + sag * 0.1);
      cairo_line_to(cr, x, deck_y(t) + 2);
    }
    Stroke(cr, Hex(0xC8AA76), 1.2);
  }
}

// ------------------------------------------------------------ layers

void Draw(Ctx& c) {
  // The three home kinds share one painter per island, the level coming from the kind; every other
  // kind goes to a single painter, which reads c.snow where it needs to.
  switch (c.s.kind) {
    case Kind::Hut: c.snow ? SnowHome(c, 1) : DesertHome(c, 1); break;
    case Kind::Hut2: c.snow ? SnowHome(c, 2) : DesertHome(c, 2); break;
    case Kind::Hut3: c.snow ? SnowHome(c, 3) : DesertHome(c, 3); break;
    case Kind::Tavern: Tavern(c); break;
    case Kind::Center: Center(c); break;
    case Kind::Market: Market(c); break;
    case Kind::School: School(c); break;
    case Kind::Telescope: Telescope(c); break;
    case Kind::Tower: Tower(c); break;
    case Kind::Road: RoadPainter(c, false); break;
    case Kind::Road2: RoadPainter(c, true); break;
    case Kind::Bridge: BridgePainter(c); break;
  }
}

void RadialSpot(cairo_t* cr, const Spot& s, double squash) {
  cairo_save(cr);
  cairo_translate(cr, s.x, s.y);
  // Scaling y by squash turns the circle into an ellipse: a pool of radius 34 with squash 0.4 lies
  // 68 px wide and about 27 px tall.
  cairo_scale(cr, 1, squash);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, s.r);
  // Full alpha at the centre, 45 % of it at 0.4 of the radius, nothing at the rim.
  cairo_pattern_add_color_stop_rgba(p, 0, s.col.r, s.col.g, s.col.b, s.a);
  cairo_pattern_add_color_stop_rgba(p, 0.4, s.col.r, s.col.g, s.col.b, s.a * 0.45);
  cairo_pattern_add_color_stop_rgba(p, 1, s.col.r, s.col.g, s.col.b, 0);
  cairo_arc(cr, 0, 0, s.r, 0, 2 * M_PI);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

// Paints one layer of one site onto a new transparent surface of the site's size, which the caller
// must destroy. The painter runs in full for every layer; Main and Over pick what it paints, while
// the light layers are drawn here afterwards from the windows, lamps and glows the run recorded.
cairo_surface_t* Render(const Site& s, bool snow, Layer l) {
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.w, s.h);
  cairo_t* cr = cairo_create(surf);
  // A fresh Ctx per call, seeded from the site, so every layer starts the rng at the same place.
  Ctx c{cr, l, snow, double(s.w), double(s.h), s, Rng(s.seed), {}, {}, {}};
  Draw(c);
  if (l == Layer::Light) {
    // Each pane gets a halo 1.6 times its larger side in radius, 22.4 px for a 14 px window, under
    // the pane filled with a warm top-to-bottom gradient in the window's own shape.
    for (const auto& wi : c.wins) {
      // The lit pane and a soft halo round it.
      RadialSpot(cr, {wi.x + wi.w / 2, wi.y + wi.h / 2, std::max(wi.w, wi.h) * 1.6, kWarmDeep, 0.45}, 1);
      WindowShape(cr, wi);
      cairo_pattern_t* p = cairo_pattern_create_linear(wi.x, wi.y, wi.x, wi.y + wi.h);
      cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.93, 0.7);
      cairo_pattern_add_color_stop_rgb(p, 1, 1, 0.7, 0.3);
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
    }
  } else if (l == Layer::Light2) {
    // Ground pools (radius over 20; Lantern gives them 34) are flattened to 0.4 height, while lamp
    // glows (12) stay round.
    for (const auto& sp : c.lamps) RadialSpot(cr, sp, sp.r > 20 ? 0.4 : 1);
  } else if (l == Layer::Banner) {
    for (const auto& sp : c.glows) RadialSpot(cr, sp, 1);
  }
  cairo_destroy(cr);
  return surf;
}

bool AnyAlpha(cairo_surface_t* s) {
  // Flushes pending drawing before reading the pixel memory directly.
  cairo_surface_flush(s);
  const uint8_t* d = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s), w = cairo_image_surface_get_width(s),
      h = cairo_image_surface_get_height(s);
  // Takes byte 3 of each 4-byte pixel as its alpha; values up to 8 count as empty, so faint traces
  // do not make a layer count as present. The scan stops at the first hit.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (d[size_t(y) * stride + x * 4 + 3] > 8) return true;
  return false;
}

// The shadow the building casts on the ground behind it to the right (the
// light comes from the upper left), without the building itself.
void PaintShadow(cairo_t* cr, const Site& s, bool snow) {
  // The shadow is taken from the Main layer's outline, rendered again on every call.
  cairo_surface_t* body = Render(s, snow, Layer::Main);
  const double base = s.h - 10, k = 0.42, q = 0.26;
  cairo_surface_t* sh = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.w, s.h);
  cairo_t* c = cairo_create(sh);
  cairo_matrix_t m;
  // The matrix maps (x, y) to (x + k (base - y), base - q (base - y)): the ground line stays put,
  // and a point 100 px above it moves 42 px right and ends 26 px above the ground.
  cairo_matrix_init(&m, 1, 0, -k, q, k * base, base * (1 - q));
  cairo_transform(c, &m);
  cairo_set_source_rgba(c, 0.12, 0.08, 0.16, 1);
  // Masking a solid colour with the body fills the sheared silhouette with the shadow colour,
  // opaque wherever the body is.
  cairo_mask_surface(c, body, 0, 0);
  cairo_destroy(c);
  Blur(sh, 3);
  // Cut the building out and fade towards the picture's right edge.
  c = cairo_create(sh);
  // DEST_OUT removes the shadow wherever the body has alpha, so the shadow never darkens the
  // building itself.
  cairo_set_operator(c, CAIRO_OPERATOR_DEST_OUT);
  cairo_set_source_surface(c, body, 0, 0);
  cairo_paint(c);
  // The same operator with a gradient from clear at 75 % of the width to opaque at the right edge
  // erases the shadow gradually over the last quarter, so it never ends in a hard cut at the
  // picture's border.
  cairo_pattern_t* fade = cairo_pattern_create_linear(s.w * 0.75, 0, s.w, 0);
  cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 1);
  cairo_set_source(c, fade);
  cairo_paint(c);
  cairo_pattern_destroy(fade);
  cairo_destroy(c);
  cairo_set_source_surface(cr, sh, 0, 0);
  // The finished shadow is laid down at 34 % opacity.
  cairo_paint_with_alpha(cr, 0.34);
  cairo_surface_destroy(sh);
  cairo_surface_destroy(body);
}

}  // namespace

// Draws a picture of kind k fitted into w by h, from a Site built here with a fixed picture size
// per kind, its door at 46 % of the width and 6 px above the bottom, and chimney and road points
// for the kinds that use them.
void PaintIcon(cairo_t* cr, Kind k, bool snow, int w, int h) {
  // A stand-in site of that class with its door in the middle of a picture
  // of the usual size, drawn (building and front parts) and fitted into w x h.
  Site s;
  s.kind = k;
  s.name = std::string("icon_") + KindName(k);
  // The seed comes from the name, with a fixed bit pattern mixed in for snow, so the two islands'
  // pictures get different seeds.
  s.seed = HashText(s.name) ^ (snow ? 0x5A5A : 0);
  static const std::map<Kind, std::pair<int, int>> sizes = {
      {Kind::Hut, {124, 112}},    {Kind::Hut2, {136, 128}},   {Kind::Hut3, {148, 146}},  {Kind::Tavern, {176, 150}},
      {Kind::Center, {180, 130}}, {Kind::Market, {176, 140}}, {Kind::School, {160, 150}}, {Kind::Telescope, {150, 170}},
      {Kind::Tower, {140, 180}},  {Kind::Bridge, {220, 110}}, {Kind::Road, {120, 60}},   {Kind::Road2, {120, 60}}};
  // map::at throws for a kind not listed here.
  auto [sw, sh] = sizes.at(k);
  s.w = sw;
  s.h = sh;
  s.cx = sw / 2;
  s.cy = sh / 2;
  s.door = {sw * 0.46, sh - 6.0};
  if (k == Kind::Hut2 || k == Kind::Hut3 || k == Kind::Tavern || k == Kind::School) {
    // Chimney points for the kinds whose painters place a chimney at px, py; the snow hut's stove
    // pipe gets its own point below.
    s.px = k == Kind::Hut2 ? 96 : k == Kind::Hut3 ? 106 : k == Kind::Tavern ? 136 : 118;
    s.py = k == Kind::Hut2 ? 16 : k == Kind::Hut3 ? 8 : k == Kind::Tavern ? 14 : 26;
  }
  if (k == Kind::Hut && snow) s.px = 86, s.py = 22;
  // Roads get three fixed points rising from left to right.
  if (k == Kind::Road || k == Kind::Road2) s.road = {{14, 44}, {60, 30}, {106, 18}};
  cairo_surface_t* surf = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sw, sh);
  // The building and front layers go onto the same surface in that order, each through its own
  // context and Ctx; the icon flag keeps ground patches and contact shadows off.
  for (Layer l : {Layer::Main, Layer::Over}) {
    cairo_t* c2 = cairo_create(surf);
    Ctx c{c2, l, snow, double(sw), double(sh), s, Rng(s.seed), {}, {}, {}};
    c.icon = true;
    Draw(c);
    cairo_destroy(c2);
  }
  // Scales evenly to fit inside w - 8 by h - 8 and centres: a 124 by 112 hut in 64 by 64 gives
  // min(56 / 124, 56 / 112) ≈ 0.452, about 56 by 51 px, placed 4 px from the left and about 6.7 px
  // from the top.
  double k2 = std::min((w - 8.0) / sw, (h - 8.0) / sh);
  cairo_save(cr);
  cairo_translate(cr, (w - sw * k2) / 2, (h - sh * k2) / 2);
  cairo_scale(cr, k2, k2);
  cairo_set_source_surface(cr, surf, 0, 0);
  // GOOD filtering smooths the scaled-down picture.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(surf);
}

bool HasLayer(const Site& s, bool snow, Layer l) {
  // The building layer always counts as present, and the shadow is decided by kind alone: none for
  // roads, the square or the bridge. Every other layer is found by rendering it and looking for
  // alpha.
  if (l == Layer::Main) return true;
  bool road = s.kind == Kind::Road || s.kind == Kind::Road2;
  if (l == Layer::Shadow) return !road && s.kind != Kind::Center && s.kind != Kind::Bridge;
  // Answers are cached per site name, island and layer for the life of the process, so each is
  // rendered only once; the lock is held across the render, so concurrent callers wait.
  static std::mutex mu;
  static std::map<std::tuple<std::string, bool, int>, bool> cache;
  std::lock_guard<std::mutex> lock(mu);
  // Sites are told apart by name only, so two sites sharing a name share cached answers.
  auto key = std::make_tuple(s.name, snow, int(l));
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  cairo_surface_t* surf = Render(s, snow, l);
  bool any = AnyAlpha(surf);
  cairo_surface_destroy(surf);
  cache[key] = any;
  return any;
}

void PaintSite(cairo_t* cr, const Site& s, bool snow, Layer l) {
  // The shadow is derived in PaintShadow from the Main layer rather than painted by the site
  // painters.
  if (l == Layer::Shadow) {
    PaintShadow(cr, s, snow);
    return;
  }
  // Every other layer is rendered fresh and painted with the site's top-left at the current
  // origin; the caller translates to the site's place.
  cairo_surface_t* surf = Render(s, snow, l);
  cairo_set_source_surface(cr, surf, 0, 0);
  cairo_paint(cr);
  cairo_surface_destroy(surf);
}

}  // namespace velmora::datagen::village
