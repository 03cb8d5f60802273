// Particle pictures and every particle effect file. Effects are written with
// every key present, so no value falls back to a surprising default.
#include <cmath>
#include <cstdio>

#include "decl_util.h"

namespace velmora::datagen {

namespace {

// A minimum/maximum pair that Xml writes as one element with min and max attributes; both ends
// start at zero, so an unset range is written as min="0" max="0".
struct Range {
  double a = 0, b = 0;
};
// Colour channels on a 0..255 scale, written as integers into the Red, Green and Blue elements; c0
// feeds each start attribute and c1 each End attribute, and the default is white.
struct Rgb3 {
  int r = 255, g = 255, b = 255;
};

// One effect description; the fields mirror the file's keys.
struct Fx {
  // Xml always writes slot 0, as "0" when it is empty, while slots 1 to 4 appear only when
  // non-empty; every written slot carries the same blend value.
  std::string images[5];
  int blend = 3;  // 1 mask, 3 alpha, 4 additive, 5 multiply
  // Written as GenSpeed through F, so fractional rates keep up to four significant digits.
  double gen = 30;
  // Effects that never set timeout (rain, snow, smoke, waterfalls, flames) keep 0, while the
  // one-shot bursts set short values such as 80 or 100.
  int delay = 0, timeout = 0;
  // LifeTime defaults to 600..900, and ScaleX defaults to 1..1; every other range starts at zero
  // until an effect overrides it.
  Range life{600, 900}, posx, posy, speedx, speedy, speed, dir, rot{0.0, 0.0}, scalex{1, 1}, frame, animspeed;
  double gravx = 0, gravy = 0;
  // A negative start2 or end2 means "unset": Xml then copies scale_start or scale_end. Snow sets
  // start 0.6, end 1.0 and start2 1.0, so its file gets start2 1 and end2 1.
  double scale_start = 1, scale_end = 1, scale_start2 = -1, scale_end2 = -1;
  double alpha_start = 1, alpha_end = 0;
  Rgb3 c0, c1;
  // Each flag is written as "0" or "1"; wobble is the flag that sets the Trajectory id.
  bool animdir = false, shadow = false, glowing = false, wobble = false;
  // Shadow min and max are written even when shadow is false.
  int shadow_min = 2, shadow_max = 4;
  bool zigzag = false;
  // The zigzag radius, spread and speed are written even when zigzag is off.
  double zz_radius = 5, zz_dt = 0, zz_speed = 2;
  // child is written verbatim, so an empty name gives name="". A non-empty salute turns Salute on
  // and names the emitter, as EFFECT_SALUTE does with EFFECT_SALUTE_BURST.
  std::string child, salute;
  // When set, Xml adds a Heritage element that lists the red, green and blue channels; no effect
  // declared in DeclareEffects sets it.
  bool heritage = false;
};

// Formats with %.4g: at most four significant digits, with trailing zeros dropped, so 1.0 becomes
// "1", 0.12 stays "0.12" and -760 stays "-760". Every value used here has four digits or fewer, so
// none switches to exponent form. 32 bytes holds any %.4g result.
std::string F(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4g", v);
  return buf;
}

// Builds the effect text by appending lines in one fixed order. Every key is emitted on every
// call, including Magnet and UserDraw, which are always written as disabled.
std::string Xml(const Fx& f) {
  std::string x = "<effect>\n";
  // Captures x by reference, so each call appends one two-space-indented, newline-terminated
  // element to the text being built.
  auto line = [&](const std::string& s) { x += "  " + s + "\n"; };
  // Writes a self-closing element named by tag, with both ends of the Range formatted through F.
  auto rng = [&](const char* tag, Range r) { line(std::string("<") + tag + " min=\"" + F(r.a) + "\" max=\"" + F(r.b) + "\"/>"); };
  const char* slots[5] = {"Image", "Image2", "Image3", "Image4", "Image5"};
  // Slot 0 is unconditional; the loop skips empty slots 1 to 4 rather than writing placeholders
  // for them.
  for (int i = 0; i < 5; ++i)
    if (i == 0 || !f.images[i].empty())
      line(std::string("<") + slots[i] + " value=\"" + (f.images[i].empty() ? "0" : f.images[i]) + "\" blend=\"" +
           std::to_string(f.blend) + "\"/>");
  line("<GenSpeed value=\"" + F(f.gen) + "\"/>");
  line("<TimeDelay value=\"" + std::to_string(f.delay) + "\"/>");
  line("<TimeOut value=\"" + std::to_string(f.timeout) + "\"/>");
  rng("LifeTime", f.life);
  rng("PosX", f.posx);
  rng("PosY", f.posy);
  rng("SpeedX", f.speedx);
  rng("SpeedY", f.speedy);
  rng("Speed", f.speed);
  rng("Dir", f.dir);
  line("<GravitationX value=\"" + F(f.gravx) + "\"/>");
  line("<GravitationY value=\"" + F(f.gravy) + "\"/>");
  rng("Rotation", f.rot);
  rng("ScaleX", f.scalex);
  // Example: smoke sets start 0.4 and end 3.0 but leaves start2 and end2 at -1, so its file reads
  // start="0.4" end="3" start2="0.4" end2="3".
  line("<Scale start=\"" + F(f.scale_start) + "\" end=\"" + F(f.scale_end) + "\" start2=\"" +
       F(f.scale_start2 < 0 ? f.scale_start : f.scale_start2) + "\" end2=\"" +
       F(f.scale_end2 < 0 ? f.scale_end : f.scale_end2) + "\"/>");
  line("<Alpha start=\"" + F(f.alpha_start) + "\" end=\"" + F(f.alpha_end) + "\"/>");
  line("<Red start=\"" + std::to_string(f.c0.r) + "\" End=\"" + std::to_string(f.c1.r) + "\"/>");
  line("<Green start=\"" + std::to_string(f.c0.g) + "\" End=\"" + std::to_string(f.c1.g) + "\"/>");
  line("<Blue start=\"" + std::to_string(f.c0.b) + "\" End=\"" + std::to_string(f.c1.b) + "\"/>");
  rng("Frame", f.frame);
  rng("AnimSpeed", f.animspeed);
  line(std::string("<AnimDir rand=\"") + (f.animdir ? "1" : "0") + "\"/>");
  line(std::string("<Shadow enabled=\"") + (f.shadow ? "1" : "0") + "\" min=\"" + std::to_string(f.shadow_min) +
       "\" max=\"" + std::to_string(f.shadow_max) + "\"/>");
  line(std::string("<Glowing enabled=\"") + (f.glowing ? "1" : "0") + "\"/>");
  // The wobble flag is written as Trajectory id 1; without it the id is 0.
  line(std::string("<Trajectory id=\"") + (f.wobble ? "1" : "0") + "\"/>");
  line(std::string("<ZigZag enabled=\"") + (f.zigzag ? "1" : "0") + "\" radius_min=\"" + F(f.zz_radius) +
       "\" radius_dt=\"" + F(f.zz_dt) + "\" speed=\"" + F(f.zz_speed) + "\"/>");
  line("<Child name=\"" + f.child + "\"/>");
  if (f.heritage)
    line("<Heritage><Channel name=\"colorRed\"/><Channel name=\"colorGreen\"/><Channel name=\"colorBlue\"/></Heritage>");
  // Salute is enabled only when the salute name is non-empty; otherwise its emitter attribute is
  // written as "0".
  line(std::string("<Salute enabled=\"") + (f.salute.empty() ? "0" : "1") + "\" emitter=\"" +
       (f.salute.empty() ? "0" : f.salute) + "\"/>");
  // These two elements have no Fx field, so every effect file carries them disabled with zero
  // values.
  line("<Magnet enabled=\"0\" x=\"0\" y=\"0\" speed=\"0\" force=\"0\" timeout=\"0\"/>");
  line("<UserDraw enabled=\"0\"/>");
  x += "</effect>\n";
  return x;
}

// ---------------------------------------------------------------- particle pictures

// Particles are painted white or in light tones: the effect's colour ramp tints them.
void PaintPuff(cairo_t* cr, int, int w, int h) {
  // Draws the puff on a separate ARGB surface so that the blur softens only the puff before it is
  // pasted onto cr.
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* c = cairo_create(s);
  Rng rng(4);
  // Six lobes sit on a ring at 60° steps, 0.14w from the centre, around a larger middle lobe; the
  // single fill that follows paints them all at 0.85 alpha. For 32 px dust the ring radius is 4.48
  // and each lobe is 6.4 wide.
  for (int i = 0; i < 6; ++i) {
    double a = i * M_PI / 3, d = w * 0.14;
    Ellipse(c, w / 2.0 + std::cos(a) * d, h / 2.0 + std::sin(a) * d, w * 0.2, h * 0.2);
  }
  Ellipse(c, w / 2.0, h / 2.0, w * 0.24, h * 0.24);
  cairo_set_source_rgba(c, 1, 1, 1, 0.85);
  cairo_fill(c);
  cairo_destroy(c);
  // Integer division sets the blur radius: 32 px dust gets 3 and 48 px smoke gets 4.
  Blur(s, w / 10);
  cairo_set_source_surface(cr, s, 0, 0);
  cairo_paint(cr);
  // Light from the upper left, shade lower right.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, h);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(p, 1, 0.55, 0.55, 0.6, 0.45);
  // ATOP paints only where the puff already has alpha, so the diagonal shading darkens the puff's
  // lower right without spilling into the transparent corners.
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
  cairo_surface_destroy(s);
}

void PaintSpark(cairo_t* cr, int, int w, int h) {
  // A soft halo, a four-point star and a hot core: it reads even alone and
  // does not burn to a white blot when many overlap.
  GlowPainter({1, 1, 1}, 2.4, 0.6)(cr, 0, w, h);
  // The star's outer radius is 0.47w and its inner radius 0.1w, which is 11.28 and 2.4 px on the
  // 24 px spark, so the points are thin rays.
  Star(cr, w / 2.0, h / 2.0, w * 0.47, w * 0.1, 4, 0);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
  cairo_fill(cr);
  // The core reuses the white 0.95 source left by the star fill, because cairo_fill does not reset
  // the source.
  Ellipse(cr, w / 2.0, h / 2.0, w * 0.12, w * 0.12);
  cairo_fill(cr);
}

void PaintStarParticle(cairo_t* cr, int, int w, int h) {
  // The star sits 1 px below centre; fill_preserve keeps its path for the warm outline stroke. A
  // smaller star 1 px left of centre is then filled as a highlight.
  Star(cr, w / 2.0, h / 2.0 + 1, w * 0.46, w * 0.22, 5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.6, 0.55, 0.45, 1);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  Star(cr, w / 2.0 - 1, h / 2.0, w * 0.2, w * 0.1, 5);
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  cairo_fill(cr);
}

void PaintDrop(cairo_t* cr, int, int w, int h) {
  // Two mirrored curves run from a sharp tip at y = 1 down to a round base at h - 1. The vertical
  // gradient goes from 0.2 alpha at the tip to 0.95 at the base, so the drop's tail stays faint.
  cairo_move_to(cr, w / 2.0, 1);
  cairo_curve_to(cr, w * 0.9, h * 0.6, w * 0.9, h - 1, w / 2.0, h - 1);
  cairo_curve_to(cr, w * 0.1, h - 1, w * 0.1, h * 0.6, w / 2.0, 1);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.2);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.95);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void PaintFlake(cairo_t* cr, int, int w, int h) {
  GlowPainter({1, 1, 1}, 1.5, 0.5)(cr, 0, w, h);
  // After the move to the centre, each of the six arms is a spoke plus two barbs starting at
  // 0.24w. The 60° rotation after each arm spreads them evenly, and one stroke draws every
  // subpath.
  cairo_translate(cr, w / 2.0, h / 2.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int k = 0; k < 6; ++k) {
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0, -w * 0.4);
    cairo_move_to(cr, 0, -w * 0.24);
    cairo_line_to(cr, w * 0.09, -w * 0.33);
    cairo_move_to(cr, 0, -w * 0.24);
    cairo_line_to(cr, -w * 0.09, -w * 0.33);
    cairo_rotate(cr, M_PI / 3);
  }
  cairo_set_source_rgb(cr, 1, 1, 1);
  // Keeps the stroke at least 1 px; the 16 px flake would otherwise get 1.12 px, and smaller
  // pictures would get thinner lines.
  cairo_set_line_width(cr, std::max(1.0, w * 0.07));
  cairo_stroke(cr);
}

void PaintDebris(cairo_t* cr, int frame, int w, int h) {
  // Four broken pieces (the effect's colour ramp tints them).
  Rng rng(uint32_t(frame * 7 + 1));
  double cx = w / 2.0, cy = h / 2.0;
  // The outline has 5 corners on even frames and 6 on odd frames. Each corner sits at a random
  // 0.25..0.45w from the centre, with its y squashed to 0.8, giving irregular flattish chunks.
  int n = 5 + frame % 2;
  cairo_new_path(cr);
  for (int i = 0; i < n; ++i) {
    double a = i * 2 * M_PI / n, r = w * rng.Uniform(0.25, 0.45);
    double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r * 0.8;
    if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
  ShadedFill(cr, Hex(0xE8E0D0), 0, 0, w, h, 1.5);
}

void PaintCoinSpin(cairo_t* cr, int frame, int w, int h) {
  // Across the 8-frame strip the width factor is |cos(frame·π/8)|: frame 0 gives 1 (face on),
  // frame 2 gives 0.707, and frame 4 gives 0, which the max clamps to 0.15 so the coin never
  // vanishes edge-on.
  double k = std::fabs(std::cos(frame * M_PI / 8));
  // The save and restore keep the move and horizontal squash from affecting whatever cr draws
  // next.
  cairo_save(cr);
  cairo_translate(cr, w / 2.0, h / 2.0);
  cairo_scale(cr, std::max(0.15, k), 1);
  DrawCoin(cr, 0, 0, w / 2.0 - 2);
  cairo_restore(cr);
}

void PaintBubble(cairo_t* cr, int, int w, int h) {
  // The radius keeps 2 px inside the picture so the 1.5 px rim fits; for 14 px that gives r = 5.
  // The body fill is nearly clear, and the highlight sits to the upper left of centre.
  double r = w / 2.0 - 2;
  Ellipse(cr, w / 2.0, h / 2.0, r, r);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.2);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  Ellipse(cr, w * 0.38, h * 0.36, r * 0.25, r * 0.18);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
  cairo_fill(cr);
}

void PaintFlame(cairo_t* cr, int, int w, int h) {
  cairo_move_to(cr, w / 2.0, 2);
  cairo_curve_to(cr, w * 0.85, h * 0.45, w * 0.9, h * 0.7, w / 2.0, h - 2);
  cairo_curve_to(cr, w * 0.1, h * 0.7, w * 0.15, h * 0.45, w / 2.0, 2);
  // The radial gradient runs from a 1 px circle at 0.7h out to a 0.55h circle at 0.6h. The flame
  // is therefore near-opaque and warm low down, fading to 0.1 alpha toward its tip and edges.
  cairo_pattern_t* p = cairo_pattern_create_radial(w / 2.0, h * 0.7, 1, w / 2.0, h * 0.6, h * 0.55);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 0.9, 1);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.1);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void PaintFootprint(cairo_t* cr, int, int w, int h) {
  for (int side = 0; side < 2; ++side) {
    // Two ovals form a staggered pair: side 0 at (0.33w, 0.45h) and side 1 at (0.67w, 0.57h). Each
    // oval is filled on its own with the same bluish tone.
    double x = w * (0.33 + 0.34 * side), y = h * (0.45 + 0.12 * side);
    Ellipse(cr, x, y, w * 0.13, h * 0.2);
    cairo_set_source_rgba(cr, 0.55, 0.7, 0.85, 0.7);
    cairo_fill(cr);
  }
}

void PaintBeam(cairo_t* cr, int, int w, int h) {
  // The horizontal gradient is transparent at both side edges and 0.9 alpha in the middle, giving
  // a soft vertical bar.
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0.9);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  p = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(p, 0.2, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(p, 0.8, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 1);
  // DEST_OUT removes the existing pixels in proportion to this pattern's alpha. The top and bottom
  // fifths fade out, which is 19.2 px each on the 96 px beam, while the middle stays untouched.
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  cairo_set_source(cr, p);
  cairo_paint(cr);
  cairo_pattern_destroy(p);
}

void PaintShard(cairo_t* cr, int frame, int w, int h) {
  cairo_save(cr);
  cairo_translate(cr, w / 2.0, h / 2.0);
  // Each frame turns the diamond 45° more: frames 0..3 give 0°, 45°, 90° and 135°. The shape is
  // symmetric under a half turn, so these four frames cover every orientation the strip needs.
  cairo_rotate(cr, frame * M_PI / 4);
  cairo_move_to(cr, 0, -h * 0.42);
  cairo_line_to(cr, w * 0.2, 0);
  cairo_line_to(cr, 0, h * 0.42);
  cairo_line_to(cr, -w * 0.2, 0);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 0.85, 0.95, 1, 0.95);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 0.3, 0.55, 0.75, 1);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

}  // namespace

void DeclareEffects(Manifest& m) {
  // Every image and effect below is declared with the same group string I. Pictures go under fxd,
  // and effect files under dir.
  const std::string I = "Init", fxd = "data/img/fx/", dir = "data/effects/";

  // Particle pictures (centred handles).
  m.Image("IMAGE_PART_DUST", I, fxd + "part_dust.png", 32, 32).Mid().Paint(PaintPuff);
  m.Image("IMAGE_PART_SMOKE", I, fxd + "part_smoke.png", 48, 48).Mid().Paint(PaintPuff);
  m.Image("IMAGE_PART_SPARK", I, fxd + "part_spark.png", 24, 24).Mid().Paint(PaintSpark);
  m.Image("IMAGE_PART_GLOW", I, fxd + "part_glow.png", 32, 32).Mid().Paint(GlowPainter({1, 1, 1}, 1.3, 1.0));
  m.Image("IMAGE_PART_STAR", I, fxd + "part_star.png", 24, 24).Mid().Paint(PaintStarParticle);
  m.Image("IMAGE_PART_DROP", I, fxd + "part_drop.png", 6, 16).Mid().Paint(PaintDrop);
  m.Image("IMAGE_PART_SNOW", I, fxd + "part_snow.png", 16, 16).Mid().Paint(PaintFlake);
  // Debris and shard have 4-frame strips to match frame = {0, 3} in their effects, and the coin
  // has an 8-frame strip to match coins.frame = {0, 7}.
  m.Image("IMAGE_PART_DEBRIS", I, fxd + "part_debris.png", 16, 16).Strip(4).Mid().Paint(PaintDebris);
  m.Image("IMAGE_PART_COIN", I, fxd + "part_coin.png", 20, 20).Strip(8, 60).Mid().Paint(PaintCoinSpin);
  m.Image("IMAGE_PART_BUBBLE", I, fxd + "part_bubble.png", 14, 14).Mid().Paint(PaintBubble);
  m.Image("IMAGE_PART_FLAME", I, fxd + "part_flame.png", 24, 32).Mid().Paint(PaintFlame);
  m.Image("IMAGE_PART_FOOTPRINT", I, fxd + "part_footprint.png", 16, 12).Mid().Paint(PaintFootprint);
  m.Image("IMAGE_PART_BEAM", I, fxd + "part_beam.png", 24, 96).Mid().Paint(PaintBeam);
  m.Image("IMAGE_PART_SHARD", I, fxd + "part_shard.png", 16, 16).Strip(4).Mid().Paint(PaintShard);

  // Derives the file name by dropping the first seven characters of the id and passing the rest
  // through Lower: "EFFECT_BRICK1" becomes data/effects/brick1.xml. Every id must therefore carry
  // a seven-character prefix.
  auto add = [&](const std::string& id, const Fx& f) {
    m.Effect(id, I, dir + Lower(id.substr(7)) + ".xml", Xml(f));
  };
  // Most named colours come in pairs: the plain name is used as a start colour and the name ending
  // in 2 as the matching end colour.
  const Rgb3 white{255, 255, 255}, sand{232, 210, 160}, sand2{200, 175, 130}, grey{200, 200, 205}, grey2{150, 150, 160},
      gold{255, 214, 90}, gold2{255, 160, 40}, ice{200, 235, 255}, ice2{140, 200, 240}, violet{170, 90, 200},
      violet2{90, 40, 120}, water{210, 240, 250}, water2{120, 200, 220}, fire{255, 220, 120}, fire2{230, 70, 30};

  // Dust and debris (one-shot).
  Fx dust;
  dust.images[0] = "IMAGE_PART_DUST";
  // A high rate with a short timeout makes a one-shot cloud. Particles grow from 0.7 to 3.2 while
  // fading to zero alpha.
  dust.gen = 300; dust.timeout = 100; dust.life = {500, 900}; dust.posx = {-14, 14}; dust.posy = {-4, 4};
  dust.speed = {0.6, 1.8}; dust.dir = {100, 260}; dust.rot = {-1, 1}; dust.scale_start = 0.7; dust.scale_end = 3.2;
  dust.alpha_start = 0.85; dust.alpha_end = 0; dust.c0 = {226, 200, 150}; dust.c1 = {176, 150, 110};
  add("EFFECT_DUST", dust);

  Fx debris;
  debris.images[0] = "IMAGE_PART_DEBRIS";
  debris.gen = 300; debris.timeout = 80; debris.life = {600, 1000}; debris.posx = {-12, 12}; debris.posy = {-8, 8};
  debris.speed = {1.5, 3.5}; debris.dir = {100, 260}; debris.gravy = 0.12; debris.rot = {-8, 8};
  debris.frame = {0, 3}; debris.alpha_start = 1; debris.alpha_end = 0.2; debris.c0 = {214, 150, 90}; debris.c1 = {170, 110, 60};
  debris.shadow = true;
  add("EFFECT_BRICK", debris);
  // Each variant is a copy of debris, so changing its colours leaves EFFECT_BRICK as it was. b3
  // also gains a smoke picture in slot 1.
  Fx b1 = debris; b1.c0 = {201, 138, 75}; b1.c1 = {150, 95, 50}; add("EFFECT_BRICK1", b1);
  Fx b2 = debris; b2.c0 = {190, 180, 170}; b2.c1 = {130, 120, 110}; add("EFFECT_BRICK2", b2);
  Fx b3 = debris; b3.c0 = violet; b3.c1 = violet2; b3.images[1] = "IMAGE_PART_SMOKE"; add("EFFECT_BRICK3", b3);

  // Fireworks: the burst first, then the rockets that end in it.
  Fx burst;
  // The burst is a spark-and-star explosion in every direction (dir 0..360) with additive blend.
  // EFFECT_SALUTE below names it as its Salute emitter.
  burst.images[0] = "IMAGE_PART_SPARK";
  burst.blend = 4; burst.gen = 1000; burst.timeout = 40; burst.life = {900, 1500};
  // This second assignment to gen is the one written, so the burst file reads GenSpeed 1500.
  burst.images[1] = "IMAGE_PART_STAR"; burst.gen = 1500;
  burst.speed = {1.5, 4}; burst.dir = {0, 360}; burst.gravy = 0.03; burst.rot = {-5, 5}; burst.alpha_start = 1;
  burst.alpha_end = 0; burst.scale_start = 1.3; burst.scale_end = 0.2; burst.c0 = {255, 214, 96}; burst.c1 = {255, 80, 130};
  add("EFFECT_SALUTE_BURST", burst);
  Fx salute;
  salute.images[0] = "IMAGE_PART_SPARK";
  salute.blend = 4; salute.gen = 3; salute.timeout = 2500; salute.life = {900, 1300};
  // Rockets start spread over ±250 horizontally, rise at a speedy of -7..-5 and are pulled back by
  // gravy 0.06. A low gen of 3 keeps them sparse over the 2500 timeout.
  salute.posx = {-250, 250}; salute.speedy = {-7, -5}; salute.speedx = {-0.6, 0.6}; salute.gravy = 0.06;
  salute.alpha_start = 1; salute.alpha_end = 0.8; salute.c0 = gold; salute.c1 = white; salute.salute = "EFFECT_SALUTE_BURST";
  add("EFFECT_SALUTE", salute);

  Fx stars;
  stars.images[0] = "IMAGE_PART_STAR";
  stars.blend = 4; stars.gen = 120; stars.timeout = 300; stars.life = {700, 1100}; stars.speed = {0.8, 2.5};
  stars.dir = {0, 360}; stars.rot = {-4, 4}; stars.scale_start = 1.2; stars.scale_end = 0.2; stars.c0 = gold; stars.c1 = gold2;
  add("EFFECT_STARS_04", stars);
  Fx tb = stars;
  // This copy of stars replaces most motion and colour fields but keeps the star rotation range
  // and additive blend it copied.
  tb.images[0] = "IMAGE_PART_SPARK"; tb.images[1] = "IMAGE_PART_STAR"; tb.gen = 400; tb.timeout = 120;
  tb.life = {700, 1200}; tb.dir = {0, 360}; tb.speed = {1.5, 3.5}; tb.gravy = 0.02; tb.scale_start = 1.5;
  tb.scale_end = 0.3; tb.c0 = {255, 244, 190}; tb.c1 = {120, 220, 255};
  add("EFFECT_TIME_BONUS", tb);
  Fx tr;
  tr.images[0] = "IMAGE_PART_SPARK"; tr.images[1] = "IMAGE_PART_STAR";
  // With no timeout, the trophy glitter keeps emitting; zigzag makes particles weave as they drift
  // up slowly.
  tr.blend = 4; tr.gen = 15; tr.life = {1200, 2000}; tr.posx = {-60, 60}; tr.posy = {-40, 40}; tr.speedy = {-0.4, -0.1};
  tr.alpha_start = 0.9; tr.alpha_end = 0; tr.c0 = gold; tr.c1 = white; tr.zigzag = true; tr.zz_radius = 5; tr.zz_speed = 3;
  add("EFFECT_TROPHY_01", tr);
  Fx ts = stars;
  // This copy of stars differs in timeout 0, so the star trail runs on at a lower rate and speed.
  ts.gen = 40; ts.timeout = 0; ts.life = {400, 800}; ts.speed = {0.2, 0.8};
  add("EFFECT_TROPHY_STAR_01", ts);

  // Weather (emitted from (0, 0) over the whole village, which spans about -720 .. 1970).
  Fx rain;
  rain.images[0] = "IMAGE_PART_DROP";
  // posx spans -760..2000, just beyond the village span in the comment above. posy starts slightly
  // above the origin, so drops fall in from the top.
  rain.gen = 150; rain.life = {900, 1200}; rain.posx = {-760, 2000}; rain.posy = {-60, -10};
  rain.speedx = {-1.4, -1.0}; rain.speedy = {9, 11}; rain.alpha_start = 0.55; rain.alpha_end = 0.45;
  rain.c0 = {180, 200, 230}; rain.c1 = {180, 200, 230};
  add("EFFECT_RAIN", rain);
  Fx snow;
  snow.images[0] = "IMAGE_PART_SNOW";
  snow.gen = 70; snow.life = {7000, 9000}; snow.posx = {-760, 2000}; snow.posy = {-40, -10};
  snow.speedy = {0.8, 1.6}; snow.speedx = {-0.3, 0.2}; snow.wobble = true; snow.rot = {-1, 1};
  // Only start2 is set, so Xml writes end2 as scale_end, which is 1.0.
  snow.scale_start = 0.6; snow.scale_end = 1.0; snow.scale_start2 = 1.0; snow.alpha_start = 0.95; snow.alpha_end = 0.7;
  snow.c0 = white; snow.c1 = white;
  add("EFFECT_SNOW", snow);

  // Waterfalls: falling water at the lip, foam at the foot.
  Fx fall;
  fall.images[0] = "IMAGE_PART_DROP"; fall.images[1] = "IMAGE_PART_BUBBLE";
  // Drops and bubbles share one stream: they fall from ±12 around the lip with a small downward
  // gravity and fade from 0.8 to 0.1.
  fall.gen = 70; fall.life = {700, 1000}; fall.posx = {-12, 12}; fall.speedy = {2, 3}; fall.gravy = 0.05;
  fall.alpha_start = 0.8; fall.alpha_end = 0.1; fall.c0 = water; fall.c1 = water2;
  add("EFFECT_WATERFALL", fall);
  Fx foam;
  foam.images[0] = "IMAGE_PART_SMOKE";
  foam.gen = 25; foam.life = {700, 1100}; foam.posx = {-18, 18}; foam.speed = {0.3, 0.9}; foam.dir = {110, 250};
  foam.scale_start = 0.3; foam.scale_end = 1.2; foam.alpha_start = 0.7; foam.alpha_end = 0; foam.c0 = white; foam.c1 = water;
  add("EFFECT_WATERFALL2", foam);
  // The third and fourth variants are wider, denser copies of the fall and foam.
  Fx fall3 = fall; fall3.posx = {-16, 16}; fall3.gen = 90; add("EFFECT_WATERFALL3", fall3);
  Fx foam4 = foam; foam4.posx = {-24, 24}; foam4.gen = 30; add("EFFECT_WATERFALL4", foam4);

  // Chimney smoke.
  Fx smoke;
  smoke.images[0] = "IMAGE_PART_SMOKE";
  // Smoke rises slowly, drifts right through a positive speedx, grows from 0.4 to 3.0 and fades
  // out over 2.5..3.5 seconds of life.
  smoke.gen = 14; smoke.life = {2500, 3500}; smoke.posx = {-4, 4}; smoke.speedy = {-0.7, -0.4}; smoke.speedx = {0.1, 0.35};
  smoke.rot = {-0.5, 0.5}; smoke.scale_start = 0.4; smoke.scale_end = 3.0; smoke.alpha_start = 0.8; smoke.alpha_end = 0;
  smoke.c0 = grey; smoke.c1 = grey2;
  add("EFFECT_SMOKE_PIPE_LITTLE", smoke);
  Fx smoke_big = smoke; smoke_big.gen = 20; smoke_big.scale_start = 0.6; smoke_big.scale_end = 4.2;
  add("EFFECT_SMOKE_PIPE_BIG", smoke_big);

  // Building.
  Fx build;
  build.images[0] = "IMAGE_PART_DUST"; build.images[1] = "IMAGE_PART_DEBRIS";
  // The building cloud mixes dust and debris pictures under a single colour ramp, across ±40 px,
  // for 250 ticks of timeout.
  build.gen = 400; build.timeout = 250; build.life = {700, 1300}; build.posx = {-40, 40}; build.posy = {-10, 10};
  build.speed = {1, 3}; build.dir = {90, 270}; build.gravy = 0.04; build.scale_start = 0.8; build.scale_end = 2.2;
  build.alpha_start = 0.85; build.alpha_end = 0; build.c0 = sand; build.c1 = sand2;
  add("EFFECT_UPGRADE_BUILD", build);
  // This copies the brick debris rather than build, so it keeps the debris picture, rotation,
  // shadow and brick colours.
  Fx bricks = debris; bricks.gen = 400; bricks.timeout = 200; bricks.posx = {-40, 40}; bricks.speed = {2, 4};
  add("EFFECT_UPGRADE_BRICKS", bricks);
  Fx before;
  before.images[0] = "IMAGE_PART_DUST";
  before.gen = 10; before.life = {800, 1400}; before.posx = {-40, 40}; before.posy = {-6, 6}; before.speed = {0.3, 0.8};
  before.dir = {135, 225}; before.scale_start = 0.5; before.scale_end = 1.6; before.alpha_start = 0.6; before.alpha_end = 0;
  before.c0 = sand; before.c1 = sand2;
  add("EFFECT_UPGRADE_BUILD_BEFORE", before);
  Fx before2;
  before2.images[0] = "IMAGE_PART_SPARK";
  before2.blend = 4; before2.gen = 8; before2.life = {600, 1000}; before2.posx = {-45, 45}; before2.posy = {-50, 10};
  before2.speedy = {-0.6, -0.2}; before2.alpha_start = 1; before2.alpha_end = 0; before2.c0 = gold; before2.c1 = gold2;
  add("EFFECT_UPGRADE_BUILD_BEFORE2", before2);
  // The snow version of before swaps in the flake picture and an icy ramp, and ends at scale 1.0
  // instead of 1.6.
  Fx bsnow = before; bsnow.images[0] = "IMAGE_PART_SNOW"; bsnow.c0 = white; bsnow.c1 = ice; bsnow.scale_end = 1.0;
  add("EFFECT_UPGRADE_BUILD_SNOW", bsnow);
  Fx bsnow2 = before2; bsnow2.c0 = ice; bsnow2.c1 = ice2; add("EFFECT_UPGRADE_BUILD_SNOW2", bsnow2);
  // The under-construction cloud is a copy of before with a long 3000 timeout and a darker earth
  // ramp.
  Fx under = before; under.gen = 20; under.timeout = 3000; under.c0 = {190, 170, 140}; under.c1 = {150, 130, 100};
  add("EFFECT_UPGRADE_BUILD_UNDER", under);
  Fx road2 = build; road2.c0 = {200, 190, 175}; road2.c1 = {150, 140, 130}; road2.posx = {-60, 60};
  add("EFFECT_UPGRADE_BUILD_ROAD2", road2);
  Fx beam;
  beam.images[0] = "IMAGE_PART_BEAM";
  // Beams fall fast with speedy 7..9 and stay visible, fading only from 0.9 to 0.3.
  beam.blend = 4; beam.gen = 20; beam.life = {700, 900}; beam.posx = {-10, 10}; beam.speedy = {7, 9};
  beam.alpha_start = 0.9; beam.alpha_end = 0.3; beam.c0 = gold; beam.c1 = {255, 240, 200};
  add("EFFECT_BEAM", beam);
  Fx beam_snow = beam; beam_snow.c0 = ice; beam_snow.c1 = white; add("EFFECT_BEAM_SNOW", beam_snow);
  // This copy of the star effect uses a higher rate and a short timeout, turning it into a
  // one-shot burst.
  Fx after = stars; after.gen = 300; after.timeout = 100; after.speed = {1, 3.5}; add("EFFECT_AFTER_BEAM", after);

  // Village life and the invasion.
  Fx path;
  path.images[0] = "IMAGE_PART_FOOTPRINT";
  // With no position or speed ranges, footprints appear at the emitter point and fade over three
  // to four seconds.
  path.gen = 100; path.timeout = 10; path.life = {3000, 4000}; path.alpha_start = 0.7; path.alpha_end = 0;
  path.c0 = {150, 180, 210}; path.c1 = {150, 180, 210};
  add("EFFECT_PATH", path);
  // The second pair of colour assignments below overwrites these, so the village smoke is written
  // with {190,110,220} to {110,60,140}.
  Fx evil = smoke; evil.c0 = violet; evil.c1 = violet2; evil.gen = 16; evil.speedy = {-0.8, -0.4};
  evil.c0 = {190, 110, 220}; evil.c1 = {110, 60, 140};
  add("EFFECT_SMOKE01_VILLAGE", evil);
  Fx evil2 = evil; evil2.scale_end = 4.0; evil2.gen = 12; add("EFFECT_SMOKE02_VILLAGE", evil2);
  Fx pclick;
  pclick.images[0] = "IMAGE_PART_SPARK"; pclick.images[1] = "IMAGE_PART_SMOKE";
  pclick.blend = 3; pclick.gen = 200; pclick.timeout = 60; pclick.life = {300, 600}; pclick.speed = {0.8, 2};
  pclick.dir = {0, 360}; pclick.scale_start = 0.6; pclick.scale_end = 0.2; pclick.alpha_start = 1; pclick.alpha_end = 0;
  pclick.c0 = {230, 120, 255}; pclick.c1 = violet2;
  add("EFFECT_PARAZITE_CLICK", pclick);
  // The explosion switches pclick to additive blend, with more, faster and larger particles.
  Fx pexp = pclick; pexp.gen = 500; pexp.timeout = 120; pexp.speed = {1.5, 4}; pexp.scale_start = 1.2;
  pexp.life = {500, 900}; pexp.blend = 4; pexp.scale_end = 0.3; pexp.c0 = {255, 150, 255}; pexp.c1 = {140, 60, 200};
  add("EFFECT_PARAZITE_EXPLODE", pexp);
  Fx portal = evil; portal.c0 = {140, 120, 230}; portal.c1 = {60, 40, 120}; add("EFFECT_PORTAL_SMOKE", portal);
  // Zeroing speedx and narrowing speedy and dir leaves the zeppelin trail nearly still, and gen 6
  // keeps it thin.
  Fx zep = smoke; zep.dir = {260, 280}; zep.speed = {0.4, 0.8}; zep.speedx = {0, 0}; zep.speedy = {-0.2, 0};
  zep.gen = 6; add("EFFECT_ZEPPELIN_SMOKE", zep);

  // Effects of the puzzle screen (names chosen by the data set).
  Fx sparks;
  sparks.images[0] = "IMAGE_PART_SPARK";
  sparks.blend = 4; sparks.gen = 400; sparks.timeout = 80; sparks.life = {400, 800}; sparks.speed = {1.5, 3.5};
  sparks.dir = {0, 360}; sparks.gravy = 0.05; sparks.alpha_start = 1; sparks.alpha_end = 0; sparks.c0 = gold; sparks.c1 = gold2;
  add("EFFECT_SPARKS", sparks);
  // The puff is a copy of dust spread in every direction, with a white-to-grey ramp and a smaller
  // final scale of 2.
  Fx puff = dust; puff.gen = 200; puff.timeout = 80; puff.speed = {0.5, 1.5}; puff.dir = {0, 360}; puff.c0 = white;
  puff.c1 = grey; puff.scale_end = 2;
  add("EFFECT_PUFF", puff);
  Fx coins;
  coins.images[0] = "IMAGE_PART_COIN";
  coins.gen = 200; coins.timeout = 100; coins.life = {800, 1200}; coins.speed = {2, 4}; coins.dir = {140, 220};
  // frame 0..7 spans the coin strip's eight frames. A high gravy of 0.15 makes the coins arc down,
  // and their shadows are on.
  coins.gravy = 0.15; coins.frame = {0, 7}; coins.animspeed = {40, 70}; coins.alpha_start = 1; coins.alpha_end = 0.6;
  coins.c0 = white; coins.c1 = white; coins.shadow = true;
  add("EFFECT_COINS", coins);
  Fx iceburst;
  iceburst.images[0] = "IMAGE_PART_SHARD";
  // The ice burst is a shard explosion in every direction that picks one of the four shard
  // rotations per particle and spins.
  iceburst.gen = 300; iceburst.timeout = 80; iceburst.life = {500, 900}; iceburst.speed = {1.5, 3.5}; iceburst.dir = {0, 360};
  iceburst.gravy = 0.1; iceburst.frame = {0, 3}; iceburst.rot = {-6, 6}; iceburst.alpha_start = 1; iceburst.alpha_end = 0;
  iceburst.c0 = white; iceburst.c1 = ice;
  add("EFFECT_ICE", iceburst);
  Fx frost;
  frost.images[0] = "IMAGE_PART_SNOW";
  frost.gen = 30; frost.life = {800, 1400}; frost.posx = {-30, 30}; frost.posy = {-30, 30}; frost.speedy = {-0.3, 0.3};
  frost.rot = {-2, 2}; frost.alpha_start = 0.9; frost.alpha_end = 0; frost.c0 = white; frost.c1 = ice;
  add("EFFECT_FROST", frost);
  // This copy of the village smoke keeps its purple ramp at a lower rate.
  Fx psmoke = evil; psmoke.gen = 12; add("EFFECT_PARAZITE_SMOKE", psmoke);
  Fx bubbles;
  bubbles.images[0] = "IMAGE_PART_BUBBLE";
  bubbles.gen = 6; bubbles.life = {1500, 2500}; bubbles.posx = {-200, 200}; bubbles.speedy = {-0.8, -0.4};
  bubbles.wobble = true; bubbles.alpha_start = 0.8; bubbles.alpha_end = 0.2; bubbles.c0 = white; bubbles.c1 = water;
  add("EFFECT_BUBBLES", bubbles);
  Fx splash;
  splash.images[0] = "IMAGE_PART_DROP";
  splash.gen = 300; splash.timeout = 80; splash.life = {400, 700}; splash.posx = {-10, 10}; splash.speed = {1.5, 3};
  splash.dir = {140, 220}; splash.gravy = 0.15; splash.alpha_start = 0.9; splash.alpha_end = 0; splash.c0 = water; splash.c1 = water2;
  add("EFFECT_SPLASH", splash);
  // This copy of bubbles narrows the stream to ±3 px, rises faster, and uses a short-lived red
  // ramp.
  Fx thermo = bubbles; thermo.posx = {-3, 3}; thermo.speedy = {-1.2, -0.8}; thermo.c0 = {255, 200, 190};
  thermo.c1 = {255, 120, 100}; thermo.life = {600, 1000};
  add("EFFECT_THERMOMETER", thermo);
  Fx rayburst = sparks; rayburst.c0 = {255, 150, 130}; rayburst.c1 = {255, 60, 40}; rayburst.gen = 400;
  add("EFFECT_RAY_BURST", rayburst);
  // Setting timeout to 0 turns the one-shot spark burst into a continuous low-rate emitter.
  Fx raysparks = sparks; raysparks.timeout = 0; raysparks.gen = 40; raysparks.c0 = {255, 180, 160}; raysparks.c1 = {255, 80, 60};
  add("EFFECT_RAY_SPARKS", raysparks);

  // Camp fire and geyser.
  Fx flame;
  flame.images[0] = "IMAGE_PART_FLAME";
  flame.blend = 4; flame.gen = 30; flame.life = {500, 800}; flame.posx = {-10, 10}; flame.speedy = {-1.2, -0.7};
  flame.scale_start = 1.0; flame.scale_end = 0.2; flame.alpha_start = 0.9; flame.alpha_end = 0; flame.c0 = fire; flame.c1 = fire2;
  add("EFFECT_FIRE_BODY", flame);
  Fx flame2 = flame; flame2.gen = 18; flame2.posx = {-6, 6}; flame2.scale_start = 0.7; add("EFFECT_FIRE_BODY2", flame2);
  Fx fsmoke = smoke; fsmoke.gen = 12; fsmoke.c0 = {140, 130, 128}; fsmoke.c1 = {95, 95, 105}; add("EFFECT_FIRE_SMOKE", fsmoke);
  Fx fsmoke2 = fsmoke; fsmoke2.gen = 8; add("EFFECT_FIRE_SMOKE2", fsmoke2);
  // The negative gravy of -0.01 lets fire sparks drift slightly upward instead of falling.
  Fx fsparks = sparks; fsparks.timeout = 0; fsparks.gen = 22; fsparks.dir = {150, 210}; fsparks.speed = {1, 2.4};
  fsparks.life = {600, 1100}; fsparks.posx = {-10, 10}; fsparks.scale_start = 0.9; fsparks.scale_end = 0.3;
  fsparks.gravy = -0.01; fsparks.c0 = fire; fsparks.c1 = fire2; add("EFFECT_FIRE_SPARKS", fsparks);
  Fx fsparks2 = fsparks; fsparks2.gen = 12; add("EFFECT_FIRE_SPARKS2", fsparks2);
  // The geyser is a copy of the waterfall with speedy flipped to -7..-5 and stronger gravity, so
  // the drops and bubbles shoot up and fall back.
  Fx geyser = fall; geyser.speedy = {-7, -5}; geyser.gravy = 0.15; geyser.posx = {-6, 6}; geyser.gen = 80;
  add("EFFECT_GEYSER", geyser);
}

}  // namespace velmora::datagen
