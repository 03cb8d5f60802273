// The game's wording: the numbered tables (String.dat, Trophy.dat,
// Upgrades.dat), the dialog scripts (Dialogs.dat) and the 22 phrase lists,
// authored under data-src/text/ and copied to data/lang/ after checking.
#pragma once

#include <string>
#include <vector>

namespace velmora::datagen {

struct TextFile {
  std::string name;   // file name in data-src/text/ and data/lang/ (exact case)
  bool numbered;      // "NNN text" lines
  bool phrases;       // one phrase per line, no blank lines
};

// Every text file the game reads, in a fixed order.
const std::vector<TextFile>& TextFiles();

// The folder the text sources are read from.
std::string TextSourceDir();

// Checks one text file's bytes: ASCII only (printable, TAB and LF), no
// byte-order mark, ends with a newline; numbered tables have a three-digit
// number and a space on every line and no number twice; phrase lists have
// at least one line and no blank line. Returns "" when fine, else a message.
std::string CheckTextFile(const TextFile& file, const std::string& bytes);

// The story check of Dialogs.dat with the baked dialog fonts: every dialog
// the game opens is there, in order and closed, with the speakers, phrase
// counts and markup its screen takes, and every phrase fits its cloud, frame
// or comic band through the game's word wrap. One line per problem
// ("1004: ..."), empty when the script is fine.
std::vector<std::string> CheckDialogScript(const std::string& bytes);

// Copies every text file from `src_dir` to `lang_dir` after checking it
// (Dialogs.dat also through CheckDialogScript).
// Returns false after printing the problems on stderr.
bool WriteTextTables(const std::string& src_dir, const std::string& lang_dir);

}  // namespace velmora::datagen
