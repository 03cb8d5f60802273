// Line-form world files: loading never crashes or hangs, and stepping what
// was loaded never makes a position NaN.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/stream.h"
#include "physics/phys_engine.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TPhysEngine e;
  if (!e.LoadWorldOld(std::make_shared<TMemoryStream>(data, size))) return 0;
  const int steps = e.Particles.Count() < 400 ? 20 : 2;
  for (int i = 0; i < steps; ++i) {
    e.Update(1);
    for (auto it = e.Particles.begin(); it.Valid(); it.Next())
      if (std::isnan(it->x) || std::isnan(it->y) || std::isnan(it->ox) || std::isnan(it->oy)) std::abort();
  }
  (void)e.WorldText();
  return 0;
}
