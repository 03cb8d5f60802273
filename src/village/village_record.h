// The village's part of a save file: the villagers, the built sites, the
// trophies, the portal and the gate, in the byte layout of the profile
// (little-endian; text as int32 length + bytes, names as int32 count +
// UTF-16 code units).
//
// Reading is parse then apply: the record is read whole and checked (every
// count and length against the bytes left) before the caller uses it, so a
// damaged record is refused and nothing of it applied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

struct TVillagerRecord {
  int32_t ID = 0, x = 0, y = 0;
  float speed = 0;
  std::u16string name;  // UTF-16 code units, as stored
  int32_t creature_color = 0, Sex = 0, Brainless = 0, hided = 0, unhide_flag = 0;
  int32_t unhide_time = 0;  // milliseconds remaining when saved
  int32_t settled = 0, in_da_house = 0;
  std::string house, sweet_home;  // site names, "" for none
  bool operator==(const TVillagerRecord&) const = default;
};
struct TUpgradeRecord {
  std::string upgrade_name;
  int32_t Hide = 0;
  std::vector<int32_t> CreatureList, LivingCreatureList;
  bool operator==(const TUpgradeRecord&) const = default;
};
struct TTrophyRecord {
  std::string name;
  int32_t enabled = 0, hide = 0;
  bool operator==(const TTrophyRecord&) const = default;
};
struct TVillageRecord {
  int32_t ParaziteDamage = 0;
  std::vector<TVillagerRecord> villagers;
  std::vector<TUpgradeRecord> upgrades;
  std::vector<TTrophyRecord> trophies;
  int32_t Portal_state = 0;
  int32_t gate = 0;
  bool operator==(const TVillageRecord&) const = default;
};

// Reads a village record from bytes[pos .. size). On success `out` holds it
// and `pos` is just past it. On failure `out` and `pos` are unchanged and
// `error` says what and where (relative to the record's start).
bool ReadVillageRecord(const uint8_t* bytes, size_t size, size_t& pos, TVillageRecord& out, std::string& error);
// Appends the record's bytes.
void WriteVillageRecord(const TVillageRecord& v, std::vector<uint8_t>& out);

}  // namespace velmora
