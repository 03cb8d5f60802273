// The intro comic: full pages, the planet, the orbs and the creatures of the
// interactive page (scope "Comics", loaded only while the comic is open).
#include <cmath>
#include <tuple>

#include "decl_util.h"
#include "story/comics_scene_data.h"

namespace velmora::datagen {

namespace {

// A character acting: drawn w px wide with its feet at (x, y), turned by
// `tilt` degrees about its middle and squashed for hops and runs.
void Actor(cairo_t* cr, CreatureLook look, int eyes, double x, double y, double w, double tilt = 0,
           double squash = 0, int mouth = -1) {
  // look is a copy, so these overrides touch only this drawing; a mouth of -1 keeps the look's own
  // mouth.
  look.squash = squash;
  if (mouth >= 0) look.mouth = mouth;
  cairo_save(cr);
  // The origin moves to the creature's middle, w/2 above the feet, so the rotation that follows
  // turns it about its middle.
  cairo_translate(cr, x, y - w / 2);
  cairo_rotate(cr, tilt * M_PI / 180);
  // A soft contact shadow under the feet (only when standing).
  if (std::fabs(tilt) < 20) {
    // Tilts of 20 degrees or more count as mid-air, so Orbic(4) hopping at -20 on page 2 and the
    // brownie at 28 on page 6 get no shadow; in the rotated frame the feet lie at +w/2, so the
    // shadow sits 2 px below them.
    Ellipse(cr, 0, w / 2 + 2, w * 0.42, w * 0.08);
    cairo_set_source_rgba(cr, 0.2, 0.12, 0.05, 0.25);
    cairo_fill(cr);
  }
  DrawCreature(cr, look, eyes, -w / 2, -w / 2, w, w);
  cairo_restore(cr);
}

// Colours wrap modulo 7 over the block palette and the mark: Orbic(9) uses colour 2, as do the
// quarry's sums r + c, which go up to 11.
CreatureLook Orbic(int colour, int mouth = 4) {
  CreatureLook l;
  l.fill = pal::kBlock[colour % 7];
  l.mark = colour % 7;
  l.mouth = mouth;
  return l;
}

// Speed lines behind a runner.
void SpeedLines(cairo_t* cr, double x, double y, double len, int n) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < n; ++i) {
    // Lines are 12 px apart around y; for n 5 the offsets are -30, -18, -6, 6 and 18.
    double yy = y + (i - n / 2.0) * 12;
    cairo_move_to(cr, x, yy);
    // Lines run left, behind a runner moving right, and (i*37)%5 varies their length: for i 0 to 4
    // they are 0.6, 0.8, 1.0, 0.7 and 0.9 of len.
    cairo_line_to(cr, x - len * (0.6 + 0.4 * ((i * 37) % 5) / 4.0), yy);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  }
}

void Puff(cairo_t* cr, double x, double y, double r, double a) {
  // Four growing ellipses step right by 0.6r from x - r, with the odd ones raised by 0.4r, to form
  // a lumpy dust cloud at alpha a.
  for (int i = 0; i < 4; ++i) {
    Ellipse(cr, x + i * r * 0.6 - r, y - (i % 2) * r * 0.4, r * (0.6 + 0.1 * i), r * (0.5 + 0.08 * i));
    cairo_set_source_rgba(cr, 0.93, 0.85, 0.68, a);
    cairo_fill(cr);
  }
}

// A warm light ball (the heart stone's glow).
void GlowBall(cairo_t* cr, double x, double y, double r) {
  // The gradient and the disc both reach 3r, so r is the bright core and the glow fades to full
  // transparency at three times that radius.
  cairo_pattern_t* g = cairo_pattern_create_radial(x, y, 0, x, y, r * 3);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.98, 0.8, 1);
  cairo_pattern_add_color_stop_rgba(g, 0.3, 1, 0.85, 0.4, 0.8);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.7, 0.2, 0);
  cairo_arc(cr, x, y, r * 3, 0, 2 * M_PI);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  // The pattern is released once the fill has used it.
  cairo_pattern_destroy(g);
}

// The two islands seen from the sea (page 1).
void IslandsAtSea(cairo_t* cr, int w, int h) {
  DrawSky(cr, w, h, Hex(0x7CC4EE), Hex(0xFDE2B0));
  DrawClouds(cr, w, h * 0.5, 11);
  // The sea covers the lower 38% from 0.62h, graded from teal to a deeper blue.
  cairo_rectangle(cr, 0, h * 0.62, w, h * 0.38);
  cairo_pattern_t* sea = cairo_pattern_create_linear(0, h * 0.62, 0, h);
  cairo_pattern_add_color_stop_rgb(sea, 0, 0.18, 0.71, 0.69);
  cairo_pattern_add_color_stop_rgb(sea, 1, 0.08, 0.42, 0.52);
  cairo_set_source(cr, sea);
  cairo_fill(cr);
  cairo_pattern_destroy(sea);
  // A fixed seed places the 40 wave glints; each Uniform call advances the generator, so adding
  // draws moves every later one.
  Rng rng(5);
  for (int i = 0; i < 40; ++i) {
    Ellipse(cr, rng.Uniform(0, w), rng.Uniform(h * 0.66, h), rng.Uniform(10, 30), 1.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_fill(cr);
  }
  // The desert island on the left: sand, a cliff, palms.
  Ellipse(cr, w * 0.3, h * 0.64, w * 0.2, h * 0.1);
  // Each shape's path is built first and then filled by ShadedFill, with a box around the shape.
  ShadedFill(cr, pal::kSand, w * 0.1, h * 0.54, w * 0.4, h * 0.2, 0);
  cairo_move_to(cr, w * 0.2, h * 0.6);
  cairo_curve_to(cr, w * 0.24, h * 0.4, w * 0.34, h * 0.38, w * 0.4, h * 0.6);
  ShadedFill(cr, pal::kCliff, w * 0.2, h * 0.38, w * 0.2, h * 0.22, 0);
  // Two palms at 0.16 and 0.43 of the width: a curved trunk, then five leaves fanned from -180 to
  // 0 degrees in 45 degree steps, so the negative sines lift them above the trunk top.
  for (double px : {0.16, 0.43}) {
    cairo_move_to(cr, w * px, h * 0.62);
    cairo_curve_to(cr, w * px + 6, h * 0.52, w * px - 4, h * 0.46, w * px + 8, h * 0.42);
    cairo_set_source_rgb(cr, 0.45, 0.3, 0.15);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    for (int k = 0; k < 5; ++k) {
      double a = -M_PI + k * M_PI / 4;
      Ellipse(cr, w * px + 8 + std::cos(a) * 26, h * 0.42 + std::sin(a) * 10 + 6, 26, 7);
      SetColor(cr, Hex(0x3DA83A));
      cairo_fill(cr);
    }
  }
  // The snow island on the right: ice, pines, a white peak.
  Ellipse(cr, w * 0.74, h * 0.645, w * 0.19, h * 0.09);
  // The ice base, then a white peak from 0.6w to 0.86w rising to 0.3h.
  ShadedFill(cr, pal::kIce, w * 0.55, h * 0.55, w * 0.38, h * 0.18, 0);
  cairo_move_to(cr, w * 0.6, h * 0.62);
  cairo_line_to(cr, w * 0.73, h * 0.3);
  cairo_line_to(cr, w * 0.86, h * 0.62);
  cairo_close_path(cr);
  ShadedFill(cr, pal::kSnow, w * 0.6, h * 0.3, w * 0.26, h * 0.32, 0);
  // Six pines, 40 px tall and 26 px wide, spaced 0.05w apart from 0.6w along the shore.
  for (int k = 0; k < 6; ++k) {
    double px = w * (0.6 + k * 0.05), py = h * 0.63;
    cairo_move_to(cr, px, py - 40);
    cairo_line_to(cr, px - 13, py);
    cairo_line_to(cr, px + 13, py);
    cairo_close_path(cr);
    SetColor(cr, pal::kPine);
    cairo_fill(cr);
  }
  // Tiny Orbics waving from both shores.
  for (int i = 0; i < 4; ++i) Actor(cr, Orbic(i), 1, w * (0.22 + i * 0.04), h * 0.66, 24, (i % 2 ? -10 : 10), 0.1);
  // The right shore's colours 4 to 6 tilt by ±8, and the left shore's colours 0 to 3 tilt by ±10;
  // all stay under 20, so every one keeps a shadow.
  for (int i = 0; i < 3; ++i) Actor(cr, Orbic(i + 4), 1, w * (0.68 + i * 0.045), h * 0.665, 22, (i % 2 ? 8 : -8));
}

// Paints the page with the given number; the frame argument is ignored, and any page number
// without a case gets a plain desert landscape with seed 299.
void PaintPage(cairo_t* cr, int, int w, int h, int page) {
  switch (page) {
    case 1: IslandsAtSea(cr, w, h); break;
    case 2: {  // the village: Orbics stacking everything
      DrawLandscape(cr, w, h, Island::Desert, 202, true);
      // g is the ground line at 86% of the height. Each tower member sits 58 px above the last
      // while being 64 px tall, so they overlap by 6 px; alternating 6 px shifts and tilts make
      // the tower wobble, and only the top one has eyes style 1.
      double g = h * 0.86;
      // A wobbly tower of four Orbics, a hut, a pancake stack, hoppers.
      for (int i = 0; i < 4; ++i) Actor(cr, Orbic(i * 2), i == 3 ? 1 : 0, w * 0.22 + (i % 2) * 6, g - i * 58, 64, (i % 2 ? 5 : -4), 0, 4);
      // Five pancakes stacked 11 px apart, each an ellipse 68 px wide.
      for (int i = 0; i < 5; ++i) {
        Ellipse(cr, w * 0.58, g - 10 - i * 11, 34, 8);
        ShadedFill(cr, Hex(0xE0A955), w * 0.58 - 34, g - 18 - i * 11, 68, 16, 1.5);
      }
      Actor(cr, Orbic(3), 4, w * 0.47, g, 70, -8, -0.1, 1);  // proud cook
      Actor(cr, Orbic(6), 1, w * 0.7, g - 70, 56, 18, 0.2);    // hopping
      Actor(cr, Orbic(1), 2, w * 0.82, g, 60, 0, 0, 4);
      Actor(cr, Orbic(4), 6, w * 0.38, g - 30, 50, -20, 0.2);  // hopping
      // Music notes: they sing while they stack.
      TextStyle st = Style(Face::Comic, 30, pal::kInk);
      DrawText(cr, st, "~ la la ~", w * 0.72, h * 0.42);
      break;
    }
    case 3: {  // night sky: the heart stone floats above the islands
      DrawSky(cr, w, h, Hex(0x0E1533), Hex(0x3E5FA8));
      Rng rng(33);
      // 170 stars fill the upper 80%, with random sizes and brightness.
      for (int i = 0; i < 170; ++i) {
        Ellipse(cr, rng.Uniform(0, w), rng.Uniform(0, h * 0.8), rng.Uniform(0.6, 1.8), rng.Uniform(0.6, 1.8));
        cairo_set_source_rgba(cr, 1, 1, 0.95, rng.Uniform(0.3, 1));
        cairo_fill(cr);
      }
      GlowBall(cr, w * 0.5, h * 0.5, 70);
      // Two dark hills centred just below the bottom edge, so only their tops show.
      for (auto [x, rx, col] : {std::tuple{0.2, 150.0, 0x16304A}, {0.78, 130.0, 0x1E3A56}}) {
        Ellipse(cr, w * x, h * 1.02, rx, 70);
        SetColor(cr, Hex(col));
        cairo_fill(cr);
      }
      break;
    }
    case 4: {  // the guides at work: Redrice counts, Ello has an idea
      DrawLandscape(cr, w, h, Island::Desert, 204, true);
      double g = h * 0.88;
      Actor(cr, CharacterLook(Character::Redrice), 3, w * 0.33, g, 150, -4, 0, 0);
      // Redrice's list.
      cairo_save(cr);
      // The list is drawn in its own frame at the paper's centre, tilted by 0.15 rad; its five
      // rules are 14 px apart.
      cairo_translate(cr, w * 0.42, g - 90);
      cairo_rotate(cr, 0.15);
      RoundRect(cr, -30, -40, 60, 80, 6);
      ShadedFill(cr, pal::kParchment, -30, -40, 60, 80, 2);
      for (int k = 0; k < 5; ++k) {
        cairo_move_to(cr, -20, -26 + k * 14);
        cairo_line_to(cr, 18, -26 + k * 14);
        SetColor(cr, pal::kInk, 0.6);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
      }
      cairo_restore(cr);
      Actor(cr, CharacterLook(Character::Ello), 1, w * 0.66, g - 20, 140, 8, 0.15, 1);
      // The glow comes first so the bulb drawn next covers its core.
      GlowBall(cr, w * 0.7, g - 240, 18);
      // The bulb.
      Ellipse(cr, w * 0.7, g - 240, 18, 22);
      ShadedFill(cr, Hex(0xFFE47A), w * 0.7 - 18, g - 262, 36, 44, 2);
      for (int i = 0; i < 3; ++i) Actor(cr, Orbic(i + 1), 1, w * (0.12 + i * 0.07), g, 46, (i - 1) * 6);
      Actor(cr, Orbic(5), 4, w * 0.86, g, 52, -6);
      break;
    }
    case 6: {  // night: the brownie climbs up to the glow
      DrawLandscape(cr, w, h, Island::DesertEvil, 206, true);
      cairo_move_to(cr, w * 0.45, h);
      cairo_line_to(cr, w * 0.62, h * 0.3);
      cairo_line_to(cr, w * 0.8, h * 0.28);
      cairo_line_to(cr, w * 0.95, h);
      cairo_close_path(cr);
      // A dark slope for the climb; the brownie's tilt of 28 drops his shadow.
      ShadedFill(cr, Darken(pal::kCliff, 0.45), w * 0.45, h * 0.28, w * 0.5, h * 0.72, 0);
      GlowBall(cr, w * 0.7, h * 0.14, 40);
      Actor(cr, CharacterLook(Character::BrownieFull), 1, w * 0.6, h * 0.55, 110, 28, 0.1, 4);
      // His sack, half full of light.
      Ellipse(cr, w * 0.52, h * 0.6, 34, 30);
      ShadedFill(cr, Hex(0x8A6A3A), w * 0.52 - 34, h * 0.6 - 30, 68, 60, 2);
      GlowBall(cr, w * 0.52, h * 0.55, 10);
      for (int i = 0; i < 2; ++i) Actor(cr, Orbic(i), 3, w * (0.12 + i * 0.1), h * 0.92, 48, 0, 0, 3);
      break;
    }
    case 7: {  // Redrice and Ello race uphill
      DrawLandscape(cr, w, h, Island::DesertEvil, 207, true);
      // A ramp rising from 0.84h on the left to 0.5h on the right, shaded darker than the sand.
      cairo_move_to(cr, 0, h);
      cairo_line_to(cr, 0, h * 0.84);
      cairo_line_to(cr, w, h * 0.5);
      cairo_line_to(cr, w, h);
      cairo_close_path(cr);
      ShadedFill(cr, Darken(pal::kSand, 0.25), 0, h * 0.5, w, h * 0.5, 0);
      // Speed lines and puffs start behind each runner, and both runners lean forward with a
      // negative squash.
      SpeedLines(cr, w * 0.36, h * 0.62, 140, 5);
      SpeedLines(cr, w * 0.66, h * 0.5, 140, 5);
      Puff(cr, w * 0.3, h * 0.74, 30, 0.7);
      Puff(cr, w * 0.6, h * 0.63, 30, 0.7);
      Actor(cr, CharacterLook(Character::Redrice), 4, w * 0.45, h * 0.74, 130, 14, -0.15, 1);
      Actor(cr, CharacterLook(Character::Ello), 4, w * 0.74, h * 0.63, 120, 18, -0.2, 1);
      GlowBall(cr, w * 0.92, h * 0.12, 26);
      break;
    }
    case 9: {  // the flash: everything white and gold
      cairo_rectangle(cr, 0, 0, w, h);
      SetColor(cr, Hex(0xFFF8E6));
      cairo_fill(cr);
      // 24 rays, one every 15 degrees, each a wedge 0.12 rad wide and w long; on this 860x540 page
      // that reaches past every corner, since the half-diagonal is about 508 px.
      for (int i = 0; i < 24; ++i) {
        double a = i * 2 * M_PI / 24;
        cairo_move_to(cr, w / 2.0, h / 2.0);
        cairo_line_to(cr, w / 2.0 + std::cos(a) * w, h / 2.0 + std::sin(a) * w);
        cairo_line_to(cr, w / 2.0 + std::cos(a + 0.12) * w, h / 2.0 + std::sin(a + 0.12) * w);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 0.85, 0.4, 0.35);
        cairo_fill(cr);
      }
      GlowBall(cr, w / 2.0, h / 2.0, 90);
      break;
    }
    case 11: {  // the old quarry: Orbics stuck in the rock
      DrawSky(cr, w, h, pal::kSkyTop, pal::kSkyLow);
      cairo_rectangle(cr, 0, h * 0.3, w, h * 0.7);
      ShadedFill(cr, pal::kCliff, 0, h * 0.3, w, h * 0.7, 0);
      Rng rng(11);
      // A 4 by 9 grid of blocks with odd rows shifted 30 px; blocks whose index r*9 + c leaves
      // remainder 1 by 4 (1, 5, ... 33) hold a stuck Orbic, nine in all, with eyes style 1 where r
      // + c is a multiple of 3 and style 3 otherwise.
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 9; ++c) {
          double x = c * w / 8.5 + (r % 2) * 30, y = h * 0.34 + r * h * 0.13;
          RoundRect(cr, x, y, w / 9.5, h * 0.11, 10);
          ShadedFill(cr, Darken(pal::kCliff, 0.1 + 0.05 * ((r + c) % 3)), x, y, w / 9.5, h * 0.11, 2);
          if ((r * 9 + c) % 4 == 1) Actor(cr, Orbic(r + c, 3), (r + c) % 3 ? 3 : 1, x + w / 19, y + h * 0.1, 44);
        }
      double g = h * 0.95;
      Actor(cr, CharacterLook(Character::Redrice), 2, w * 0.22, g, 120, -6, 0, 4);
      Actor(cr, CharacterLook(Character::Ello), 1, w * 0.78, g, 112, 10, 0.1, 1);
      break;
    }
    default: DrawLandscape(cr, w, h, Island::Desert, 299, true); break;
  }
}

// The interactive page's backdrop: its ground and shelf match the scene's
// statics (ground top at y 488, shelf top at y 266 from x 400 to the right).
void PaintSceneBack(cairo_t* cr, int w, int h) {
  DrawSky(cr, w, h, Hex(0x3E5FA8), Hex(0xF6C9A0));
  GlowBall(cr, w * 0.85, h * 0.18, 22);
  // One generator serves both the stars and the pebbles, so the pebble positions depend on the 60
  // star draws before them.
  Rng rng(91);
  for (int i = 0; i < 60; ++i) {
    Ellipse(cr, rng.Uniform(0, w), rng.Uniform(0, h * 0.4), 1.2, 1.2);
    cairo_set_source_rgba(cr, 1, 1, 0.9, rng.Uniform(0.3, 0.9));
    cairo_fill(cr);
  }
  // The rock: a shelf top at y 266 from x 400, the cliff falling to the ground.
  cairo_move_to(cr, 392, 266);
  // The shelf runs from about y 260 at x 410 to 252 at the right edge; the cliff then drops to y
  // 490 and curves back up to the lip at (392, 266).
  cairo_curve_to(cr, 396, 262, 400, 260, 410, 260);
  cairo_line_to(cr, w, 252);
  cairo_line_to(cr, w, 490);
  cairo_line_to(cr, 520, 490);
  cairo_curve_to(cr, 470, 420, 460, 330, 392, 266);
  cairo_close_path(cr);
  ShadedFill(cr, Darken(pal::kCliff, 0.2), 392, 252, w - 392, 238, 2.5);
  // The ground.
  cairo_rectangle(cr, 0, 486, w, h - 486);
  // The ground starts at 486, a few pixels above the cliff's foot at 490, so no gap shows between
  // them.
  ShadedFill(cr, pal::kSand, 0, 486, w, h - 486, 0);
  for (int i = 0; i < 14; ++i) {
    Ellipse(cr, rng.Uniform(0, w), rng.Uniform(500, h), rng.Uniform(4, 10), 3);
    SetColor(cr, Darken(pal::kSand, 0.2));
    cairo_fill(cr);
  }
}

}  // namespace

// Registers the comic's scene files, then one image per page and the props of the interactive
// page, all in scope "Comics".
void DeclareComics(Manifest& m) {
  const std::string C = "Comics", d = "data/img/comics/";
  // The interactive page's world, body and corner files.
  m.File(d + "comics.xml", comics_scene::kWorldXml);
  m.File("data/world/box.xml", comics_scene::kBoxXml);
  m.File(d + "ello.xml", comics_scene::kElloXml);
  m.File(d + "redrice.xml", comics_scene::kRedriceXml);
  m.File(d + "brownie.xml", comics_scene::kBrownieXml);
  // Only these page numbers are declared, each matching a case in PaintPage.
  for (int page : {1, 2, 3, 4, 6, 7, 9, 11}) {
    char id[32], file[32];
    // Page 4 gives "IMAGE_COMICS_INTRO_04" and "intro_04.jpg", well within the 32-byte buffers.
    std::snprintf(id, sizeof id, "IMAGE_COMICS_INTRO_%02d", page);
    std::snprintf(file, sizeof file, "intro_%02d.jpg", page);
    // Page 1 zooms out (it must still cover the band at 0.78), page 11
    // drifts down from 70 px above the centre; the others zoom in.
    int w = page == 1 ? 1040 : page == 11 ? 820 : 860, h = page == 1 ? 600 : page == 11 ? 700 : 540;
    // The lambda captures page by value, so each image paints its own page whatever frame and size
    // it is called with.
    m.Image(id, C, d + file, w, h).Mid().Jpeg().Paint([page](cairo_t* cr, int f, int pw, int ph) { PaintPage(cr, f, pw, ph, page); });
  }
  m.Image("IMAGE_COMICS_INTRO_09_BACK", C, d + "intro_09_back.jpg", 800, 600).Mid().Jpeg()
      .Paint([](cairo_t* cr, int, int w, int h) { PaintSceneBack(cr, w, h); });
  // The heart stone: a faceted gem in its own light (it turns slowly).
  m.Image("IMAGE_COMICS_INTRO_PLANET", C, d + "planet.png", 300, 300).Mid().Paint([](cairo_t* cr, int, int w, int h) {
    // r is 28% of the width, 84 px on 300; the glow's core of 0.55r reaches 3 x 46.2 = 138.6 px,
    // just inside the 150 px half-width.
    double cx = w / 2.0, cy = h / 2.0, r = w * 0.28;
    GlowBall(cr, cx, cy, r * 0.55);
    const int n = 8;
    for (int i = 0; i < n; ++i) {
      // Eight triangular facets of 45 degrees each, all meeting at the centre.
      double a0 = i * 2 * M_PI / n, a1 = (i + 1) * 2 * M_PI / n;
      cairo_move_to(cr, cx, cy);
      cairo_line_to(cr, cx + std::cos(a0) * r, cy + std::sin(a0) * r);
      cairo_line_to(cr, cx + std::cos(a1) * r, cy + std::sin(a1) * r);
      cairo_close_path(cr);
      // The weight (cos(a0 + 2.4) + 1) / 2 lies in 0..1, so the facets shade from pink to yellow
      // around the gem.
      RGB face = Mix(Hex(0xFF9AB0), Hex(0xFFE27A), (std::cos(a0 + 2.4) + 1) / 2);
      SetColor(cr, face);
      // fill_preserve keeps the path for the darker outline stroked next.
      cairo_fill_preserve(cr);
      SetColor(cr, Darken(face, 0.35));
      cairo_set_line_width(cr, 2);
      cairo_stroke(cr);
    }
    // A white highlight up and to the left of the centre.
    Ellipse(cr, cx - r * 0.3, cy - r * 0.35, r * 0.25, r * 0.12);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_fill(cr);
  });
  m.Image("IMAGE_COMICS_ORBICS", C, d + "orbics.png", 200, 200).Mid().Paint([](cairo_t* cr, int, int w, int h) {
    // Seven dots, one per block colour, on a ring whose radius is 0.3 of the size: 60 px on 200.
    for (int i = 0; i < 7; ++i) {
      double a = i * 2 * M_PI / 7;
      double x = w / 2.0 + std::cos(a) * w * 0.3, y = h / 2.0 + std::sin(a) * h * 0.3;
      Ellipse(cr, x, y, 16, 16);
      ShadedFillRound(cr, pal::kBlock[i], x, y, 16, 2);
    }
  });
  m.Image("IMAGE_COMICS_PARTICLES", C, d + "particles.png", 300, 300).Mid().Paint([](cairo_t* cr, int, int w, int h) {
    Rng rng(12);
    for (int i = 0; i < 40; ++i) {
      // 40 sparkles kept at least 20 px from the edges.
      double x = rng.Uniform(20, w - 20), y = rng.Uniform(20, h - 20);
      Star(cr, x, y, rng.Uniform(3, 8), 1.5, 4);
      cairo_set_source_rgba(cr, 1, 0.95, 0.7, 0.9);
      cairo_fill(cr);
    }
  });
  // The three characters use the shared creature painter at 128 px.
  m.Image("IMAGE_COMICS_REDRICE", C, d + "redrice.png", 128, 128).Paint(CreaturePainter(CharacterLook(Character::Redrice), 0));
  m.Image("IMAGE_COMICS_ELLO", C, d + "ello.png", 128, 128).Paint(CreaturePainter(CharacterLook(Character::Ello), 0));
  m.Image("IMAGE_COMICS_BROWNIE", C, d + "brownie.png", 128, 128).Paint(CreaturePainter(CharacterLook(Character::Brownie), 0));
  m.Image("IMAGE_COMICS_STONE_01", C, d + "stone_01.png", 128, 128).Paint([](cairo_t* cr, int, int w, int h) {
    // A six-point rock outline filled with a lilac shade.
    cairo_move_to(cr, 10, h * 0.55);
    cairo_line_to(cr, w * 0.3, 12);
    cairo_line_to(cr, w * 0.75, 18);
    cairo_line_to(cr, w - 10, h * 0.6);
    cairo_line_to(cr, w * 0.55, h - 10);
    cairo_line_to(cr, w * 0.2, h - 16);
    cairo_close_path(cr);
    ShadedFill(cr, Hex(0x9A8FB8), 0, 0, w, h, 3);
  });
}

}  // namespace velmora::datagen
