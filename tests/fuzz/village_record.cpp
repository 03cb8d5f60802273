// Fuzz target: the village record of a save file. A record either reads
// whole (and writes back to exactly the bytes it was read from) or is
// refused with a reason, leaving the output and the position alone.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "village/village_record.h"

using namespace velmora;

static void Check(bool ok) {
  if (!ok) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TVillageRecord rec;
  rec.gate = 12345;
  size_t pos = 0;
  std::string error;
  if (!ReadVillageRecord(data, size, pos, rec, error)) {
    Check(!error.empty());
    Check(pos == 0);
    Check(rec.gate == 12345 && rec.villagers.empty() && rec.upgrades.empty() && rec.trophies.empty());
    return 0;
  }
  Check(pos <= size);
  std::vector<uint8_t> again;
  WriteVillageRecord(rec, again);
  Check(again.size() == pos);
  for (size_t i = 0; i < pos; ++i) Check(again[i] == data[i]);
  return 0;
}
