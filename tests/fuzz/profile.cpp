// Fuzz target: the profile reader. A file either parses whole (and then
// writes back to the same bytes, trailing bytes and the has-data flag's
// value aside), parses with its damaged village dropped (the bytes before
// the village written back the same), or is refused without a half-read
// record.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "menus/profile.h"

using namespace velmora;

static void Check(bool ok) {
  if (!ok) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TProfileRecord rec;
  std::string error;
  TProfileParse res = ParseProfile(data, size, rec, error);
  if (res != TProfileParse::OK) {
    Check(!error.empty());
    Check(rec.village.villagers.empty() && rec.village.upgrades.empty() && rec.village.trophies.empty());
    return 0;
  }
  std::vector<uint8_t> again = SerializeProfile(rec);
  size_t flag = 2 + rec.version.size() + rec.name.size();  // any non-zero has-data byte is written as 1
  // A damaged village record is dropped: only what comes before it is kept
  // (the empty village written in its place is 24 bytes).
  size_t kept = again.size();
  if (!rec.villageError.empty()) {
    Check(rec.village == TVillageRecord());
    Check(again.size() >= 24);
    kept = again.size() - 24;
  }
  Check(kept <= size);
  for (size_t i = 0; i < kept; ++i) Check(i == flag ? (again[i] != 0) == (data[i] != 0) : again[i] == data[i]);
  TGameData d = rec.data;
  ClampGameData(d);
  Check(d.Island == 1 || d.Island == 2);
  Check(d.DayTime >= 1 && d.DayTime <= 6);
  Check(d.Money >= 0 && d.Scores >= 0 && d.Skill >= 0);
  return 0;
}
