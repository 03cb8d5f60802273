// Data files: a loose file under the game folder first, else the entry of
// the main archive "data/data.pak"; level archives (".lvl", stored loose or
// inside the main archive) through TPak.
//
// Every stream handed out for an archived entry is a bounded view that ends
// at the entry's end, so a reader that reads to the end of its stream never
// runs into the following entry. A level archive inside the main archive
// gives nested views. A missing or truncated archive is an empty directory.
#pragma once

#include <string>
#include <vector>

#include "content/pak_format.h"
#include "core/stream.h"

namespace velmora {

// A record of the main archive's directory.
struct TPakFile {
  std::string FileName;  // 100 characters, padding included
  int Size = 0;
  int Offset = 0;
};

// Opens a data file for reading, positioned at its first byte; none when it
// is neither a loose file nor an entry of the main archive. Loose paths are
// taken relative to the data root (backslashes read as slashes); archive
// lookups ignore letter case but keep backslashes as they are.
TStreamRef OpenDataFile(const std::string& path);

// The folder that holds "res.xml" and "data/" (default "": the working
// directory). Setting it forgets the directories read so far.
void SetDataRoot(const std::string& dir);
const std::string& DataRoot();
// `path` under the data root (absolute paths are kept). For files read
// straight from the folder (res.xml, text tables).
std::string DataPath(const std::string& path);
// The main archive path, relative to the data root ("data/data.pak").
void SetMainArchivePath(const std::string& path);
// Uses a stream already open as the main archive (tests, fuzzing).
void SetMainArchiveStream(TStreamRef stream);
// Forgets the main and level directories (tests; a data root change).
void ResetDataFiles();
// The main directory, read on first use.
const std::vector<TPakFile>& MainDirectory();

// A record of a level archive's directory, and the level archive access.
class TPak {
 public:
  std::string FileName;
  int Size = 0;
  int Offset = 0;

  // Reads the directory of the current level archive (once per path).
  static void Init();
  // A member of the current level archive; a loose or main-archive file of
  // the same path wins. None when not found.
  static TStreamRef PakSmall(const std::string& path);
  // Reads 100 scrambled name bytes and descrambles them.
  static std::string ReadString2(TStream& s);
  // The current level archive ("data/levels/level001.lvl").
  static void SetLevelPath(const std::string& path);
  static const std::string& LevelPath();
  // The directory of the current level archive (read on demand).
  static std::vector<TPak> Directory();
};

}  // namespace velmora
