// Checks of the generated data set: res.xml follows its grammar, every file
// it names exists (loose or in data/data.pak), effect and polygon-animation
// files name only identifiers loaded before them, text files are plain ASCII,
// and every identifier literal in the game's sources is declared.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// These are the scope ids a resource group may carry. A group's position in this list is what
// ScopeIndex returns.
const std::vector<std::string> kScopes = {"init", "menu", "map", "village", "village2", "music", "comics"};

// Lowers byte by byte. The cast to unsigned char keeps tolower defined for bytes above 127.
std::string Lower(std::string s) {
  for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Reads in binary mode so CR and every other byte reach the ASCII checks unchanged.
std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

fs::path DataRoot() {
  // The environment variable overrides the build directory's data folder.
  if (const char* e = std::getenv("VELMORA_DATA_ROOT")) return e;
  return fs::path(VELMORA_BINARY_DIR) / "data";
}

// One element of a simple XML file as the generator writes it.
struct Element {
  std::string tag;  // lower case; "/x" for a closing tag
  std::map<std::string, std::string> attrs;  // names lower case
  bool self_closing = false;
};

// Splits a document into its tags (comments and declarations skipped).
// Returns false on a malformed tag.
bool Tags(const std::string& doc, std::vector<Element>& out, std::string& err) {
  // i always points at the next '<' to examine. Text between tags is never looked at.
  size_t i = 0;
  while ((i = doc.find('<', i)) != std::string::npos) {
    if (doc.compare(i, 4, "<!--") == 0) {
      size_t e = doc.find("-->", i);
      if (e == std::string::npos) return err = "unclosed comment", false;
      i = e + 3;
      continue;
    }
    if (doc.compare(i, 2, "<?") == 0) {
      // i is left on "?>", which holds no '<', so the next search moves past it.
      i = doc.find("?>", i);
      if (i == std::string::npos) return err = "unclosed declaration", false;
      continue;
    }
    size_t e = doc.find('>', i);
    if (e == std::string::npos) return err = "unclosed tag", false;
    std::string body = doc.substr(i + 1, e - i - 1);
    i = e + 1;
    Element el;
    // A trailing slash marks a self-closing tag and is dropped before the name is split off.
    if (!body.empty() && body.back() == '/') {
      el.self_closing = true;
      body.pop_back();
    }
    // The name runs to the first blank, so a closing tag keeps its slash, e.g. "</level>" gives
    // "/level".
    size_t p = body.find_first_of(" \t\r\n");
    el.tag = Lower(body.substr(0, p));
    while (p != std::string::npos && p < body.size()) {
      p = body.find_first_not_of(" \t\r\n", p);
      if (p == std::string::npos) break;
      size_t eq = body.find('=', p);
      // Only double-quoted values written right after '=' are accepted. x='1' or x=1 fails.
      if (eq == std::string::npos || eq + 1 >= body.size() || body[eq + 1] != '"')
        return err = "bad attribute in <" + body + ">", false;
      size_t q = body.find('"', eq + 2);
      if (q == std::string::npos) return err = "unterminated value in <" + body + ">", false;
      // Names are lowered but values are kept as written. If a name repeats, the later value wins.
      el.attrs[Lower(body.substr(p, eq - p))] = body.substr(eq + 2, q - eq - 2);
      p = q + 1;
    }
    out.push_back(el);
  }
  return true;
}

// Holds one declared resource. kind is the tag name. id and path are lowered. scope is the id of
// the enclosing group. order is the record's position among all records in res.xml.
struct Record {
  std::string kind, id, scope, path;
  std::map<std::string, std::string> attrs;
  int order = 0;
};

// The main archive's directory: name -> (offset, size). The name offset is
// found from the first name, which starts with "data/".
std::map<std::string, std::pair<int64_t, int64_t>> PakDirectory(const std::string& b) {
  std::map<std::string, std::pair<int64_t, int64_t>> names;
  if (b.size() < 4) return names;
  auto i32 = [&](size_t o) {
    return int32_t(uint8_t(b[o]) | uint8_t(b[o + 1]) << 8 | uint8_t(b[o + 2]) << 16 | uint32_t(uint8_t(b[o + 3])) << 24);
  };
  int32_t n = i32(0);
  // The count is a little-endian int at offset 0. Each record is 108 bytes: 100 name bytes, then
  // the size at 100 and the offset at 104. The whole directory must fit in the file.
  if (n <= 0 || size_t(n) * 108 + 4 > b.size()) return names;
  // This is the difference between the first name byte and 'd'. It is subtracted from every name
  // byte.
  uint8_t offset = uint8_t(uint8_t(b[4]) - uint8_t('d'));
  for (int32_t k = 0; k < n; ++k) {
    std::string name;
    for (int j = 0; j < 100; ++j) name += char(uint8_t(b[4 + k * 108 + j]) - offset);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    int64_t size = i32(4 + k * 108 + 100), offset = i32(4 + k * 108 + 104);
    // Entries whose range would run past the end of the file are left out.
    if (size >= 0 && offset >= 0 && offset + size <= int64_t(b.size())) names[name] = {offset, size};
  }
  return names;
}

// Source text with comments blanked out (string literals kept), so that
// identifiers named only in comments are not taken for uses.
std::string StripComments(const std::string& src) {
  // The copy keeps the input's length. Literals are skipped, so a "//" inside a string is not
  // taken for a comment; a backslash skips the byte after it, and a literal also ends at a
  // newline. Comment bytes become blanks, while newlines inside block comments stay.
  std::string out = src;
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '"' || out[i] == '\'') {
      char q = out[i];
      for (++i; i < out.size() && out[i] != q && out[i] != '\n'; ++i)
        if (out[i] == '\\') ++i;
    } else if (out.compare(i, 2, "//") == 0) {
      while (i < out.size() && out[i] != '\n') out[i++] = ' ';
    } else if (out.compare(i, 2, "/*") == 0) {
      size_t e = out.find("*/", i + 2);
      e = e == std::string::npos ? out.size() : e + 2;
      for (; i < e; ++i)
        if (out[i] != '\n') out[i] = ' ';
      --i;
    }
  }
  return out;
}

class DataSet : public ::testing::Test {
 protected:
  // With no res.xml the whole fixture is skipped. The scope follows the latest opening resources
  // tag, and order numbers records across all groups.
  void SetUp() override {
    root_ = DataRoot();
    if (!fs::exists(root_ / "res.xml")) GTEST_SKIP() << "no generated data set at " << root_;
    doc_ = ReadAll(root_ / "res.xml");
    std::string err;
    ASSERT_TRUE(Tags(doc_, tags_, err)) << err;
    std::string scope;
    int order = 0;
    for (const auto& t : tags_) {
      // Only opening tags match, so "/resources" leaves the scope as it was.
      if (t.tag == "resources") scope = Lower(t.attrs.count("id") ? t.attrs.at("id") : "");
      if (t.tag == "image" || t.tag == "animimage" || t.tag == "bmfont" || t.tag == "effect" ||
          t.tag == "sound" || t.tag == "music") {
        Record r{t.tag, Lower(t.attrs.count("id") ? t.attrs.at("id") : ""), scope,
                 Lower(t.attrs.count("path") ? t.attrs.at("path") : ""), t.attrs, order++};
        records_.push_back(r);
        // A multimap keeps duplicate ids, which the grammar test reports. find then returns one of
        // them.
        by_id_.emplace(r.id, r);
      }
    }
    // The archive is optional. Without it, Exists and Text see only loose files.
    if (fs::exists(root_ / "data/data.pak")) {
      pak_bytes_ = ReadAll(root_ / "data/data.pak");
      pak_ = PakDirectory(pak_bytes_);
    }
  }

  bool Exists(const std::string& path) const {
    // The loose check uses the path as given. The archive key is lowered.
    return fs::is_regular_file(root_ / path) || pak_.count(Lower(path)) > 0;
  }
  // A data file as the game reads it: loose first, else from the archive.
  std::string Text(const std::string& path) const {
    if (fs::is_regular_file(root_ / path)) return ReadAll(root_ / path);
    auto it = pak_.find(Lower(path));
    return it == pak_.end() ? std::string() : pak_bytes_.substr(it->second.first, it->second.second);
  }
  int ScopeIndex(const std::string& s) const {
    for (size_t i = 0; i < kScopes.size(); ++i)
      if (kScopes[i] == s) return int(i);
    return -1;
  }

  fs::path root_;
  std::string doc_;
  std::vector<Element> tags_;
  std::vector<Record> records_;
  std::multimap<std::string, Record> by_id_;
  std::string pak_bytes_;
  std::map<std::string, std::pair<int64_t, int64_t>> pak_;
};

TEST_F(DataSet, ResXmlFollowsItsGrammar) {
  ASSERT_FALSE(records_.empty());
  // One root holding only resource groups with a known scope.
  ASSERT_FALSE(tags_.empty());
  // One root: the last tag must close the first.
  EXPECT_EQ(tags_.back().tag, "/" + tags_.front().tag);
  for (const auto& t : tags_)
    if (t.tag == "resources") {
      EXPECT_GE(ScopeIndex(Lower(t.attrs.at("id"))), 0) << t.attrs.at("id");
    }
  std::set<std::string> seen;
  for (const auto& r : records_) {
    SCOPED_TRACE(r.id);
    EXPECT_TRUE(seen.insert(r.id).second) << "declared twice";
    EXPECT_FALSE(r.path.empty());
    // Record.path is lowered and attrs keeps the raw value, so the two are equal only if the path
    // was written in lower case.
    EXPECT_EQ(r.path, r.attrs.at("path")) << "paths must be lower case on disk";
    static const std::regex kId("(image|sound|music|font|effect|dialog|trophy)_[a-z0-9_]+");
    EXPECT_TRUE(std::regex_match(r.id, kId));
    if (r.kind == "animimage") {
      for (const char* a : {"width", "height", "frames"}) {
        ASSERT_TRUE(r.attrs.count(a)) << a;
        // atoi gives 0 on non-numeric text, so a bad number fails here too.
        EXPECT_GT(std::atoi(r.attrs.at(a).c_str()), 0) << a;
      }
    }
    if (r.kind == "music") {
      EXPECT_EQ(r.scope, "music");
    }
  }
}

TEST_F(DataSet, EveryNamedFileExists) {
  for (const auto& r : records_) EXPECT_TRUE(Exists(r.path)) << r.id << ": " << r.path;
  for (const char* f : {"Velmora.ico", "log.xsl", "res.xml"}) EXPECT_TRUE(fs::exists(root_ / f)) << f;
  // Splash logos.
  std::vector<Element> tags;
  std::string err;
  std::string branding = ReadAll(root_ / "screenbranding/config.xml");
  ASSERT_TRUE(Tags(branding, tags, err)) << err;
  int logos = 0;
  for (const auto& t : tags)
    if (t.tag == "logo") {
      ++logos;
      EXPECT_TRUE(fs::exists(root_ / t.attrs.at("image"))) << t.attrs.at("image");
      EXPECT_EQ(t.attrs.at("scale"), "1");
    }
  EXPECT_GE(logos, 1);
  // Font pages.
  for (const auto& r : records_) {
    if (r.kind != "bmfont") continue;
    std::vector<Element> ft;
    ASSERT_TRUE(Tags(Text(r.path), ft, err)) << r.path << ": " << err;
    // Font page names are relative to the font file's own folder.
    std::string dir = fs::path(r.path).parent_path().string();
    for (const auto& t : ft)
      if (t.attrs.count("file")) {
        EXPECT_TRUE(Exists(dir + "/" + Lower(t.attrs.at("file")))) << r.id;
      }
  }
}

TEST_F(DataSet, EffectsNameOnlyIdentifiersLoadedBeforeThem) {
  for (const auto& r : records_) {
    if (r.kind != "effect") continue;
    SCOPED_TRACE(r.id);
    std::vector<Element> tags;
    std::string err;
    std::string text = Text(r.path);
    ASSERT_FALSE(text.empty());
    ASSERT_TRUE(Tags(text, tags, err)) << err;
    std::map<std::string, int> keys;
    for (const auto& t : tags) {
      std::string ref;
      // rfind at 0 is a prefix test, so any tag starting with "image" can name a picture.
      if (t.tag.rfind("image", 0) == 0 && t.attrs.count("value")) ref = t.attrs.at("value");
      if (t.tag == "child" && t.attrs.count("name")) ref = t.attrs.at("name");
      if (t.tag == "salute" && t.attrs.count("emitter")) ref = t.attrs.at("emitter");
      // Counts every opening tag, so the required keys below must appear exactly once each.
      if (!t.tag.empty() && t.tag[0] != '/') keys[t.tag]++;
      // "0" stands for no reference.
      if (ref.empty() || ref == "0") continue;
      auto it = by_id_.find(Lower(ref));
      ASSERT_NE(it, by_id_.end()) << "undeclared " << ref;
      // An effect may only name identifiers declared earlier in res.xml.
      EXPECT_LT(it->second.order, r.order) << ref << " must be declared before the effect";
    }
    // Without these the particles are invisible or the emitter never ends.
    for (const char* k : {"image", "genspeed", "lifetime", "alpha", "red", "green", "blue"})
      EXPECT_EQ(keys[k], 1) << k;
  }
}

TEST_F(DataSet, PolygonAnimationsUseStartupPictures) {
  const char* files[] = {"data/img/levels/desert/polyanim_ingame.xml", "data/img/levels/desert/polyanim_water.xml",
                         "data/img/villages/desert/polyanim.xml", "data/img/villages/snow/polyanim.xml",
                         "data/img/gui/main_menu/main_menu_anim.xml"};
  for (const char* f : files) {
    SCOPED_TRACE(f);
    std::vector<Element> tags;
    std::string err;
    std::string text = Text(f);
    ASSERT_FALSE(text.empty()) << "missing";
    ASSERT_TRUE(Tags(text, tags, err)) << err;
    int polys = 0, points = 0, parts = 0;
    for (const auto& t : tags) {
      if (t.tag == "poly") {
        // A polygon's points are checked when the next poly starts. The last polygon is checked
        // after the loop.
        if (polys > 0) {
          EXPECT_GE(points, 3);
        }
        ++polys;
        points = 0;
      }
      if (t.tag == "point") ++points;
      if (t.tag == "pos" || t.tag == "tex" || t.tag == "amp" || t.tag == "anim") ++parts;
      if (t.tag == "image") {
        auto it = by_id_.find(Lower(t.attrs.at("value")));
        ASSERT_NE(it, by_id_.end()) << t.attrs.at("value");
        // Pictures here must not come from the comics scope.
        EXPECT_NE(it->second.scope, "comics");
      }
    }
    EXPECT_GE(polys, 1);
    EXPECT_GE(points, 3);
  }
}

TEST_F(DataSet, TextFilesArePlainAscii) {
  // Every XML file, stylesheet and text table, loose or archived.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root_))
    if (e.is_regular_file()) files[fs::relative(e.path(), root_).string()] = ReadAll(e.path());
  // Archive members replace loose files that have the same relative name.
  for (const auto& [name, where] : pak_) files[name] = pak_bytes_.substr(where.first, where.second);
  int checked = 0;
  for (const auto& [name, b] : files) {
    std::string ext = fs::path(name).extension().string();
    bool table = ext == ".dat" && name.rfind("data/lang/", 0) == 0;  // other .dat files are binary
    if (ext != ".xml" && ext != ".xsl" && !table) continue;
    SCOPED_TRACE(name);
    ++checked;
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(b.back(), '\n') << "no final newline";
    for (unsigned char c : b) {
      // Only tab, CR, LF and bytes 0x20 to 0x7E pass. Just the first offending byte is reported
      // per file.
      if ((c < 0x20 && c != '\t' && c != '\r' && c != '\n') || c >= 0x7F) {
        ADD_FAILURE() << "byte " << int(c) << " is not plain ASCII text";
        break;
      }
    }
  }
  EXPECT_GT(checked, 0);
}

// Every identifier literal in the game's sources must be declared, in a
// start-up scope unless only the comics use it. A literal followed by " +"
// is the stem of a family built at run time: some declared identifier must
// start with it.
TEST_F(DataSet, EveryIdentifierInTheSourcesIsDeclared) {
  // Group 1 is the identifier and group 3 the optional "+", which marks a stem. icase also accepts
  // lower-case prefixes.
  static const std::regex kLit("\"((IMAGE|SOUND|MUSIC|FONT|EFFECT|DIALOG|TROPHY)_[A-Za-z0-9_]*)\"(\\s*\\+)?",
                               std::regex::icase);
  fs::path src = fs::path(VELMORA_SOURCE_DIR) / "src";
  int found = 0;
  for (const auto& e : fs::recursive_directory_iterator(src)) {
    std::string ext = e.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::string text = StripComments(ReadAll(e.path()));
    // A file counts as comics code when its path contains "comic" in any case.
    bool comics_file = Lower(e.path().string()).find("comic") != std::string::npos;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kLit); it != std::sregex_iterator(); ++it) {
      std::string id = Lower((*it)[1].str());
      bool stem = (*it)[3].matched;
      ++found;
      SCOPED_TRACE(e.path().filename().string() + ": " + id);
      if (stem) {
        bool any = false;
        // r.id starting with the stem means some declared identifier completes it.
        for (const auto& r : records_) any |= r.id.rfind(id, 0) == 0;
        EXPECT_TRUE(any) << "no identifier starts with this stem";
        continue;
      }
      auto r = by_id_.find(id);
      if (r == by_id_.end()) {
        ADD_FAILURE() << "not declared in res.xml";
        continue;
      }
      if (!comics_file) {
        EXPECT_NE(r->second.scope, "comics") << "used outside the comics";
      }
    }
  }
  // Failures already recorded above still stand after the skip.
  if (found == 0) GTEST_SKIP() << "no identifier literals in src/ yet";
}

}  // namespace
