// The rules every text source must keep so that the game's readers read it
// as written: plain ASCII, closed lines, numbered tables without gaps in
// their form. Kept apart from the copying so tests can use it alone.
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>

#include "text_tables.h"

namespace velmora::datagen {

namespace {

// Splits on LF and drops it. A final newline adds no empty last line, but empty lines in between
// are kept, so "a\n\nb\n" gives "a", "", "b".
std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

}  // namespace

const std::vector<TextFile>& TextFiles() {
  // Built once, on the first call. The three numbered tables come first, then Dialogs.dat with
  // neither rule, then the 22 phrase lists, each as {name, numbered, phrases}.
  static const std::vector<TextFile> files = [] {
    std::vector<TextFile> f = {{"String.dat", true, false},
                               {"Trophy.dat", true, false},
                               {"Upgrades.dat", true, false},
                               {"Dialogs.dat", false, false}};
    for (const char* name : {"reds", "yellows", "blues", "greens", "purples", "browns", "skyes",
                             "happy", "unhappy", "home", "sleep", "trees", "beer", "empty", "load",
                             "quest", "magic", "school", "telescope", "market", "yeti", "names"})
      f.push_back({std::string(name) + ".dat", false, true});
    return f;
  }();
  return files;
}

// The build can set the folder through VELMORA_DATA_SRC. Otherwise it is taken three levels above
// this source file, and the ".." steps are folded without touching the disk.
std::string TextSourceDir() {
#ifdef VELMORA_DATA_SRC
  return std::string(VELMORA_DATA_SRC) + "/text";
#else
  // tools/datagen/text/ -> data-src/text/
  return (std::filesystem::path(__FILE__).parent_path() / ".." / ".." / ".." / "data-src" / "text")
      .lexically_normal()
      .string();
#endif
}

std::string CheckTextFile(const TextFile& file, const std::string& bytes) {
  if (bytes.empty()) return file.name + ": empty";
  // Tested before the byte scan, so a leading mark gets its own message rather than a
  // printable-ASCII report.
  if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xEF) return file.name + ": has a byte-order mark";
  for (size_t i = 0; i < bytes.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\n' || c == '\t') continue;
    if (c < 0x20 || c > 0x7E) {
      size_t line = 1;
      for (size_t k = 0; k < i; ++k) line += bytes[k] == '\n';
      return file.name + ":" + std::to_string(line) + ": byte " + std::to_string(c) +
             " is not printable ASCII";
    }
  }
  // back() is reached only after the empty check at the top.
  if (bytes.back() != '\n') return file.name + ": does not end with a newline";
  std::vector<std::string> lines = SplitLines(bytes);
  if (file.phrases) {
    if (lines.empty()) return file.name + ": no phrases";
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i].find_first_not_of(" \t") == std::string::npos)
        return file.name + ":" + std::to_string(i + 1) + ": blank line (it would be an empty phrase)";
  }
  if (file.numbered) {
    std::set<int> seen;
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& l = lines[i];
      std::string where = file.name + ":" + std::to_string(i + 1) + ": ";
      // "007 x" passes, while "7 x", "007" and "007x" fail, because at least one character must
      // follow the space.
      if (l.size() < 5 || !isdigit(static_cast<unsigned char>(l[0])) ||
          !isdigit(static_cast<unsigned char>(l[1])) || !isdigit(static_cast<unsigned char>(l[2])) ||
          l[3] != ' ')
        return where + "expected three digits, a space and the text";
      if (l.find_first_not_of(" \t", 4) == std::string::npos) return where + "no text";
      int n = std::stoi(l.substr(0, 3));
      // Only repeats are rejected; numbers may come in any order and with gaps.
      if (!seen.insert(n).second) return where + "number " + std::to_string(n) + " appears twice";
    }
  }
  return "";
}

}  // namespace velmora::datagen
