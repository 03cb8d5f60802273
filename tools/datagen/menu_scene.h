// Where the title screen's village huts stand in its scene picture. Kept
// apart so that the layout check of the title screen (the huts stay clear
// of the hanging signs however they swing) reads the same table the
// picture is painted from.
#pragma once

namespace velmora::datagen {

struct MenuHut {
  int kind;          // the building painter's hut kind
  double x, y, s;    // centre x, top y of the picture, its size (square)
};

// Back to front. The signs hang at x 143-357 and 443-657 down to y 415 at
// rest; the roofs start below them, and the greeting plate (x 245-555 from
// y 496) and the peeking creature (x 713 from y 542) keep their corners.
inline constexpr MenuHut kMenuHuts[] = {
    {0, 118, 425, 105},
    {1, 196, 462, 82},
    {3, 618, 432, 112},
    {2, 708, 458, 78},
};

// The highest point of any hut kind's roof, as a share of its size.
inline constexpr double kHutRoofTop = 0.25;

}  // namespace velmora::datagen
