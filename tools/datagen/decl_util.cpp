/*
 * Builds the shared looks used by the declarations: a text-style rule, a look for each character,
 * and two Painter factories. Style derives the outline and shadow from the type size and switches
 * to a light rim when the ink is dark. CharacterLook fills a CreatureLook for each Character.
 * PortraitPainter and WalkerPainter capture such a look by value in a lambda that draws one strip
 * frame through DrawCreature. PortraitPainter looks its character up itself, while WalkerPainter
 * takes a ready-made look, so callers can build plain villager looks without a Character.
 */
#include "decl_util.h"

#include <algorithm>
#include <cctype>

namespace velmora::datagen {

TextStyle Style(Face face, double size, RGB fill) {
  TextStyle st;
  st.face = face;
  st.size = size;
  st.fill = fill;
  // Outline and shadow grow with the type size but have floors of 1.5 px and 1 px. At size 17 the
  // outline stays 1.5 and the shadow 1.02; at size 64 they become 5.12 and 3.84.
  st.outline_width = std::max(1.5, size * 0.08);
  st.shadow = std::max(1.0, size * 0.06);
  // Dark ink gets a light rim instead of a dark one, so it stays readable.
  if (fill.r * 0.3 + fill.g * 0.59 + fill.b * 0.11 < 0.45) {
    // Brightness uses the 0.3/0.59/0.11 weights. The default cream fill scores about 0.96, far
    // above the 0.45 cut, so only dark inks reach this branch, which also thins the rim and drops
    // the shadow.
    st.outline = Lighten(pal::kParchment, 0.5);
    st.outline_width = std::max(1.0, size * 0.06);
    st.shadow = 0;
  }
  return st;
}

// Any field a case leaves unset keeps CreatureLook's default, and Villager sets only its fill. The
// extra string is SVG markup for the headgear or features; its coordinates run roughly 0 to 100
// across, and some y values are negative.
CreatureLook CharacterLook(Character c) {
  CreatureLook l;
  switch (c) {
    case Character::Redrice:
      l.fill = pal::kBlock[0];
      l.mark = 0;
      l.scale = 0.82;
      l.mouth = 4;
      // A tilted blue cap with a golden band.
      l.extra =
          "<g transform='rotate(-10 50 6)'>"
          "<path d='M24 8 Q26 -16 50 -17 Q74 -16 76 8 Z' fill='#3b5bb5' stroke='#1d2d63' stroke-width='3'/>"
          "<rect x='25' y='1' width='50' height='6' fill='#f2c230' stroke='#8a6a10' stroke-width='1.5'/>"
          "<path d='M70 6 Q92 4 96 12 Q84 14 70 10 Z' fill='#2c4795' stroke='#1d2d63' stroke-width='2.5'/>"
          "<circle cx='50' cy='-17' r='4' fill='#f2c230' stroke='#8a6a10' stroke-width='1.5'/></g>";
      break;
    case Character::Ello:
      l.fill = pal::kBlock[3];
      l.mark = 3;
      l.scale = 0.84;
      l.mouth = 0;
      // Orange curls and a flower.
      l.extra =
          "<path d='M26 12 Q22 -8 40 -6 Q36 2 44 8 Q46 -14 62 -8 Q56 0 60 9 Q70 -6 80 6 Q72 8 74 14 Z' "
          "fill='#e0662a' stroke='#8a3a14' stroke-width='2.5' stroke-linejoin='round'/>"
          "<g transform='translate(74 6)'><circle r='5' cx='0' cy='-6' fill='#ff8fb8'/><circle r='5' cx='6' cy='0' "
          "fill='#ff8fb8'/><circle r='5' cx='0' cy='6' fill='#ff8fb8'/><circle r='5' cx='-6' cy='0' fill='#ff8fb8'/>"
          "<circle r='4' fill='#ffe066' stroke='#b8860b' stroke-width='1'/></g>";
      break;
    case Character::Nameless:
      l.fill = pal::kBlock[1];
      l.mark = 1;
      l.scale = 0.86;
      l.mouth = 2;
      l.extra =
          "<path d='M50 9 Q48 -2 53 -8' stroke='#2f6b2a' stroke-width='3' fill='none'/>"
          "<path d='M53 -7 Q68 -14 72 -1 Q59 2 53 -7 Z' fill='#6cd05a' stroke='#2f6b2a' stroke-width='2'/>";
      break;
    case Character::Orbus:
      l.fill = Hex(0x5C8FE8);
      l.mark = 2;
      l.scale = 0.86;
      l.mouth = 0;
      l.extra =
          "<path d='M50 9 L50 -4' stroke='#1d2d63' stroke-width='3'/>"
          "<circle cx='50' cy='-7' r='6' fill='#ffd34d' stroke='#8a6a10' stroke-width='2'/>";
      break;
    case Character::Yeti:
    case Character::EvilYeti:
      // Yeti and EvilYeti share one shape and differ only in fill, mouth and the evil flag.
      l.fill = c == Character::Yeti ? Hex(0xEEF4FA) : Hex(0xB7A9D0);
      l.mark = -1;
      l.scale = 0.86;
      l.mouth = c == Character::Yeti ? 4 : 1;
      l.evil = c == Character::EvilYeti;
      l.extra =
          "<path d='M20 14 Q6 4 12 -6 Q18 4 30 8 Z M80 14 Q94 4 88 -6 Q82 4 70 8 Z' fill='#d9c7a0' "
          "stroke='#7a6540' stroke-width='2.5'/>"
          "<path d='M8 40 l-6 4 l6 3 M8 58 l-6 4 l6 3 M92 40 l6 4 l-6 3 M92 58 l6 4 l-6 3' stroke='#8fa3b8' "
          "stroke-width='2.5' fill='none' stroke-linecap='round'/>";
      break;
    case Character::Elite:
    case Character::SmallElite:
      l.fill = Hex(0x8E9AAB);
      l.mark = 4;
      l.scale = 0.88;
      l.mouth = 2;
      // Only SmallElite is flagged evil; Elite gets false from the same comparison.
      l.evil = c == Character::SmallElite;
      l.extra =
          "<rect x='10' y='27' width='80' height='8' rx='4' fill='#5e3b1a' stroke='#3a2412' stroke-width='2'/>"
          "<circle cx='34' cy='44' r='16' fill='none' stroke='#c99a2e' stroke-width='4'/>"
          "<circle cx='66' cy='44' r='16' fill='none' stroke='#c99a2e' stroke-width='4'/>"
          "<rect x='44' y='-4' width='12' height='14' rx='2' fill='#b8b0a0' stroke='#5a5248' stroke-width='2'/>";
      break;
    case Character::Parazite:
      l.fill = pal::kParasite;
      l.mark = -1;
      l.evil = true;
      l.mouth = 3;
      l.scale = 0.86;
      l.extra =
          "<path d='M14 16 L4 0 L26 10 Z M36 9 L40 -8 L48 8 Z M56 8 L62 -8 L66 9 Z M76 10 L96 0 L86 16 Z' "
          "fill='#6b2d7a' stroke='#3a1850' stroke-width='2.5' stroke-linejoin='round'/>";
      break;
    case Character::BrownieFull:
      l.fill = Hex(0x7A4A22);
      l.mark = 5;
      l.evil = true;
      l.mouth = 1;
      l.scale = 0.88;
      l.extra =
          "<path d='M18 14 Q10 -6 30 -2 Q40 -14 52 -4 Q64 -14 74 -2 Q92 -6 84 14 Z' fill='#3e6b2a' "
          "stroke='#1f3a14' stroke-width='2.5'/>";
      break;
    case Character::Brownie:
      l.fill = Hex(0x8C5A2E);
      l.mark = 5;
      l.mouth = 3;
      l.scale = 0.88;
      l.extra =
          "<path d='M24 12 Q30 -10 50 -10 Q70 -10 76 12 Z' fill='#3e6b2a' stroke='#1f3a14' stroke-width='2.5'/>";
      break;
    case Character::BrownieGood:
      l.fill = Hex(0xB07A44);
      l.mark = 6;
      l.mouth = 4;
      l.scale = 0.86;
      l.extra =
          "<ellipse cx='50' cy='-4' rx='26' ry='6' fill='none' stroke='#ffd34d' stroke-width='4'/>"
          "<path d='M30 12 Q34 -2 50 -2 Q66 -2 70 12 Z' fill='#6cd05a' stroke='#2f6b2a' stroke-width='2.5'/>";
      break;
    case Character::Villager:
      l.fill = pal::kBlock[0];
      break;
  }
  return l;
}

Painter PortraitPainter(Character c) {
  CreatureLook look = CharacterLook(c);
  // The look is captured by value, so CharacterLook runs once per painter, not once per frame.
  return [look](cairo_t* cr, int frame, int w, int h) {
    // Frames 1 and 2 map to eye states 7 and 6. Frames 0 and 3 both use eye state 0, and frame 3
    // is then shaded.
    int eye = frame == 1 ? 7 : frame == 2 ? 6 : 0;
    DrawCreature(cr, look, eye, 0, 0, w, h);
    if (frame == 3) {
      // The shaded face of a speaker who is not talking.
      cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
      // Under the ATOP operator the grey wash lands only where the creature already covered pixels
      // and keeps their alpha, so the transparent area around the portrait stays clear.
      cairo_set_source_rgba(cr, 0.35, 0.35, 0.42, 0.55);
      cairo_paint(cr);
    }
  };
}

Painter WalkerPainter(CreatureLook look) {
  return [look](cairo_t* cr, int frame, int w, int h) {
    // Eight directions: 0 up, 1 up-right, 2 right, 3 down-right, 4 down,
    // 5 down-left, 6 facing the viewer, 7 left. The eyes look that way.
    static const int kEyes[8] = {1, 4, 4, 3, 3, 2, 0, 2};
    // The lambda is not mutable, so the captured look is const; a copy is needed to set squash for
    // each frame.
    CreatureLook l = look;
    // Odd frames (1, 3, 5, 7) get a squash of 0.25, and even frames none.
    l.squash = (frame % 2) ? 0.25 : 0;
    // The body is inset 2 px on every side. Indexing with frame % 8 keeps kEyes in range even for
    // frame numbers past 7.
    DrawCreature(cr, l, kEyes[frame % 8], 2, 2, w - 4, h - 4);
  };
}

}  // namespace velmora::datagen
