/*
 * Keeps the list of players (G_Profiles) and the current one, and reads and writes their save
 * files. A save holds a short version text, the name, a has-data byte, a fixed header of game
 * progress, then a village record; ParseProfile and SerializeProfile handle this through the
 * bounded TReader and the TWriter. LoadProfiles scans the profile folder, picks the last player
 * from user.dat and pushes its header into the live game. SetUser switches players, and Save
 * copies the live game back into the current player's data before writing. Writes go through a
 * temporary file, fsync and rename, and a file that could not be read is first copied aside.
 */
#include "menus/profile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "content/log.h"
#include "core/bytes.h"
#include "core/stream.h"
#include "game/game.h"
#include "game/game_hooks.h"
#include "game/game_state.h"
#include "game/player.h"
#include "gui/gui_hooks.h"
#include "menus/menus_install.h"
#include "menus/user_options.h"
#include "shell/app.h"

namespace velmora {

// After LoadProfiles the list is sorted by name, ignoring case. Create appends at the end, so the
// back is not always last in name order.
std::vector<TProfileRef> G_Profiles;
TProfileVillageHooks G_ProfileVillageHooks;

namespace {

// --- bounded little-endian reader ---
class TReader {
 public:
  TReader(const uint8_t* p, size_t n) : p_(p), n_(n) {}
  size_t Left() const { return n_ - pos_; }
  size_t Pos() const { return pos_; }
  bool Ok() const { return ok_; }
  void Fail(const std::string& why) {
    // Only the first failure's message and position are kept. Every read after a failure returns
    // zero or empty and leaves the error alone.
    if (ok_) error_ = why + " at byte " + std::to_string(pos_);
    ok_ = false;
  }
  const std::string& Error() const { return error_; }
  uint8_t U8() {
    // The comma expression records the failure and then returns 0.
    if (!ok_ || Left() < 1) return Fail("file ends early"), 0;
    return p_[pos_++];
  }
  int32_t I32() {
    if (!ok_ || Left() < 4) return Fail("file ends early"), 0;
    // Little-endian: bytes 01 02 00 00 give 0x0201 = 513.
    uint32_t v = uint32_t(p_[pos_]) | uint32_t(p_[pos_ + 1]) << 8 | uint32_t(p_[pos_ + 2]) << 16 |
                 uint32_t(p_[pos_ + 3]) << 24;
    pos_ += 4;
    return int32_t(v);
  }
  float F32() {
    // Reinterprets the four bytes as a float; after a failure I32 gives 0, which is 0.0f.
    uint32_t u = uint32_t(I32());
    float f;
    std::memcpy(&f, &u, 4);
    return f;
  }
  std::string Bytes(size_t n) {
    if (!ok_ || Left() < n) return Fail("text runs past the end"), std::string();
    std::string s(reinterpret_cast<const char*>(p_ + pos_), n);
    pos_ += n;
    return s;
  }
  // A length byte followed by that many bytes, so at most 255 bytes.
  std::string Short() { return Bytes(U8()); }
  std::string String8() {
    int32_t n = I32();
    if (!ok_) return {};
    // The length is checked against the bytes left before anything is allocated. A negative or
    // huge length from a damaged file therefore fails instead of allocating.
    if (n < 0 || size_t(n) > Left()) return Fail("bad text length " + std::to_string(n)), std::string();
    return Bytes(size_t(n));
  }
  std::u16string String16() {
    int32_t n = I32();
    if (!ok_) return {};
    // Each unit takes two bytes, so the count may be at most half of what is left. For example, 7
    // bytes left allow 3 units.
    if (n < 0 || size_t(n) > Left() / 2) return Fail("bad name length " + std::to_string(n)), std::u16string();
    std::u16string s(size_t(n), u'\0');
    for (int32_t i = 0; i < n; ++i) {
      s[size_t(i)] = char16_t(p_[pos_] | p_[pos_ + 1] << 8);
      pos_ += 2;
    }
    return s;
  }
  // A count of records of at least `minSize` bytes each.
  int32_t Count(size_t minSize, const char* what) {
    int32_t n = I32();
    if (!ok_) return 0;
    // Dividing Left by minSize bounds the count without multiplying, so a huge count cannot
    // overflow. For example, 40 bytes left with 12-byte records allow at most 3.
    if (n < 0 || size_t(n) > Left() / minSize)
      return Fail(std::string("bad ") + what + " count " + std::to_string(n)), 0;
    return n;
  }

 private:
  const uint8_t* p_;
  size_t n_, pos_ = 0;
  bool ok_ = true;
  std::string error_;
};

// --- writer ---
class TWriter {
 public:
  std::vector<uint8_t> out;
  void U8(uint8_t v) { out.push_back(v); }
  void I32(int32_t v) {
    uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(u >> (8 * i)));
  }
  void F32(float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    I32(int32_t(u));
  }
  void Short(const std::string& s) {
    size_t n = std::min<size_t>(s.size(), 255);  // the length byte cannot say more
    U8(uint8_t(n));
    out.insert(out.end(), s.begin(), s.begin() + long(n));
  }
  void String8(const std::string& s) {
    I32(int32_t(s.size()));
    out.insert(out.end(), s.begin(), s.end());
  }
  void String16(const std::u16string& s) {
    I32(int32_t(s.size()));
    for (char16_t c : s) {
      out.push_back(uint8_t(c & 0xFF));
      out.push_back(uint8_t(c >> 8));
    }
  }
};

// Reads the header in the order SerializeProfile writes it: nine 4-byte fields and the skips byte,
// 37 bytes in all. Fields read after a failure come back as zero.
void ReadHeader(TReader& r, TGameData& d) {
  d.GameMode = r.I32();
  d.Stage = r.I32();
  d.Level = r.I32();
  d.Island = r.I32();
  d.Skill = r.F32();
  d.Scores = r.I32();
  d.Money = r.I32();
  d.DayTime = r.I32();
  d.GameCompleted = r.I32();
  d.Skips = r.U8();
}

bool EndsWithDat(const std::string& file) {
  // Needs more than four characters, so a file named just ".dat" is not a player. The ending is
  // compared ignoring case.
  return file.size() > 4 && EqualsNoCase(std::string_view(file).substr(file.size() - 4), ".dat");
}

void SyncFolder(const std::string& path) {
  std::string dir = path;
  auto slash = dir.rfind('/');
  // The folder of the path: "." for a bare name, "/" for a file at the root.
  dir = slash == std::string::npos ? "." : slash == 0 ? "/" : dir.substr(0, slash);
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  // Syncing the folder makes a rename or delete in it durable. A folder that cannot be opened is
  // ignored.
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

TProfileRef g_current;  // mirrors G_Player->Profile when there is no G_Player

void SetCurrent(const TProfileRef& p) {
  g_current = p;
  if (G_Player) {
    G_Player->Profile = p;
    // With no profile, the player gets fresh empty game data, so it never keeps the previous
    // player's.
    G_Player->Data = p ? p->data : std::make_shared<TGameData>();
  }
}

// The stored header into the live game, so that a save writes this player's
// own position and never another's.
void HeaderToLive(const TGameData& d) {
  if (G_Player) {
    G_Player->scores = G_Player->old_scores = d.Scores;
    G_Player->wallet.Set(d.Money);
  }
  if (G_Game) {
    G_Game->GameMode = d.GameMode;
    // A zero level or stage in the file keeps the game's current value.
    if (d.Level > 0) G_Game->Level = d.Level;
    if (d.Stage > 0) G_Game->Stage = d.Stage;
    G_Game->CustomLevel = 0;
  }
}

void SwitchIsland(TGameData& d) {
  // Island 0 (never set) is taken as the first island.
  if (d.Island == 0) d.Island = 1;
  if (G_ProfileVillageHooks.LoadIsland) G_ProfileVillageHooks.LoadIsland(d.Island);
}

// Keeps a copy of a file that is about to be replaced for good: "<path><ext>",
// or "<path><ext>N" when that is taken. False when no copy could be made.
bool KeepCopy(const std::string& path, const std::string& ext) {
  std::vector<uint8_t> bytes;
  if (!ReadRegularFile(path, bytes, MAX_PROFILE_BYTES * 4)) return true;  // nothing there to keep
  // Tries "<path><ext>", then the suffixes 2 to 99. For example, with .bad and .bad2 taken, it
  // writes .bad3.
  for (int i = 1; i < 100; ++i) {
    std::string to = path + ext + (i == 1 ? std::string() : std::to_string(i));
    struct stat st;
    // lstat also counts a link as taken, so the copy never writes through one.
    if (::lstat(to.c_str(), &st) == 0) continue;
    if (WriteFileSafely(to, bytes, to)) {
      LogWrite("kept the old save file as " + to, LOG_WARNING, "profiles");
      return true;
    }
    // A write failure stops at once instead of trying the next name.
    return false;
  }
  // When all 99 names are taken, this counts as failure, so Save does not write over the file.
  return false;
}

}  // namespace

// ---------------------------------------------------------------- format

TProfileParse ParseProfile(const uint8_t* bytes, size_t size, TProfileRecord& out, std::string& error) {
  // On DAMAGED, out keeps only the version and name read below. The header goes into rec and is
  // moved into out only on OK.
  out = TProfileRecord();
  error.clear();
  TReader r(bytes, size);
  out.version = r.Short();
  out.name = r.Short();
  // If the two texts cannot be read, or the version lacks the prefix, the file is not a save at
  // all.
  if (!r.Ok() || !StartsWith(out.version, "ver. ")) {
    error = r.Ok() ? "no version text" : r.Error();
    return TProfileParse::NOT_PROFILE;
  }
  // An exact text match is needed. A file of any other version is reported with its version and
  // name but no progress.
  if (out.version != PROFILE_VERSION) {
    error = "Save file version(" + out.version + ") <> game version (" + PROFILE_VERSION + ")";
    return TProfileParse::OTHER_VERSION;
  }
  TProfileRecord rec;
  rec.version = out.version;
  rec.name = out.name;
  rec.hasData = r.U8() != 0;
  // A zero has-data byte ends the record there.
  if (r.Ok() && rec.hasData) {
    ReadHeader(r, rec.data);
    // The village comes last: a damaged village record is dropped and the
    // rest of the progress kept.
    if (r.Ok()) {
      size_t pos = r.Pos();
      std::string why;
      // ReadVillageRecord continues at the reader's position in the same buffer. Its failure only
      // sets villageError; the result stays OK.
      if (!ReadVillageRecord(bytes, size, pos, rec.village, why)) rec.villageError = why;
    }
  }
  if (!r.Ok()) {
    error = r.Error();
    return TProfileParse::DAMAGED;
  }
  out = std::move(rec);
  return TProfileParse::OK;
}

// Writes the layout ParseProfile reads. The header and the village are written only when hasData
// is set, and Short cuts the version and name at 255 bytes.
std::vector<uint8_t> SerializeProfile(const TProfileRecord& rec) {
  TWriter w;
  w.Short(rec.version);
  w.Short(rec.name);
  w.U8(rec.hasData ? 1 : 0);
  if (!rec.hasData) return w.out;
  const TGameData& d = rec.data;
  w.I32(d.GameMode);
  w.I32(d.Stage);
  w.I32(d.Level);
  w.I32(d.Island);
  w.F32(d.Skill);
  w.I32(d.Scores);
  w.I32(d.Money);
  w.I32(d.DayTime);
  w.I32(d.GameCompleted);
  w.U8(d.Skips);
  WriteVillageRecord(rec.village, w.out);
  return w.out;
}

// Brings every value read from a file into the range the live game uses, resetting or clamping the
// out-of-range ones.
void ClampGameData(TGameData& d) {
  if (d.Island != 1 && d.Island != 2) d.Island = 1;
  if (d.GameMode != 0 && d.GameMode != 1) d.GameMode = 0;
  // G_LevelCount is one past the last level (the next to play after the
  // last); with no levels counted the value is kept as read.
  int maxLevel = G_LevelCount > 1 ? G_LevelCount : 1000000;
  // For example, G_LevelCount 21 allows levels 0 to 21.
  d.Level = std::clamp(d.Level, 0, maxLevel);
  d.Stage = std::clamp(d.Stage, 0, 1000000);
  // The stored day time is 1 to 6 (see StoredDayTime); anything else becomes 1.
  if (d.DayTime < 1 || d.DayTime > 6) d.DayTime = 1;
  if (!std::isfinite(d.Skill) || d.Skill < 0) d.Skill = 0;
  if (d.Scores < 0) d.Scores = 0;
  if (d.Money < 0) d.Money = 0;
  if (d.GameCompleted != 0) d.GameCompleted = 1;
  if (d.Skips > 3) d.Skips = 3;
}

// Subtracts one and wraps 0 to 6. Phase 1 stores 6, phase 2 stores 1, and phase 4 stores 3.
int StoredDayTime(int phase) {
  int s = phase - 1;
  return s == 0 ? 6 : s;
}

// ---------------------------------------------------------------- files

bool WriteFileSafely(const std::string& path, const std::vector<uint8_t>& bytes, const std::string& what) {
  // Writes "<path>.tmp" and renames it over path, so a crash leaves either the old file or the
  // whole new one.
  std::string tmp = path + ".tmp";
  auto fail = [&](const std::string& why, int fd) {
    // errno is saved first because close and unlink may change it before the message is built.
    int err = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    LogWrite("could not save " + what + ": " + why + " (" + std::strerror(err) + ")", LOG_ERROR, "profiles");
    return false;
  };
  // O_NOFOLLOW refuses a link at the temporary name. O_TRUNC drops what an earlier failed write
  // left there.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return fail("cannot create " + tmp, -1);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // An interrupted write is retried. A zero-byte write counts as failure so the loop cannot
    // spin.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("write failed", fd);
    done += size_t(n);
  }
  // The data is synced before the rename, so the name never points at unwritten contents.
  if (::fsync(fd) != 0) return fail("sync failed", fd);
  if (::close(fd) != 0) return fail("close failed", -1);
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("rename failed", -1);
  SyncFolder(path);
  return true;
}

bool ReadRegularFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes, std::string* why) {
  out.clear();
  auto fail = [&](const std::string& w) {
    if (why) *why = w;
    return false;
  };
  struct stat st;
  // A missing, non-regular or too-large file fails with the reason in why.
  if (::stat(path.c_str(), &st) != 0) return fail("missing");
  if (!S_ISREG(st.st_mode)) return fail("not a regular file");
  // O_NONBLOCK: a FIFO swapped in after the check cannot block the game.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  // Checked again on the opened descriptor, since the path may have changed after the stat above.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail("not a regular file");
  }
  if (size_t(st.st_size) > maxBytes) {
    ::close(fd);
    return fail("too large (" + std::to_string(st.st_size) + " bytes)");
  }
  out.resize(size_t(st.st_size));
  size_t done = 0;
  while (done < out.size()) {
    ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += size_t(n);
  }
  ::close(fd);
  // A file that shrank while being read gives fewer bytes, not an error.
  out.resize(done);
  return true;
}

// An empty user folder means the working directory.
std::string ProfileFolder() { return G_UserDir.empty() ? std::string(".") : G_UserDir; }
std::string UserDatPath() { return (G_UserDataDir.empty() ? ProfileFolder() + "/data" : G_UserDataDir) + "/user.dat"; }

// ---------------------------------------------------------------- profiles

TProfile::TProfile() : data(std::make_shared<TGameData>()) {}

// The player's own profile wins when a player exists; g_current covers the time before one does.
TProfileRef CurrentProfile() { return G_Player ? G_Player->Profile : g_current; }

bool ValidProfileName(const std::string& name) {
  // Allows 1 to 8 ASCII letters or digits. Since c is unsigned, bytes above 127 fail the test.
  if (name.empty() || name.size() > 8) return false;
  for (unsigned char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// Taken when listed under any case, or when the folder holds "<name>.dat" under any case. A file
// that failed to load as a player therefore still blocks the name.
bool ProfileNameTaken(const std::string& name) {
  if (TProfile::SearchByName(name)) return true;
  std::string want = Lower(name) + ".dat";
  DIR* d = ::opendir(ProfileFolder().c_str());
  if (!d) return false;
  bool taken = false;
  // Every entry is checked; a folder that cannot be opened counts as not taken.
  while (dirent* e = ::readdir(d))
    if (Lower(e->d_name) == want) taken = true;
  ::closedir(d);
  return taken;
}

// Resets the progress but keeps GameCompleted, and starts on island 1 with 3 skips. It also resets
// the live game, the village and the loaded island to match.
void EraseGame(TGameData& data) {
  int completed = data.GameCompleted;
  data = TGameData();
  data.GameCompleted = completed;
  data.Island = 1;
  data.Skips = 3;
  if (G_ProfileVillageHooks.Erase) G_ProfileVillageHooks.Erase();
  if (G_Player) {
    G_Player->scores = G_Player->old_scores = 0;
    G_Player->wallet.Set(0);
  }
  if (G_Game) {
    G_Game->Level = 1;
    G_Game->Stage = 1;
    G_Game->CustomLevel = 0;
  }
  if (G_ProfileVillageHooks.LoadIsland) G_ProfileVillageHooks.LoadIsland(1);
}

TProfileRef TProfile::Create(const std::string& name, bool save) {
  if (!ValidProfileName(name)) {
    LogWrite("a player name must be 1 to 8 letters or digits", LOG_ERROR, "profiles");
    return nullptr;
  }
  if (ProfileNameTaken(name)) {
    LogWrite("the player name " + name + " is taken", LOG_ERROR, "profiles");
    return nullptr;
  }
  // The file name keeps the name's case as typed, while the taken check ignores case.
  CreateDir(ProfileFolder());
  auto p = std::make_shared<TProfile>();
  p->name = name;
  p->path = ProfileFolder() + "/" + name + ".dat";
  // EraseGame resets the live game and village as well, even before this player becomes current.
  EraseGame(*p->data);
  if (save) {
    // The new player is the one playing from now on.
    SetCurrent(p);
    // Because this player is already current, Save captures the just-erased live game into the
    // file.
    if (!p->Save()) {
      LogWrite("the new player " + name + " could not be saved", LOG_ERROR, "profiles");
      // On failure, the last listed player becomes current again, or no one does.
      SetCurrent(G_Profiles.empty() ? nullptr : G_Profiles.back());
      return nullptr;
    }
  }
  // With save false, the profile is listed but has no file until Save is called.
  G_Profiles.push_back(p);
  return p;
}

TProfileRef TProfile::SearchByName(const std::string& name) {
  for (const TProfileRef& p : G_Profiles)
    if (EqualsNoCase(p->name, name)) return p;
  return nullptr;
}

void TProfile::LoadProfiles() {
  // All state is rebuilt: the list is emptied, and no player is current until one is picked below.
  G_Profiles.clear();
  SetCurrent(nullptr);
  std::string folder = ProfileFolder();
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) {
    LogWrite("no profile folder " + folder, LOG_MESSAGE, "profiles");
  } else {
    std::vector<std::string> files;
    while (dirent* e = ::readdir(dir)) {
      std::string f = e->d_name;
      // Only names ending in .dat are read. The names are gathered first and the folder is closed
      // before any file is opened.
      if (f == "." || f == ".." || !EndsWithDat(f)) continue;
      files.push_back(f);
    }
    ::closedir(dir);
    for (const std::string& f : files) {
      std::string path = folder + "/" + f;
      std::vector<uint8_t> bytes;
      std::string why;
      if (!ReadRegularFile(path, bytes, MAX_PROFILE_BYTES, &why)) {
        LogWrite("not a player: " + f + " (" + why + ")", LOG_WARNING, "profiles");
        continue;
      }
      TProfileRecord rec;
      TProfileParse res = ParseProfile(bytes.data(), bytes.size(), rec, why);
      // OTHER_VERSION and DAMAGED files are still listed, with flags that make Save copy them
      // aside first. Only files that are not saves are skipped.
      if (res == TProfileParse::NOT_PROFILE) {
        LogWrite("not a player: " + f + " (" + why + ")", LOG_WARNING, "profiles");
        continue;
      }
      auto p = std::make_shared<TProfile>();
      p->path = path;
      // The identity is the file's name; a different stored name is noted.
      std::string stem = f.substr(0, f.size() - 4);
      p->name = stem;
      if (!EqualsNoCase(rec.name, stem))
        LogWrite("the save file " + f + " names another player; listed as " + stem, LOG_WARNING, "profiles");
      else
        p->name = rec.name;
      if (res == TProfileParse::OTHER_VERSION) {
        LogWrite(why, LOG_WARNING, "profiles");
        p->otherVersion = true;
      } else if (res == TProfileParse::DAMAGED) {
        LogWrite("corrupt profile " + f + ": " + why + "; its progress is not read and the file is kept",
                 LOG_ERROR, "profiles");
        p->damaged = true;
      } else {
        *p->data = rec.data;
        ClampGameData(*p->data);
        p->village = rec.village;
        if (!rec.villageError.empty()) {
          LogWrite("the village of " + f + " is damaged (" + rec.villageError +
                       "); the village starts afresh, the rest of the progress is kept and the file is kept",
                   LOG_ERROR, "profiles");
          p->damaged = true;  // kept beside as ".bad" before the next save
        }
      }
      G_Profiles.push_back(p);
    }
    // Sorted by lowercase name, with ties broken by exact name. For example, "ann" comes before
    // "Bob", which comes before "bob".
    std::sort(G_Profiles.begin(), G_Profiles.end(), [](const TProfileRef& a, const TProfileRef& b) {
      std::string la = Lower(a->name), lb = Lower(b->name);
      return la != lb ? la < lb : a->name < b->name;
    });
  }
  // The last player, by user.dat (a short string); else the last listed.
  TProfileRef pick;
  std::vector<uint8_t> u;
  // user.dat holds a length byte and the name, and the length must fit in the file. For example, a
  // 3-letter name needs at least 4 bytes.
  if (ReadRegularFile(UserDatPath(), u, 4096) && !u.empty() && size_t(u[0]) + 1 <= u.size()) {
    std::string last(reinterpret_cast<const char*>(u.data() + 1), u[0]);
    pick = SearchByName(last);
  }
  // With no user.dat or an unknown name, the last player in sorted order is chosen.
  if (!pick && !G_Profiles.empty()) pick = G_Profiles.back();
  if (pick) {
    SetCurrent(pick);
    // Only the header reaches the live game here; the village hooks' Apply is not called.
    HeaderToLive(*pick->data);
    SwitchIsland(*pick->data);
    LogWrite("Player: " + pick->name, LOG_MESSAGE, "profiles");
  }
  LogWrite(std::to_string(G_Profiles.size()) + " player(s) listed", LOG_MESSAGE, "profiles");
}

void TProfile::Remove() {
  // A strong reference keeps this profile alive while it is erased from G_Profiles, which may hold
  // the last other one.
  TProfileRef self = shared_from_this();
  // Taken before the erase, because afterwards CurrentProfile could no longer be compared against
  // the list.
  bool wasCurrent = CurrentProfile() == self;
  G_Profiles.erase(std::remove(G_Profiles.begin(), G_Profiles.end(), self), G_Profiles.end());
  struct stat st;
  // lstat is used, so a link at the path is itself removed. A missing file is skipped.
  if (!path.empty() && ::lstat(path.c_str(), &st) == 0) {
    if (::unlink(path.c_str()) != 0)
      LogWrite("could not delete " + path + ": " + std::strerror(errno), LOG_ERROR, "profiles");
    else
      SyncFolder(path);
  }
  LogWrite("player removed: " + name, LOG_MESSAGE, "profiles");
  if (!wasCurrent) return;
  if (!G_Profiles.empty()) {
    // The last listed player takes over through SetUser, which also writes user.dat and rebuilds
    // the live game.
    G_Profiles.back()->SetUser();
  } else {
    SetCurrent(nullptr);
    if (G_Player) G_Player->Data = std::make_shared<TGameData>();
  }
}

bool TProfile::Save() {
  if (G_Game && G_Game->CustomLevel != 0) return true;  // a custom level never touches the campaign
  TProfileRecord rec;
  rec.version = PROFILE_VERSION;
  rec.name = name;
  rec.hasData = true;
  TGameData& d = *data;
  // The live game is this player's when it is the current one.
  if (CurrentProfile().get() == this) {
    if (G_Game) {
      d.GameMode = G_Game->GameMode;
      d.Stage = G_Game->Stage;
      d.Level = G_Game->Level;
    }
    if (G_Player) {
      d.Scores = G_Player->scores;
      d.Money = G_Player->wallet.Coins();
    }
    // Island and day phase come from the village hooks when they are installed; otherwise the
    // stored values stay.
    if (G_ProfileVillageHooks.Island) d.Island = G_ProfileVillageHooks.Island();
    if (G_ProfileVillageHooks.DayPhase) d.DayTime = StoredDayTime(G_ProfileVillageHooks.DayPhase());
    if (G_ProfileVillageHooks.Capture) G_ProfileVillageHooks.Capture(village);
  }
  // Out-of-range values are reset; for example, island 3 becomes 1.
  if (d.Island != 1 && d.Island != 2) d.Island = 1;
  if (d.DayTime < 1 || d.DayTime > 6) d.DayTime = 1;
  rec.data = d;
  rec.village = village;
  // A file that could not be read is kept beside before it is replaced.
  if (damaged || otherVersion) {
    // Damaged files are copied to ".bad" and other-version files to ".bak".
    if (!KeepCopy(path, damaged ? ".bad" : ".bak")) {
      LogWrite("the old save file of " + name + " could not be kept; not saving over it", LOG_ERROR, "profiles");
      return false;
    }
  }
  if (!WriteFileSafely(path, SerializeProfile(rec), "the profile of " + name)) return false;
  // The flags are cleared only after a successful write, so a failed save repeats the copy step
  // next time.
  damaged = otherVersion = false;
  return true;
}

// Makes this the current player. user.dat is written first, and its failure is only logged; then
// the live game is erased and rebuilt from this player's file.
void TProfile::SetUser() {
  TProfileRef self = shared_from_this();
  TWriter w;
  w.Short(name);
  WriteFileSafely(UserDatPath(), w.out, "user.dat");
  SetCurrent(self);
  // Every player starts from a clean live game: nothing of the previous
  // player's game can end up in this one's file.
  EraseGame(*data);
  // If the file cannot be read or parsed, data stays as EraseGame left it: a fresh game.
  LoadHeader();
  HeaderToLive(*data);
  SwitchIsland(*data);
  LogWrite("Player: " + name, LOG_MESSAGE, "profiles");
}

// Reads the file into data and village without touching the live game. A damaged village is
// dropped without a log or the damaged flag. A file without data returns true and leaves data as
// it was.
bool TProfile::LoadHeader() {
  std::vector<uint8_t> bytes;
  std::string why;
  if (!ReadRegularFile(path, bytes, MAX_PROFILE_BYTES, &why)) return false;
  TProfileRecord rec;
  TProfileParse res = ParseProfile(bytes.data(), bytes.size(), rec, why);
  if (res != TProfileParse::OK) {
    if (res == TProfileParse::OTHER_VERSION) LogWrite(why, LOG_WARNING, "profiles");
    return false;
  }
  if (!rec.hasData) return true;
  *data = rec.data;
  ClampGameData(*data);
  village = rec.village;
  return true;
}

// Like LoadHeader, but it logs every failure and marks a damaged village, so the file is copied
// aside on the next save. For the current player, it also pushes the header and the village into
// the live game.
bool TProfile::LoadData() {
  std::vector<uint8_t> bytes;
  std::string why;
  if (!ReadRegularFile(path, bytes, MAX_PROFILE_BYTES, &why)) return false;
  TProfileRecord rec;
  TProfileParse res = ParseProfile(bytes.data(), bytes.size(), rec, why);
  if (res != TProfileParse::OK) {
    LogWrite(res == TProfileParse::OTHER_VERSION ? why : "corrupt profile " + path + ": " + why,
             res == TProfileParse::OTHER_VERSION ? LOG_WARNING : LOG_ERROR, "profiles");
    return false;
  }
  if (!rec.hasData) return true;
  ClampGameData(rec.data);
  *data = rec.data;
  village = rec.village;
  if (!rec.villageError.empty()) {
    LogWrite("the village of " + path + " is damaged (" + rec.villageError + "); the village starts afresh",
             LOG_ERROR, "profiles");
    damaged = true;
  }
  if (CurrentProfile().get() == this) {
    HeaderToLive(*data);
    if (G_ProfileVillageHooks.Apply) G_ProfileVillageHooks.Apply(village, *data);
  }
  return true;
}

// Returns the current player, else makes the last listed one current, else creates "Player",
// "Player2" and so on up to "Player99".
TProfileRef EnsureProfile() {
  if (TProfileRef p = CurrentProfile()) return p;
  if (!G_Profiles.empty()) {
    G_Profiles.back()->SetUser();
    return CurrentProfile();
  }
  for (int i = 1; i < 100; ++i) {
    std::string name = i == 1 ? std::string("Player") : "Player" + std::to_string(i);
    if (ProfileNameTaken(name)) continue;
    if (TProfileRef p = TProfile::Create(name, true)) {
      p->SetUser();
      return p;
    }
    // A failed create ends the search instead of trying the next name.
    break;
  }
  return nullptr;
}

void InstallProfiles() {
  // Each link acts on whoever is current when it is called, not the player at install time.
  G_GameHooks.SaveProfile = [] {
    if (TProfileRef p = CurrentProfile()) p->Save();
  };
  G_ProfileExistsHook = [](const std::string& name) { return ProfileNameTaken(name); };
  G_NewProfileHook = [](const std::string& name) {
    if (TProfileRef p = TProfile::Create(name, true)) p->SetUser();
  };
  G_OpenPlayerListHook = [] { ShowUserOptions(); };
  G_MenuLinks.ProfileName = []() -> std::string {
    TProfileRef p = CurrentProfile();
    return p ? p->name : std::string();
  };
  G_MenuLinks.ReloadHeader = [] {
    if (TProfileRef p = CurrentProfile()) p->LoadHeader();
  };
  G_MenuLinks.SaveProfile = [] {
    if (TProfileRef p = CurrentProfile()) p->Save();
  };
}

// Forgets every player and the village hooks without touching any file. G_Player is left with
// fresh empty game data.
void ResetProfiles() {
  G_Profiles.clear();
  g_current.reset();
  if (G_Player) {
    G_Player->Profile.reset();
    G_Player->Data = std::make_shared<TGameData>();
  }
  G_ProfileVillageHooks = TProfileVillageHooks();
}

}  // namespace velmora
