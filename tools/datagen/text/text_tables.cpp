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
