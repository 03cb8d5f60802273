// records.dat: any bytes give only records with an id 1..67 and a type 0 or
// 1, each (id, type) once; what was read writes back and reads the same.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <utility>

#include "menus/level_record.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int problems = 0;
  const auto recs = TLevelRecord::Parse(data, size, 67, &problems);
  std::set<std::pair<int, int>> seen;
  for (const auto& r : recs) {
    if (r.id < 1 || r.id > 67 || (r.GameType != 0 && r.GameType != 1)) std::abort();
    if (!seen.insert({r.id, r.GameType}).second) std::abort();
    for (const auto& n : r.name)
      if (n.size() > 255) std::abort();
  }
  const auto bytes = TLevelRecord::Serialize(recs);
  int again = 0;
  const auto back = TLevelRecord::Parse(bytes.data(), bytes.size(), 67, &again);
  if (again != 0 || back.size() != recs.size()) std::abort();
  for (size_t i = 0; i < recs.size(); ++i)
    for (int k = 0; k < 3; ++k)
      if (back[i].name[k] != recs[i].name[k] || back[i].scores[k] != recs[i].scores[k]) std::abort();
  return 0;
}
