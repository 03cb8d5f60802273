/*
 * Keeps per-level, per-mode top-three score tables in G_LevelRecords and stores them in
 * records.dat in the user data directory. The file is read lazily by EnsureLoaded on the first
 * Create, GetRecord or Save, so a save never replaces records on disk with an empty list. Parse
 * and Serialize handle the byte format: per record an id byte and a mode byte, then three entries
 * of a one-byte name length, the name and a little-endian 32-bit score. GetRecord creates a
 * missing table with made-up names and falling scores; SetRecord inserts a score in rank order,
 * pushing lower ones down.
 */
#include "menus/level_record.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <utility>

#include "content/log.h"
#include "content/text_tables.h"
#include "core/stream.h"
#include "game/game_state.h"
#include "platform/random.h"
#include "shell/app.h"

namespace velmora {

TList<TLevelRecord> G_LevelRecords;

namespace {
// records.dat has been read into the list (a save before that would drop
// the records on disk).
bool g_loaded = false;

void EnsureLoaded() {
  if (!g_loaded) TLevelRecord::Load();
}
}  // namespace

void ResetLevelRecords() {
  G_LevelRecords.Clear();
  // Clearing the flag makes the next access read the file again.
  g_loaded = false;
}

std::string DefaultScoreName() {
  std::string n;
  if (G_Strings) n = G_Strings->GetScoresName();
  // Trailing blanks and line ends of the phrase list are not part of a name.
  while (!n.empty() && ((unsigned char)n.back() <= ' ')) n.pop_back();
  if (n.empty()) {
    static const char* const kNames[] = {"Ello", "Redrice", "Pip", "Mossy", "Tumble", "Bramble", "Nib", "Clove"};
    // With no phrase-list name a name is picked from a fixed list.
    n = kNames[Rand(0, 7)];
  }
  // Names are limited to 255 bytes because the file stores the length in one byte.
  if (n.size() > 255) n.resize(255);
  return n;
}

namespace {

// Highest level id a record may carry.
int MaxLevelId() { return G_LevelCount > 0 ? std::min(G_LevelCount, 255) : 255; }

int32_t ReadI32(const uint8_t* p) {
  // Bytes are read low first, so the value does not depend on the machine's byte order.
  return (int32_t)((uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24));
}

void PutI32(std::vector<uint8_t>& out, int32_t v) {
  const uint32_t u = (uint32_t)v;
  for (int i = 0; i < 4; ++i) out.push_back((uint8_t)(u >> (8 * i)));
}

}  // namespace

std::string TLevelRecord::FilePath() {
  std::string dir = G_UserDataDir.empty() ? std::string(".") : G_UserDataDir;
  // dir holds at least "." here, so back() always has a character to read.
  if (dir.back() != '/') dir += '/';
  return dir + "records.dat";
}

std::vector<TLevelRecord::TParsed> TLevelRecord::Parse(const uint8_t* data, size_t n, int maxLevel, int* problems) {
  std::vector<TParsed> out;
  std::set<std::pair<int, int>> seen;
  int bad = 0;
  size_t pos = 0;
  // Oversized input is cut to kMaxFileSize and counted as one problem.
  if (n > kMaxFileSize) {
    n = kMaxFileSize;
    ++bad;
  }
  while (pos < n) {
    TParsed r;
    // A lone trailing byte cannot hold an id and a mode, so it ends the parse.
    if (n - pos < 2) {
      ++bad;
      break;
    }
    r.id = data[pos];
    r.GameType = data[pos + 1];
    pos += 2;
    bool complete = true;
    for (int i = 0; i < 3 && complete; ++i) {
      if (pos >= n) {
        complete = false;
        break;
      }
      const size_t len = data[pos++];
      // The name and its score must both fit; an entry of 5 name bytes needs 1 + 5 + 4 = 10 bytes,
      // so three such entries plus the id and mode make 32.
      if (n - pos < len + 4) {
        complete = false;
        break;
      }
      r.name[i].assign((const char*)data + pos, len);
      pos += len;
      r.scores[i] = ReadI32(data + pos);
      pos += 4;
    }
    // A cut-off record stops the parse, since later boundaries cannot be found.
    if (!complete) {
      ++bad;
      break;
    }
    // A complete record with an id outside 1..maxLevel or a mode other than 0 or 1 is skipped but
    // parsing goes on, because its length is known.
    if (r.id == 0 || r.id > maxLevel || (r.GameType != 0 && r.GameType != 1)) {
      ++bad;
      continue;
    }
    // For a repeated level and mode only the first record is kept.
    if (!seen.insert({r.id, r.GameType}).second) {
      ++bad;
      continue;
    }
    out.push_back(std::move(r));
  }
  if (problems) *problems = bad;
  return out;
}

std::vector<uint8_t> TLevelRecord::Serialize(const std::vector<TParsed>& records) {
  std::vector<uint8_t> out;
  for (const auto& r : records) {
    out.push_back((uint8_t)r.id);
    out.push_back((uint8_t)r.GameType);
    for (int i = 0; i < 3; ++i) {
      const size_t len = std::min<size_t>(r.name[i].size(), 255);
      out.push_back((uint8_t)len);
      out.insert(out.end(), r.name[i].begin(), r.name[i].begin() + len);
      PutI32(out, r.scores[i]);
    }
  }
  return out;
}

TLevelRecordRef TLevelRecord::Create(int levelId, int gameType) {
  EnsureLoaded();
  auto r = std::make_shared<TLevelRecord>();
  r->id = levelId;
  r->GameType = gameType;
  for (int i = 0; i < 3; ++i) {
    r->name[i] = DefaultScoreName();
    const int k = gameType == 0 ? Rand(10, 15) : Rand(5, 7);
    r->scores[i] = 100 * k * (3 - i);
  }
  // r is drawn per entry; 100 r (3 - i) still falls from entry to entry.
  G_LevelRecords.AddLast(r);
  return r;
}

void TLevelRecord::Load() {
  G_LevelRecords.Clear();
  g_loaded = true;
  const std::string path = FilePath();
  // Any FileType result other than 1 leaves the list empty with no log entry.
  if (FileType(path) != 1) return;
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, bytes)) {
    LogWrite("Cannot read " + path, LOG_ERROR);
    return;
  }
  int problems = 0;
  auto parsed = Parse(bytes.data(), bytes.size(), MaxLevelId(), &problems);
  if (problems) LogWrite("records.dat: " + std::to_string(problems) + " damaged or out-of-range part(s) skipped", LOG_WARNING);
  for (auto& p : parsed) {
    auto r = std::make_shared<TLevelRecord>();
    r->id = p.id;
    r->GameType = p.GameType;
    for (int i = 0; i < 3; ++i) {
      r->name[i] = std::move(p.name[i]);
      r->scores[i] = p.scores[i];
    }
    G_LevelRecords.AddLast(r);
  }
}

bool TLevelRecord::Save() {
  EnsureLoaded();
  std::vector<TParsed> all;
  G_LevelRecords.ForEach([&](const TLevelRecordRef& r) {
    // Ids outside 1..255 are not written, since the file holds the id in one byte.
    if (!r || r->id < 1 || r->id > 255) return;
    TParsed p;
    p.id = r->id;
    p.GameType = r->GameType;
    for (int i = 0; i < 3; ++i) {
      p.name[i] = r->name[i];
      p.scores[i] = r->scores[i];
    }
    all.push_back(std::move(p));
  });
  const auto bytes = Serialize(all);
  const std::string path = FilePath();
  if (!G_UserDataDir.empty()) CreateDir(G_UserDataDir);
  // On a failed write the message says the file already on disk is left in place.
  if (!WriteFileAtomic(path, bytes.data(), bytes.size())) {
    LogWrite("Cannot write " + path + "; the previous records are kept", LOG_ERROR);
    return false;
  }
  return true;
}

TLevelRecordRef TLevelRecord::GetRecord(int levelId, int gameType) {
  EnsureLoaded();
  TLevelRecordRef found;
  G_LevelRecords.ForEach([&](const TLevelRecordRef& r) {
    if (!found && r && r->id == levelId && r->GameType == gameType) found = r;
  });
  // A missing table is created with defaults and added to the list, so a lookup always returns a
  // record.
  return found ? found : Create(levelId, gameType);
}

void TLevelRecord::SetRecord(int levelId, int gameType, const std::string& name, int score) {
  auto r = GetRecord(levelId, gameType);
  for (int i = 0; i < 3; ++i) {
    // The comparison is strict, so an equal score ranks below the old one and a score lower than
    // all three is dropped. With 3600, 2000, 1500, a score of 2500 moves 2000 to third and gives
    // 3600, 2500, 2000.
    if (r->scores[i] < score) {
      for (int j = 2; j > i; --j) {
        r->scores[j] = r->scores[j - 1];
        r->name[j] = r->name[j - 1];
      }
      r->scores[i] = score;
      r->name[i] = name.size() > 255 ? name.substr(0, 255) : name;
      return;
    }
  }
}

}  // namespace velmora
