// TLevelRecord: the three best results of each level and mode, kept in
// records.dat in the player data folder.
//
// records.dat is a sequence of records to the end of the file, each: byte
// level id, byte game type (0 NORMAL, 1 RELAXED), then three entries of a
// short string name and an int32 score, best first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/list.h"

namespace velmora {

class TLevelRecord;
using TLevelRecordRef = std::shared_ptr<TLevelRecord>;

class TLevelRecord {
 public:
  int GameType = 0;  // 0 NORMAL, 1 RELAXED
  int id = 0;        // level number
  std::string name[3];
  int scores[3] = {0, 0, 0};

  // Largest file read; anything beyond is ignored (logged).
  static constexpr size_t kMaxFileSize = 1 << 20;

  // A new record of `levelId` and `gameType` with generated names and random
  // defaults, appended to the list.
  static TLevelRecordRef Create(int levelId, int gameType);
  // Reads records.dat (replacing the list). A missing or empty file leaves the
  // list empty; damaged parts are skipped and logged. The first use of the
  // records reads the file when this has not run yet.
  static void Load();
  // Writes every record of the list to records.dat (through a temporary file).
  // False when the file could not be written (logged; the old file stays).
  static bool Save();
  // The record of the level and mode, created when missing.
  static TLevelRecordRef GetRecord(int levelId, int gameType);
  // Enters a result: it goes above the first entry with a lower score and the
  // entries below move down one place (the last falls out). A score equal to
  // an entry's goes below it.
  static void SetRecord(int levelId, int gameType, const std::string& name, int score);

  // The file path: <player data folder>/records.dat.
  static std::string FilePath();

  // --- format (pure, for tests and the fuzz target) ---
  struct TParsed {
    int id = 0, GameType = 0;
    std::string name[3];
    int scores[3] = {0, 0, 0};
  };
  // Parses the bytes of a records file: stops at the first incomplete record,
  // skips records with an id of 0 or above `maxLevel` or a game type other
  // than 0 and 1, keeps the first of two records with the same id and type.
  // `problems` counts what was skipped.
  static std::vector<TParsed> Parse(const uint8_t* data, size_t n, int maxLevel, int* problems = nullptr);
  // The bytes of a records file for `records` (names cut to 255 bytes).
  static std::vector<uint8_t> Serialize(const std::vector<TParsed>& records);
};

// The records in memory, in the order they were created or read.
extern TList<TLevelRecord> G_LevelRecords;
// Empties the list; the next use reads records.dat again (tests).
void ResetLevelRecords();
// A default name for score tables and records (the names phrase list, or a
// built-in name when the list is empty).
std::string DefaultScoreName();

}  // namespace velmora
