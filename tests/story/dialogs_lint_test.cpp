// The shipped dialog script passes the story lint, with the real fonts of the
// generated data set when one is there; and the lint itself catches the
// faults it is meant to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "content/bm_font.h"
#include "content/data_file.h"
#include "shell/text_wrap.h"
#include "story/dialog_lint.h"

namespace fs = std::filesystem;
using namespace velmora;

namespace {

// A file that cannot be opened extracts nothing, so the result is an empty string, which the first
// test rejects.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The environment variable wins over the build tree's data folder.
fs::path GeneratedRoot() {
  if (const char* e = std::getenv("VELMORA_DATA_ROOT")) return e;
  return fs::path(VELMORA_BINARY_DIR) / "data";
}

// Widths of a font of the data set, through the game's own font reader.
bool FontWidths(const std::string& path, float cw[256]) {
  // Every page image loads as null, so only the glyph metrics are read and no textures are needed.
  G_FontPageLoaderHook = [](const std::string&, int) -> TImageRef { return nullptr; };
  TStreamRef s = OpenDataFile(path);
  TBMFontRef font = s ? TBMFont::LoadFrom(*s, path) : nullptr;
  // The hook is cleared before the early return, so later tests always get the default loader
  // back.
  G_FontPageLoaderHook = nullptr;
  if (!font) return false;
  MeasureFontCodes(*font, cw);
  return true;
}

// Each message ends with a newline, so an empty list joins to "", which is what the checks below
// compare against.
std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (auto& l : v) s += l + "\n";
  return s;
}

}  // namespace

TEST(DialogsLint, TheStoryPassesWithTheRealFonts) {
  std::string script = ReadAll(fs::path(VELMORA_SOURCE_DIR) / "data-src/text/Dialogs.dat");
  ASSERT_FALSE(script.empty());
  // With no fonts the lint checks only the grammar and skips the fit.
  EXPECT_EQ(Join(LintDialogScript(script, {})), "") << "grammar";

  if (!fs::exists(GeneratedRoot() / "res.xml")) GTEST_SKIP() << "no generated data set at " << GeneratedRoot();
  SetDataRoot(GeneratedRoot().string());
  float comic[256], comics[256];
  bool ok = FontWidths("data/fonts/comic.xml", comic) && FontWidths("data/fonts/comics.xml", comics);
  // Data files and root are reset before the assertion, so a failed font load leaves no state
  // behind.
  ResetDataFiles();
  SetDataRoot("");
  ASSERT_TRUE(ok) << "fonts of the data set";
  EXPECT_EQ(Join(LintDialogScript(script, {comic, comics})), "") << "fit";
}

TEST(DialogsLint, CatchesBrokenScripts) {
  float narrow[256];
  // Every code measures 10, so short phrases like "Hi." always fit.
  for (float& w : narrow) w = 10;
  // A minimal complete script, then one fault at a time.
  auto complete = [](const std::map<int, std::string>& override) {
    std::string s;
    std::vector<int> ids;
    // The ids of all three screens are merged and sorted, so the generated script's ids increase.
    for (auto* v : {&LevelDialogIds(), &ComicDialogIds(), &VillageDialogIds()}) ids.insert(ids.end(), v->begin(), v->end());
    std::sort(ids.begin(), ids.end());
    for (int id : ids) {
      s += "<Dialog id=" + std::to_string(id) + ">\n";
      if (override.count(id)) s += override.at(id);
      else if (id == 3009) s += "";
      else if (id > 3000) s += "<Ello><White>Hi.</White></Ello>\n";
      else {
        // Dialog 1004 gets 8 phrases, 2006 gets 7, 1024 and 1047 get 3, and every other one gets
        // 1, matching the counts the lint demands (see "1004: needs 8").
        int n = id == 1004 ? 8 : id == 2006 ? 7 : id == 1024 || id == 1047 ? 3 : 1;
        for (int k = 0; k < n; ++k) s += "<Redrice>Hi.</Redrice>\n";
      }
      s += "</Dialog>\n";
    }
    return s;
  };
  // The clean baseline must yield no issues; otherwise each fault case below could pass on an
  // unrelated message.
  EXPECT_TRUE(LintDialogScript(complete({}), {narrow, narrow}).empty()) << Join(LintDialogScript(complete({}), {narrow, narrow}));
  struct Case {
    const char* name;
    std::string script;
    const char* expect;  // a piece of the first message
  } cases[] = {
      {"unclosed phrase", complete({{1005, "<Ello>never closed\n"}}), "1005: line"},
      {"unknown speaker in a level", complete({{1005, "<Orbus>Hello</Orbus>\n"}}), "speaker Orbus"},
      {"nested colours", complete({{1005, "<Ello><Red>a<Blue>b</Blue></Red></Ello>\n"}}), "inside <Red>"},
      {"unclosed colour", complete({{1005, "<Ello><Red>ab</Ello>\n"}}), "not closed"},
      {"unknown tag", complete({{1005, "<Ello>a <Bold>b</Ello>\n"}}), "unknown tag"},
      {"too few phrases", complete({{1004, "<Ello>one</Ello>\n"}}), "1004: needs 8"},
      {"comic not white", complete({{3001, "<Ello>plain</Ello>\n"}}), "<White>"},
      {"too long for the cloud", complete({{1005, "<Ello>" + std::string(200, 'x') + " " + std::string(10, 'y') + " zz zz zz</Ello>\n"}}), "does not fit"},
      {"quoted id", "<Dialog id=\"1001\">\n</Dialog>\n", "unquoted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto issues = LintDialogScript(c.script, {narrow, narrow});
    ASSERT_FALSE(issues.empty());
    // Only a fragment is matched, anywhere in the joined messages.
    EXPECT_NE(Join(issues).find(c.expect), std::string::npos) << Join(issues);
  }
  // Missing ids and ids out of order.
  std::string s = complete({});
  size_t at = s.find("<Dialog id=1002>");
  // The cut runs from dialog 1002's open tag through its "</Dialog>\n", which is 10 characters, so
  // that dialog vanishes whole.
  std::string missing = s.substr(0, at) + s.substr(s.find("</Dialog>\n", at) + 10);
  EXPECT_NE(Join(LintDialogScript(missing, {})).find("1002: missing"), std::string::npos);
  // Putting 2000 in front adds an id no screen opens and also places it before 1001, raising both
  // messages from one script.
  std::string swapped = "<Dialog id=2000>\n</Dialog>\n" + s;
  EXPECT_NE(Join(LintDialogScript(swapped, {})).find("no screen opens"), std::string::npos);
  EXPECT_NE(Join(LintDialogScript(swapped, {})).find("ids must increase"), std::string::npos);
}
