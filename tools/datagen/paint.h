// Reusable painters of the house style: panels, plank buttons, captions,
// block creatures, icons, glows and scenes. Every declaration file builds its
// pictures from these.
#pragma once

#include <string>

#include "art.h"
#include "manifest.h"

namespace velmora::datagen {

// Button faces: 0 normal, 1 hover, 2 pressed, 3 locked.
enum ButtonState { kNormal = 0, kHover = 1, kPressed = 2, kLocked = 3 };

// Draws a rounded wooden plank with a painted caption into (x, y, w, h).
void DrawPlank(cairo_t* cr, double x, double y, double w, double h, const std::string& caption,
               int state, RGB tint = {0, 0, 0}, double tint_amount = 0);
// A strip of plank buttons (frame = state) or one face when `face` >= 0.
Painter ButtonPainter(const std::string& caption, int face = -1, RGB tint = {0, 0, 0},
                      double tint_amount = 0);
// Round icon buttons (arrows, cross, check): frame = state, or one face.
enum class Glyph { Left, Right, Up, Down, Cross, Check, Play, Pause, Menu, Trophy, Build, Back, Skip,
                   Question, Random, Dice };
void DrawGlyph(cairo_t* cr, Glyph g, double cx, double cy, double s, RGB col);
Painter RoundButtonPainter(Glyph g, int face = -1, RGB base = {0.71, 0.48, 0.24});

// A parchment panel in a carved wooden frame; `title` is painted on a plank
// at the top when not empty.
void DrawPanel(cairo_t* cr, double x, double y, double w, double h, double border = 14);
Painter PanelPainter(const std::string& title = "", double border = 14);

// A painted caption picture.
Painter CaptionPainter(const std::string& text, TextStyle st);

// Block creatures. colour 0..6 (palette), eye frame as in the blocks' strips:
// 0 neutral, 1 up, 2 left, 3 down, 4 right, 5 ouch, 6 blink, 7 half closed.
struct CreatureLook {
  RGB fill;
  int mark = 0;        // 0..6 shape, -1 none
  std::string extra;   // extra SVG drawn on top (hats, hair, spikes)
  bool evil = false;   // glowing red eyes
  double squash = 0;   // -1..1, vertical squash (hop frames)
  int mouth = 0;       // 0 smile, 1 open, 2 flat, 3 worried, 4 grin
  double scale = 1;    // body scale about the bottom centre (room for hats)
};
void DrawCreature(cairo_t* cr, const CreatureLook& look, int eye_frame, double x, double y, double w,
                  double h);
Painter CreaturePainter(CreatureLook look, int eye_frame = -1);  // -1: frame = eye frame

// Soft radial glow.
Painter GlowPainter(RGB col, double falloff = 1.0, double alpha = 1.0);

// Icons.
void DrawCoin(cairo_t* cr, double cx, double cy, double r);
void DrawStarShape(cairo_t* cr, double cx, double cy, double r, RGB col);
void DrawGear(cairo_t* cr, double cx, double cy, double r, int teeth, double angle, RGB col);
void DrawWoodRect(cairo_t* cr, double x, double y, double w, double h, double r, RGB base);
void DrawRope(cairo_t* cr, double x0, double y0, double x1, double y1, double thick);
// A palm or a snowy pine of height s standing at (x, y).
void DrawPalm(cairo_t* cr, double x, double y, double s, double lean);
void DrawPine(cairo_t* cr, double x, double y, double s, RGB col);

// Scenes.
void DrawSky(cairo_t* cr, double w, double h, RGB top, RGB low);
void DrawClouds(cairo_t* cr, double w, double h, uint32_t seed, double alpha = 0.9);
// Ribbons of northern light across `w`, starting near y `top`, `depth` tall.
void DrawAurora(cairo_t* cr, double w, double top, double depth, uint32_t seed, double alpha = 0.3);
enum class Island { Desert, DesertEvil, Snow, Snow2, SnowEvil };  // Snow2: the snow island at night
void DrawLandscape(cairo_t* cr, double w, double h, Island kind, uint32_t seed, bool with_sky);

// A first-version prop: a rounded shaded body with a small painted label,
// for objects that later work will draw in full.
Painter PropPainter(RGB base, const std::string& label = "", double corner = 0.3);

}  // namespace velmora::datagen
