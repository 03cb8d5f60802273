// Text tables: the numbered tables of data/lang (String.dat, Trophy.dat,
// Upgrades.dat) and the phrase lists TStrings picks random texts from.
//
// Files are read straight from the data folder (not through the archive).
// Their encoding comes from a byte-order mark (UTF-16 BE/LE, UTF-8; none:
// one byte per character). Decoded text is held as bytes, one character
// code 0-255; characters above 255 become "?", and the mark itself is
// dropped (it is never content).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/stream.h"

namespace velmora {

// The language of the data set (placement of language-dependent texts).
inline constexpr const char* LANGUAGE_CODE = "eng";

// Encoding codes.
enum : int { ENC_LATIN1 = 1, ENC_UTF8 = 2, ENC_UTF16BE = 3, ENC_UTF16LE = 4 };

// Reads decoded text lines from a stream: a line ends at a line feed, a
// character 0 or the end; carriage returns are dropped. A final line feed
// gives no extra empty line.
class TTextStream {
 public:
  TTextStream(TStreamRef stream, int encoding);
  // False at the end of the stream.
  bool ReadLine(std::string& line);
  int Encoding() const { return encoding_; }

 private:
  // The next character code, or -1 at the end.
  int32_t NextChar();
  int NextByte();
  TStreamRef s_;
  int encoding_;
  std::vector<uint8_t> buf_;
  size_t pos_ = 0;
};
using TTextStreamRef = std::shared_ptr<TTextStream>;

class TextFileReader {
 public:
  // ENC_UTF16BE for FE FF, ENC_UTF16LE for FF FE, ENC_UTF8 for EF BB BF,
  // else ENC_LATIN1 (also for a missing or short file).
  static int EncodingDetector(const std::string& path);
  static int EncodingDetector(TStream& stream);
  // Opens a text file (from the data folder; backslashes read as slashes)
  // in `encoding`, or, when `flag` is non-zero, in the detected one. The
  // mark is skipped. None when the file does not open.
  static TTextStreamRef CreateStream(const std::string& path, int flag, int encoding);
  static TTextStreamRef CreateStream(TStreamRef stream, int flag, int encoding);
};

// Parses a numbered table: "NNN text" per line (number in the first three
// characters, text from the fifth, trimmed). Returns (largest number + 1)
// slots; absent numbers are "", a later duplicate wins, lines with a
// negative number or blank lines are skipped.
std::vector<std::string> ReadNumberedTable(TTextStream& in);
// The same from a file; a missing file gives an empty table and an error
// entry in the log.
std::vector<std::string> LoadNumberedTable(const std::string& path);

// Not G_Strings (the word lists: colour words, thoughts, names): the
// numbered lines of String.dat.
extern std::vector<std::string> G_StringDat;
extern std::vector<std::string> G_TrophyDat;
extern std::vector<std::string> G_UpgradesDat;
// Reads data/lang/String.dat, Trophy.dat and Upgrades.dat.
void LoadNumberedTexts();
// Entry n of a table, "" when out of range.
const std::string& TableText(const std::vector<std::string>& table, int n);

class TStrings {
 public:
  std::vector<std::string> RedArray, YellowArray, BlueArray, GreenArray, PurpleArray, BrownArray, SkyArray,
      HappyArray, UnhappyArray, HomeArray, SleepArray, TreesArray, BeerArray, EmptyArray, LoadArray, QuestArray,
      MagicArray, SchoolArray, TelescopeArray, MarketArray, SnowballArray, NamesArray;

  // Appends every line of "data\lang\<name>.dat" (untrimmed) to `array`.
  // A missing list leaves it as it is (and logs an error entry).
  void Load(std::vector<std::string>& array, const std::string& name);
  void LoadStrings();
  // Random picks; "" from an empty list or an unknown kind.
  std::string GetLoad();
  // 0 empty, 1 happy, 2 home, 3 quest, 4 beer, 5 trees, 6 unhappy,
  // 7 market, 8 school, 9 telescope, 10 magic, 11 yeti, 12 sleep.
  std::string GetThought(int kind);
  // Villager name by block colour: 1 red, 2 green, 3 blue, 4 yellow,
  // 5 purple, 6 brown, 7 sky.
  std::string GetName(int colour);
  std::string GetScoresName();

  static std::string Pick(const std::vector<std::string>& list);
};
using TStringsRef = std::shared_ptr<TStrings>;

extern TStringsRef G_Strings;
// Empties the tables and G_Strings (tests).
void ResetTextTables();

}  // namespace velmora
