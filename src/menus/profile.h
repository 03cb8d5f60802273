// Player profiles: up to five named players, each with a save file
// "<name>.dat" in the user folder, and "user.dat" naming the last player.
//
// Saving never loses data: every file is written to a temporary file beside
// it, flushed to the disk and renamed over the old one. Reading is parse then
// apply: a file is checked whole (counts, lengths, ranges) into a separate
// record before anything live changes, and a file that fails is logged and
// treated as absent. Files are reached only by the paths the folder listing
// found; no path is ever built from a name stored in a file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/game_data.h"
#include "village/village_record.h"

namespace velmora {

// The version written to and compared with save files. It stays the same in
// debug runs (the screen and the log show the " DEBUG" suffix, saves do not).
inline constexpr const char* PROFILE_VERSION = "ver. 1.35";
// Players that may exist at once.
inline constexpr int MAX_PROFILES = 5;
// Files larger than this are not profiles (a full village is a few KB).
inline constexpr size_t MAX_PROFILE_BYTES = 4u << 20;

// One profile file, parsed.
struct TProfileRecord {
  std::string version;
  std::string name;
  bool hasData = true;
  TGameData data;  // the header fields
  TVillageRecord village;
  // Set when the village record was damaged: it was dropped (the village
  // starts afresh) and everything before it was read.
  std::string villageError;
};

enum class TProfileParse {
  OK,            // the whole file is sound
  OTHER_VERSION, // version and name read; the rest belongs to another version
  DAMAGED,       // version and name read, the rest is cut short or out of bounds
  NOT_PROFILE    // not a profile at all (no version and name)
};

// Parses a whole profile file into `out` without touching anything live.
// On OTHER_VERSION and DAMAGED only version and name are set. `error` says
// why a file failed.
TProfileParse ParseProfile(const uint8_t* bytes, size_t size, TProfileRecord& out, std::string& error);
// The bytes of a profile file.
std::vector<uint8_t> SerializeProfile(const TProfileRecord& r);
// Puts read values into their valid ranges: Island 1 or 2, GameMode 0 or 1,
// Level and Stage 0 .. the levels found, DayTime 1..6, a finite Skill >= 0,
// money and score >= 0.
void ClampGameData(TGameData& d);
// The stored day phase of village phase 1..6 (phase - 1, and 6 for phase 1).
int StoredDayTime(int phase);

// Writes `bytes` to `path` through "<path>.tmp": every write checked, flushed
// and synced, renamed over the old file, the folder synced. On failure the
// old file stays, the temporary file goes, and the log says why (`what`
// names the file for the player).
bool WriteFileSafely(const std::string& path, const std::vector<uint8_t>& bytes, const std::string& what);
// Reads a regular file of at most `maxBytes` (no FIFOs, folders or devices:
// they are never opened for reading). False when missing or not regular.
bool ReadRegularFile(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes, std::string* why = nullptr);

// What the village screen provides. Until it is installed the saved village
// is kept as read and written back unchanged.
struct TProfileVillageHooks {
  // The live village into the record (villagers, upgrades, trophies...).
  std::function<void(TVillageRecord&)> Capture;
  // The record into the live village (after it was checked whole).
  std::function<void(const TVillageRecord&, const TGameData&)> Apply;
  // A new game: villagers, upgrades, trophies and the village reset.
  std::function<void()> Erase;
  // Switch the village to island 1 or 2.
  std::function<void(int island)> LoadIsland;
  // The live island (G_VillageKind) and day phase 1..6.
  std::function<int()> Island;
  std::function<int()> DayPhase;
};
extern TProfileVillageHooks G_ProfileVillageHooks;

class TProfile;
using TProfileRef = std::shared_ptr<TProfile>;

class TProfile : public std::enable_shared_from_this<TProfile> {
 public:
  std::string name;                // the name shown (the file's name)
  std::shared_ptr<TGameData> data; // the saved progress (never none)
  std::string path;                // the file found by the listing
  TVillageRecord village;          // the saved village, as last read or captured
  // The file on disk could not be read whole (damaged) or belongs to
  // another version: before the first save replaces it, it is kept beside as
  // "<file>.bad" / "<file>.bak".
  bool damaged = false;
  bool otherVersion = false;

  TProfile();

  // A new player `name` (letters and digits, 1 to 8): saved at once when
  // `save`, appended to the list. None (and a log line) when the name is not
  // valid, is taken, or a file of that name exists in any letter case.
  static TProfileRef Create(const std::string& name, bool save);
  // Lists the profile folder (regular "*.dat" files that read as profiles,
  // sorted by name) and selects the player named in user.dat, else the last.
  static void LoadProfiles();
  // The first profile named `name` ignoring case, or none.
  static TProfileRef SearchByName(const std::string& name);
  // Deletes this player's file (exactly the listed path) and takes it out of
  // the list; when it was the current player, the last remaining one is
  // selected (SetUser), else the current player stays.
  void Remove();
  // Writes the file from the live game (mode, stage, level, island, score,
  // coins, day) and this record. Nothing while a custom level runs. False
  // when the file could not be written (the old file stays).
  bool Save();
  // Makes this the current player: writes user.dat, resets the live game to
  // a new game and reads the saved header into it.
  void SetUser();
  // Re-reads the saved header into `data` (the file is unchanged when it
  // cannot be read). True when the header was read.
  bool LoadHeader();
  // Reads the whole file and applies it: the header into `data` and the live
  // game, the village through G_ProfileVillageHooks. Nothing changes when
  // the file fails. True when applied.
  bool LoadData();
};

// Every listed profile, sorted by name.
extern std::vector<TProfileRef> G_Profiles;
// The current player (G_Player->Profile), or none.
TProfileRef CurrentProfile();
// Resets `data` and the live game to a new game (GameCompleted is kept).
void EraseGame(TGameData& data);
// Where profiles and user.dat live ("" = G_UserDir / G_UserDataDir).
std::string ProfileFolder();
std::string UserDatPath();
// True when the name box may take `name`: no listed profile and no file
// "<name>.dat" in any letter case.
bool ProfileNameTaken(const std::string& name);
// True for 1 to 8 ASCII letters and digits.
bool ValidProfileName(const std::string& name);
// Makes sure a player is current (the debug start on an empty user folder):
// selects or creates "Player". Returns the current profile.
TProfileRef EnsureProfile();
// Installs the profile hooks of the game, the name boxes and the menus.
void InstallProfiles();
// Empties the list and the current player (tests).
void ResetProfiles();

}  // namespace velmora
