/*
 * Converts a TVillageRecord to and from its little-endian byte layout. TRecordReader walks the
 * bytes and keeps only the first failure; after that every read returns zero or empty, so
 * ReadVillageRecord reads straight through and checks Ok once at the end. WriteVillageRecord
 * appends the same fields through the Put helpers. Reading and writing must list the fields in the
 * same order for a record to survive a round trip.
 */
#include "village/village_record.h"

#include <cstring>

namespace velmora {

namespace {

// Smallest stored size of each record, for bounding counts before reading.
constexpr size_t kMinVillager = 60, kMinUpgrade = 16, kMinTrophy = 12;

class TRecordReader {
 public:
  TRecordReader(const uint8_t* p, size_t n, size_t pos) : p_(p), n_(n), pos_(pos), start_(pos) {}
  bool Ok() const { return ok_; }
  size_t Pos() const { return pos_; }
  const std::string& Error() const { return error_; }
  size_t Left() const { return n_ - pos_; }
  void Fail(const std::string& why) {
    // The offset is counted from where this reader began, not from the start of the buffer, so
    // messages point into the record itself.
    if (ok_) error_ = why + " at byte " + std::to_string(pos_ - start_) + " of the village record";
    ok_ = false;
  }
  int32_t I32() {
    // Fail and then 0 form a comma expression, so a failed read returns zero and leaves the reader
    // failed.
    if (!ok_ || Left() < 4) return Fail("the record ends early"), 0;
    uint32_t v = uint32_t(p_[pos_]) | uint32_t(p_[pos_ + 1]) << 8 | uint32_t(p_[pos_ + 2]) << 16 |
                 uint32_t(p_[pos_ + 3]) << 24;
    pos_ += 4;
    return int32_t(v);
  }
  float F32() {
    // The four bytes are read as an integer and their bits copied into the float, which keeps
    // every bit pattern exactly.
    uint32_t u = uint32_t(I32());
    float f;
    std::memcpy(&f, &u, 4);
    return f;
  }
  std::string String8() {
    int32_t n = I32();
    if (!ok_) return {};
    // Checking the length against the bytes left stops a corrupt length from reading past the
    // buffer.
    if (n < 0 || size_t(n) > Left()) return Fail("bad text length " + std::to_string(n)), std::string();
    std::string s(reinterpret_cast<const char*>(p_ + pos_), size_t(n));
    pos_ += size_t(n);
    return s;
  }
  std::u16string String16() {
    int32_t n = I32();
    if (!ok_) return {};
    // Each code unit takes two bytes, so n may be at most half the bytes left; for example n = 3
    // needs 6 bytes.
    if (n < 0 || size_t(n) > Left() / 2) return Fail("bad name length " + std::to_string(n)), std::u16string();
    std::u16string s(size_t(n), u'\0');
    for (int32_t i = 0; i < n; ++i) {
      // Low byte first, matching PutString16.
      s[size_t(i)] = char16_t(p_[pos_] | p_[pos_ + 1] << 8);
      pos_ += 2;
    }
    return s;
  }
  // A count of records of at least `minSize` bytes each.
  int32_t Count(size_t minSize, const char* what) {
    int32_t n = I32();
    if (!ok_) return 0;
    // Dividing the bytes left by the minimum size refuses impossible counts before the loop
    // starts; with 500 bytes left, 500 / 60 = 8 villagers at most, so a count of 10 fails.
    if (n < 0 || size_t(n) > Left() / minSize)
      return Fail(std::string("bad ") + what + " count " + std::to_string(n)), 0;
    return n;
  }

 private:
  const uint8_t* p_;
  size_t n_, pos_, start_;
  bool ok_ = true;
  std::string error_;
};

void PutI32(std::vector<uint8_t>& out, int32_t v) {
  uint32_t u = uint32_t(v);
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(u >> (8 * i)));
}
void PutF32(std::vector<uint8_t>& out, float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  PutI32(out, int32_t(u));
}
void PutString8(std::vector<uint8_t>& out, const std::string& s) {
  PutI32(out, int32_t(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}
void PutString16(std::vector<uint8_t>& out, const std::u16string& s) {
  PutI32(out, int32_t(s.size()));
  for (char16_t c : s) {
    out.push_back(uint8_t(c & 0xFF));
    out.push_back(uint8_t(c >> 8));
  }
}

}  // namespace

bool ReadVillageRecord(const uint8_t* bytes, size_t size, size_t& pos, TVillageRecord& out, std::string& error) {
  // Without this check, Left() would wrap around in size_t when pos lies past size.
  if (pos > size) {
    error = "the village record starts past the end";
    return false;
  }
  TRecordReader r(bytes, size, pos);
  TVillageRecord v;
  v.ParaziteDamage = r.I32();
  int32_t n = r.Count(kMinVillager, "villager");
  for (int32_t i = 0; i < n && r.Ok(); ++i) {
    TVillagerRecord c;
    c.ID = r.I32();
    c.x = r.I32();
    c.y = r.I32();
    c.speed = r.F32();
    c.name = r.String16();
    c.creature_color = r.I32();
    c.Sex = r.I32();
    c.Brainless = r.I32();
    c.hided = r.I32();
    c.unhide_flag = r.I32();
    c.unhide_time = r.I32();
    c.settled = r.I32();
    c.in_da_house = r.I32();
    c.house = r.String8();
    c.sweet_home = r.String8();
    v.villagers.push_back(std::move(c));
  }
  n = r.Count(kMinUpgrade, "upgrade");
  for (int32_t i = 0; i < n && r.Ok(); ++i) {
    TUpgradeRecord u;
    u.upgrade_name = r.String8();
    u.Hide = r.I32();
    // Each id is one int32, so the minimum size is 4 bytes.
    int32_t k = r.Count(4, "villager id");
    for (int32_t j = 0; j < k && r.Ok(); ++j) u.CreatureList.push_back(r.I32());
    k = r.Count(4, "villager id");
    for (int32_t j = 0; j < k && r.Ok(); ++j) u.LivingCreatureList.push_back(r.I32());
    v.upgrades.push_back(std::move(u));
  }
  n = r.Count(kMinTrophy, "trophy");
  for (int32_t i = 0; i < n && r.Ok(); ++i) {
    TTrophyRecord t;
    t.name = r.String8();
    t.enabled = r.I32();
    t.hide = r.I32();
    v.trophies.push_back(std::move(t));
  }
  v.Portal_state = r.I32();
  v.gate = r.I32();
  if (!r.Ok()) {
    error = r.Error();
    return false;
  }
  // out and pos change only here, after every read has succeeded; on failure the caller keeps its
  // earlier values.
  out = std::move(v);
  pos = r.Pos();
  error.clear();
  return true;
}

void WriteVillageRecord(const TVillageRecord& v, std::vector<uint8_t>& out) {
  PutI32(out, v.ParaziteDamage);
  // Each list's count is written before its items, matching the Count calls in ReadVillageRecord.
  PutI32(out, int32_t(v.villagers.size()));
  for (const TVillagerRecord& c : v.villagers) {
    PutI32(out, c.ID);
    PutI32(out, c.x);
    PutI32(out, c.y);
    PutF32(out, c.speed);
    PutString16(out, c.name);
    PutI32(out, c.creature_color);
    PutI32(out, c.Sex);
    PutI32(out, c.Brainless);
    PutI32(out, c.hided);
    PutI32(out, c.unhide_flag);
    PutI32(out, c.unhide_time);
    PutI32(out, c.settled);
    PutI32(out, c.in_da_house);
    PutString8(out, c.house);
    PutString8(out, c.sweet_home);
  }
  PutI32(out, int32_t(v.upgrades.size()));
  for (const TUpgradeRecord& u : v.upgrades) {
    PutString8(out, u.upgrade_name);
    PutI32(out, u.Hide);
    PutI32(out, int32_t(u.CreatureList.size()));
    // Ids are written in list order, so reading them back restores CreatureList unchanged.
    for (int32_t id : u.CreatureList) PutI32(out, id);
    PutI32(out, int32_t(u.LivingCreatureList.size()));
    for (int32_t id : u.LivingCreatureList) PutI32(out, id);
  }
  PutI32(out, int32_t(v.trophies.size()));
  for (const TTrophyRecord& t : v.trophies) {
    PutString8(out, t.name);
    PutI32(out, t.enabled);
    PutI32(out, t.hide);
  }
  // The two closing fields come after the trophy list, in the same order ReadVillageRecord reads
  // them.
  PutI32(out, v.Portal_state);
  PutI32(out, v.gate);
}

}  // namespace velmora
