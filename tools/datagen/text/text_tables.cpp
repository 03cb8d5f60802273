// Text tables: the sources are plain files written by hand; the generator
// checks them against the rules of the game's text readers and copies them.
#include "text_tables.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "fonts/font_baker.h"
#include "story/dialog_lint.h"

namespace velmora::datagen {

namespace {

bool ReadFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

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

// Character widths of one baked font as the game's font reader measures
// them (advance plus the descriptor's zero padding; codes the font lacks are
// zero wide).
bool BakedWidths(const std::string& id, float cw[256], std::string& error) {
  for (int c = 0; c < 256; ++c) cw[c] = 0;
  for (const FontDef& def : FontList()) {
    if (def.id != id) continue;
    BakedFont font;
    if (!BakeFont(def, font, error)) return false;
    for (const BakedGlyph& g : font.glyphs)
      if (g.id >= 32 && g.id < 256) cw[g.id] = float(g.xadvance);
    return true;
  }
  error = "no font FONT_" + id;
  return false;
}

}  // namespace

const std::vector<TextFile>& TextFiles() {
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
      if (l.size() < 5 || !isdigit(static_cast<unsigned char>(l[0])) ||
          !isdigit(static_cast<unsigned char>(l[1])) || !isdigit(static_cast<unsigned char>(l[2])) ||
          l[3] != ' ')
        return where + "expected three digits, a space and the text";
      if (l.find_first_not_of(" \t", 4) == std::string::npos) return where + "no text";
      int n = std::stoi(l.substr(0, 3));
      if (!seen.insert(n).second) return where + "number " + std::to_string(n) + " appears twice";
    }
  }
  return "";
}

std::vector<std::string> CheckDialogScript(const std::string& bytes) {
  float comic[256], comics[256];
  std::string error;
  if (!BakedWidths("COMIC", comic, error) || !BakedWidths("COMICS", comics, error))
    return {"the dialog fonts do not bake: " + error};
  return LintDialogScript(bytes, {comic, comics});
}

bool WriteTextTables(const std::string& src_dir, const std::string& lang_dir) {
  std::error_code ec;
  std::filesystem::create_directories(lang_dir, ec);
  bool ok = true;
  for (const TextFile& f : TextFiles()) {
    std::string bytes;
    if (!ReadFile(src_dir + "/" + f.name, bytes)) {
      std::cerr << "datagen: missing text source " << src_dir << "/" << f.name << "\n";
      ok = false;
      continue;
    }
    std::string problem = CheckTextFile(f, bytes);
    if (!problem.empty()) {
      std::cerr << "datagen: " << src_dir << "/" << problem << "\n";
      ok = false;
      continue;
    }
    if (f.name == "Dialogs.dat") {
      // The story must open, close, fit and name its speakers as every
      // screen that shows it expects; one line per problem, by dialog id.
      std::vector<std::string> issues = CheckDialogScript(bytes);
      for (const std::string& i : issues) std::cerr << "datagen: " << src_dir << "/Dialogs.dat: " << i << "\n";
      if (!issues.empty()) {
        ok = false;
        continue;
      }
    }
    std::ofstream out(lang_dir + "/" + f.name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::cerr << "datagen: cannot write " << lang_dir << "/" << f.name << "\n";
      ok = false;
    }
  }
  return ok;
}

}  // namespace velmora::datagen
