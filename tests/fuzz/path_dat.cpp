// "_path.dat": loading never crashes or allocates beyond the input, and
// pieces riding what was loaded never get NaN coordinates.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/stream.h"
#include "physics/static_path.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream s(data, size);
  TStaticPath path;
  if (!path.Load(s)) return 0;
  TPhysEngine e;
  path.Physics = &e;
  // A two-segment piece on each of the first few path ids.
  int made = 0;
  for (auto it = path.Waypoints.begin(); it.Valid() && made < 4; it.Next()) {
    if (it->id == 0 || !path.Piece(it->id).empty()) continue;
    auto a = TPhysEngine_Static::Create(0, 0, 40, 0, 1, 2, 1, &e);
    auto b = TPhysEngine_Static::Create(40, 0, 80, 10, 1, 2, 1, &e);
    a->path = b->path = it->id;
    ++made;
  }
  for (int i = 0; i < 300; ++i) {
    path.Update(i % 2 ? 1.09f : 2.5f);
    if (i % 50 == 0) e.Statics.First() ? (void)(e.Statics.First()->blocked = 1) : (void)0;
    for (auto it = e.Statics.begin(); it.Valid(); it.Next())
      if (std::isnan(it->x1) || std::isnan(it->y1) || std::isnan(it->x2) || std::isnan(it->y2)) std::abort();
  }
  (void)path.Bytes();
  return 0;
}
