// The ground of each village: where villagers may walk, and the landmarks
// (cliffs, water, palms, pines, rocks) that the background paints at the
// same places.
#pragma once

#include <vector>

namespace velmora::datagen::village {

struct Prop {
  enum Kind { Palm, Pine, Rock, Bush, Cactus, Snowman, Crate } kind;
  double x, y, size;  // foot point, height
};

struct Ground {
  bool snow = false;
  std::vector<Prop> props;
  // True where a villager may stand (open ground, no water, cliff or prop).
  bool Open(double x, double y) const;
  // The pieces used by both the test above and the painter.
  double BackLine(double x) const;  // ground starts below this y
  double ShoreX(double y) const;    // desert: the west shore (gorge and sea) at this y
  double StreamX(double y) const;   // snow: the stream's middle at this y
};

const Ground& DesertGround();
const Ground& SnowGround();

}  // namespace velmora::datagen::village
