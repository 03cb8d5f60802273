// Helpers shared by the declaration files: styles, the cast of characters.
#pragma once

#include <string>

#include "core/bytes.h"
#include "paint.h"

namespace velmora::datagen {

using velmora::Lower;  // the game's own, so names fold the same way on both sides
TextStyle Style(Face face, double size, RGB fill = {1.0, 0.957, 0.839});

// The speaking and walking characters, each a block creature with its own look.
enum class Character {
  Redrice, Ello, Nameless, Orbus, Yeti, EvilYeti, Elite, SmallElite, Parazite, BrownieFull, Brownie,
  BrownieGood, Villager
};
CreatureLook CharacterLook(Character c);
// Portrait strip: 0 eyes open, 1 half closed, 2 closed, 3 shaded.
Painter PortraitPainter(Character c);
// Eight-direction walking strip of a villager body (frame 6 faces the viewer).
Painter WalkerPainter(CreatureLook look);

// Village buildings (0 hut, 1 hut2, 2 hut3, 3 tavern, ...) and the airship,
// shared with the menu scenes.
Painter HutPainter(int kind, bool snow);
void DrawAirship(cairo_t* cr, int w, int h);

}  // namespace velmora::datagen
