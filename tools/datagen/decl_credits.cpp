// The credits picture (who made the game, the tools and libraries it is made
// with, the fonts and their licences) and the closing picture of the
// campaign.
#include <string>
#include <vector>

#include "art.h"
#include "decl_util.h"
#include "manifest.h"
#include "paint.h"

namespace velmora::datagen {

namespace {

// One line of the credits: an empty text with kind 4 is a gap.
struct CreditLine {
  const char* text;
  int kind;  // 0 title, 1 heading, 2 line, 3 small print, 4 gap
};

// Built once on the first call and returned by reference; the height and the painter both walk it
// in the same order.
const std::vector<CreditLine>& CreditLines() {
  static const std::vector<CreditLine> lines = {
      {"Velmora", 0},
      {"", 4},
      {"Game design", 1},
      {"The Velmora team", 2},
      {"", 4},
      {"Programming", 1},
      {"The Velmora team", 2},
      {"", 4},
      {"Pictures", 1},
      {"Drawn by our own generator", 2},
      {"with cairo and librsvg", 3},
      {"", 4},
      {"Music and sounds", 1},
      {"Synthesized by our own generator", 2},
      {"encoded with libvorbis and libogg", 3},
      {"", 4},
      {"Made with", 1},
      {"SDL2 - window, input and sound", 3},
      {"libpng and zlib - pictures", 3},
      {"libjpeg - photos and backdrops", 3},
      {"libvorbis - music", 3},
      {"cairo, librsvg and FreeType - the art tools", 3},
      {"GoogleTest - the tests", 3},
      {"", 4},
      {"Fonts", 1},
      {"Cherry Bomb - SIL Open Font License 1.1", 3},
      {"Comic Neue - SIL Open Font License 1.1", 3},
      {"Dosis - SIL Open Font License 1.1", 3},
      {"DejaVu - Bitstream Vera licence", 3},
      {"", 4},
      {"Testing", 1},
      {"Every block creature on the island", 2},
      {"", 4},
      {"Thank you for playing!", 0},
  };
  return lines;
}

TextStyle CreditStyle(int kind) {
  // Kind 3 and any other kind, gaps included, fall to small print; the painter skips gaps before
  // asking for a style.
  switch (kind) {
    case 0: return Style(Face::Display, 54, pal::kHighlight);
    case 1: return Style(Face::Display, 32, pal::kCream);
    case 2: return Style(Face::Comic, 28, Hex(0xFFFFFF));
    default: return Style(Face::Comic, 23, Hex(0xF3EBD8));
  }
}

// A gap advances 34 px; other lines advance by their style's size times 1.3, or 1.35 for small
// print: a heading moves 41.6 px and small print 31.05.
double LineStep(int kind) {
  if (kind == 4) return 34;
  return CreditStyle(kind).size * (kind == 3 ? 1.35 : 1.3);
}

}  // namespace

// Height of the credits picture: every line, with room for the creatures
// at the end.
int CreditsHeight() {
  // Starts at the same 40 and uses the same steps as PaintCreditsPicture so every line fits; the
  // extra 130 px hold the creature row, whose highest top is 98 px from the bottom.
  double y = 40;
  for (const auto& l : CreditLines()) y += LineStep(l.kind);
  return (int)y + 130;
}

void PaintCreditsPicture(cairo_t* cr, int, int w, int h) {
  double y = 40;
  for (const auto& l : CreditLines()) {
    if (l.kind != 4) {
      const TextStyle st = CreditStyle(l.kind);
      // Lines are centred and shrunk to fit 12 px inside each edge.
      DrawText(cr, FitText(st, l.text, w - 24), l.text, w / 2.0, y);
    }
    y += LineStep(l.kind);
  }
  // Seven creatures, one of each colour, waving goodbye.
  const double size = 56, gap = 14;
  // The row is 7*56 + 6*14 = 476 px wide, so on 600 px x0 is 62.
  const double x0 = (w - (7 * size + 6 * gap)) / 2.0;
  for (int i = 0; i < 7; ++i) {
    CreatureLook look;
    look.fill = pal::kBlock[i];
    look.mark = i;
    look.mouth = i % 2 ? 4 : 0;
    // Odd creatures sit 12 px higher and smile; every third one has eyes style 6.
    DrawCreature(cr, look, i % 3 == 0 ? 6 : 0, x0 + i * (size + gap), h - size - 30 - (i % 2) * 12, size, size);
  }
}

void PaintGameComplete(cairo_t* cr, int, int w, int h) {
  DrawLandscape(cr, w, h, Island::Desert, 117, true);
  // The airship over the islands.
  cairo_save(cr);
  cairo_translate(cr, w * 0.56, 70);
  DrawAirship(cr, 300, 150);
  cairo_restore(cr);
  // Everyone who helped, gathered on the shore.
  const double size = 70;
  // Seven creatures 90 px apart from x 95; the last one starts at 635 and ends at 705.
  for (int i = 0; i < 7; ++i) {
    CreatureLook look;
    look.fill = pal::kBlock[i];
    look.mark = i;
    look.mouth = 4;
    DrawCreature(cr, look, 0, 95 + i * 90, h - 150 - (i % 2) * 18, size, size);
  }
  TextStyle title = Style(Face::Display, 72, pal::kHighlight);
  title.outline_width = 6;
  title.shadow = 4;
  DrawText(cr, FitText(title, "Well played!", w - 80), "Well played!", w / 2.0, 250);
  TextStyle sub = Style(Face::Comic, 32, Hex(0xFFFFFF));
  DrawText(cr, FitText(sub, "Both islands are safe and their villages thrive.", w - 60),
           "Both islands are safe and their villages thrive.", w / 2.0, 318);
  TextStyle hint = Style(Face::Comic, 24, pal::kCream);
  DrawText(cr, hint, "Click to see who made the game", w / 2.0, h - 40.0);
}

void DeclareCredits(Manifest& m) {
  // The credits picture's height follows the line list, so adding lines makes it taller.
  m.Image("IMAGE_CREDITS_TEXT", "Map", "data/img/credits/text.png", 600, CreditsHeight()).Paint(PaintCreditsPicture);
  // The closing picture is a loose JPEG, declared by path rather than by identifier.
  m.Loose("data/img/game/gamecomplete.jpg", 800, 600).Jpeg().Paint(PaintGameComplete);
}

}  // namespace velmora::datagen
