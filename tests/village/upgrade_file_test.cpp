// The site list file: the writer's lines read back the same, and the
// reader's grammar (first tag, where it stops, missing attributes).
#include <gtest/gtest.h>

#include "core/bytes.h"
#include "core/stream.h"
#include "village/upgrade_file.h"

namespace velmora {
namespace {

// Wraps the text in a memory stream and returns the list as the reader left it, even when it
// refused the file; ok and err are filled only when given.
std::vector<TUpgradeDesc> Read(const std::string& text, bool* ok = nullptr, std::string* err = nullptr) {
  TMemoryStream s(text.data(), text.size());
  std::vector<TUpgradeDesc> out;
  bool r = ReadUpgradesFile(s, out, err);
  if (ok) *ok = r;
  return out;
}

TEST(UpgradeFile, WrittenSitesReadBackTheSame) {
  std::vector<TUpgradeDesc> sites(2);
  // The fields run path, x, y, cx, cy, px, py, type, name, level, id, parent, connected, cost,
  // happiness, as the expected line below shows; the second site has a negative x and a fractional
  // happiness, so those must read back too.
  sites[0] = {"data/img/villages/desert/hut1.png", 540, 170.5f, 60, 75, 88, 12, "hut", "hut1", 1, 1, "", 0, 100, 0};
  sites[1] = {"data/img/villages/desert/path1.png", -70, 280, 70, 30, 0, 0, "road", "path1", 1, 2, "hut1", 1, 0, 0.25f};
  std::string text = WriteUpgradesFile(sites);
  // Eleven characters: the opening tag and its newline must come first.
  EXPECT_EQ(text.substr(0, 11), "<upgrades>\n");
  // The float 170.5 is written as 170.5, and 540 has no decimal part.
  EXPECT_NE(text.find("<upgrade path=\"data/img/villages/desert/hut1.png\" x=\"540\" y=\"170.5\" cx=\"60\" cy=\"75\" "
                      "px=\"88\" py=\"12\" type=\"hut\" name=\"hut1\" level=\"1\" id=\"1\" parent=\"\" connected=\"0\" "
                      "cost=\"100\" happiness=\"0\"/>\n"),
            std::string::npos);
  bool ok = false;
  EXPECT_EQ(Read(text, &ok), sites);
  EXPECT_TRUE(ok);
}

TEST(UpgradeFile, Grammar) {
  const std::string site = "<upgrade path=\"a.png\" x=\"1\" y=\"2\" cx=\"12.9\" cy=\"-3.7\" name=\"a\"/>\n";
  struct Case {
    const char* what;
    std::string text;
    bool ok;
    size_t sites;
  } cases[] = {
      {"plain", "<upgrades>\n" + site + site + "</upgrades>\n", true, 2},
      {"comments, blank and closing lines skipped", "\n<!-- x -->\n<upgrades>\n\n" + site + "<!-- y -->\n" + site,
       true, 2},
      {"stops at a foreign tag", "<upgrades>\n" + site + "<other/>\n" + site, true, 1},
      {"a declaration first is refused", "<?xml version=\"1.0\"?>\n<upgrades>\n" + site, false, 0},
      {"a self-closing list is refused", "<upgrades/>\n" + site, false, 0},
      {"empty file", "", false, 0},
      {"no sites", "<upgrades>\n</upgrades>\n", true, 0},
  };
  for (const auto& c : cases) {
    bool ok = false;
    std::string err;
    auto out = Read(c.text, &ok, &err);
    EXPECT_EQ(ok, c.ok) << c.what;
    EXPECT_EQ(out.size(), c.sites) << c.what;
    // Every refusal, the empty file included, reports the same message about the first tag.
    if (!ok) {
      EXPECT_EQ(err, "The file does not begin with upgrades tag!") << c.what;
    }
  }
  // Decimal centres truncate toward zero; missing attributes are 0 / "".
  TUpgradeDesc d = ParseUpgradeLine(Trim(site));
  // 12.9 gives 12 and -3.7 gives -3, not the floor -4.
  EXPECT_EQ(d.cx, 12);
  EXPECT_EQ(d.cy, -3);
  // The line has no type, cost or level attribute.
  EXPECT_EQ(d.type, "");
  EXPECT_EQ(d.cost, 0);
  EXPECT_EQ(d.level, 0);
}

TEST(UpgradeFile, Capacity) {
  const std::pair<const char*, int> cases[] = {{"hut", 2}, {"hut2", 3}, {"hut3", 4}, {"tavern", 5},
                                               {"market", 4}, {"road", 4}, {"", 4}, {"Hut", 4}};
  // Only exact lowercase type names get their own capacity: "Hut" gets 4, like "market", "road"
  // and the empty type.
  for (auto [type, cap] : cases) EXPECT_EQ(UpgradeCapacity(type), cap) << type;
}

}  // namespace
}  // namespace velmora
