// Tree-form world and group files: loading never crashes, and stepping what
// was loaded never makes a position NaN.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/stream.h"
#include "physics/phys_engine.h"

using namespace velmora;

namespace {

void Check(TPhysEngine& e) {
  const int steps = e.Particles.Count() < 400 ? 20 : 2;
  for (int i = 0; i < steps; ++i) {
    e.Update(1);
    for (auto it = e.Particles.begin(); it.Valid(); it.Next())
      if (std::isnan(it->x) || std::isnan(it->y) || std::isnan(it->ox) || std::isnan(it->oy)) std::abort();
  }
  (void)e.WorldText();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  {
    TPhysEngine e;
    if (e.LoadWorld(std::make_shared<TMemoryStream>(data, size))) Check(e);
  }
  {
    TPhysEngine e;
    if (e.LoadGroup(std::make_shared<TMemoryStream>(data, size))) Check(e);
  }
  return 0;
}
