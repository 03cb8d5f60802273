// Pixel-collision layers: images drawn at a position are also registered on
// one or more layers (bits of a 32-bit mask); a query tells which registered
// images cover a point with an opaque texel (alpha >= 0.5). Used for
// pixel-exact hit tests of pictures.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/image.h"

namespace velmora {

struct TCollisionHit {
  TImageRef image;
  int frame = 0;
  int64_t tag = 0;
};

// Registers frame `frame` of the image as drawn at (x, y) under the current
// drawing state (image handle, rotation, scale, origin) on every layer set in
// `layers`. `tag` is returned by queries.
void CollideImage(const TImageRef& img, float x, float y, int frame, uint32_t layers,
                  int64_t tag = 0);
// Every registration on any of `layers` that covers canvas point (x, y) with
// an opaque texel, in registration order.
std::vector<TCollisionHit> CollidePoint(float x, float y, uint32_t layers);
// Forgets the registrations on the given layers (all by default).
void ResetCollisions(uint32_t layers = 0xFFFFFFFFu);

}  // namespace velmora
