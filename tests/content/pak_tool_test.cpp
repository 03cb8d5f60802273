// Packing a folder and unpacking it again, as velmora-pak does.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/data_file.h"
#include "content/pak_format.h"
#include "content_fixture.h"

using namespace velmora;
namespace fs = std::filesystem;

namespace {
class PakToolTest : public ContentDirTest {};

// Fails the test, not the helper, when the file cannot be read.
std::string Slurp(const std::string& p) {
  std::vector<uint8_t> b;
  EXPECT_TRUE(ReadFileBytes(p, b)) << p;
  return std::string(b.begin(), b.end());
}
}  // namespace

TEST_F(PakToolTest, PackThenUnpackGivesTheSameBytes) {
  std::string binary;
  // 70000 bytes of the pattern (i * 7) & 255, so every byte value occurs.
  for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 7) & 255);
  const std::vector<std::pair<std::string, std::string>> files = {
      {"src/data/b.xml", "<b/>"},
      {"src/data/a/deep/c.bin", binary},
      {"src/data/empty.txt", ""},
      {"src/data/levels/level001.lvl", std::string("\0\1\2\xff", 4)},
  };
  for (const auto& [n, b] : files) WriteFile(n, b);
  std::string err;
  // Stored names are relative to the packed folder, so "src/data/b.xml" becomes "data/b.xml"; the
  // return value counts entries.
  ASSERT_EQ(PackFolder(Path("src"), Path("out/data.pak"), &err), 4) << err;
  std::string first = Slurp(Path("out/data.pak"));
  // Deterministic: packing again gives the same archive.
  ASSERT_EQ(PackFolder(Path("src"), Path("out/again.pak"), &err), 4);
  EXPECT_EQ(Slurp(Path("out/again.pak")), first);
  // Entries are sorted by name.
  TMemoryStream m(first.data(), first.size());
  auto dir = ReadPakDirectory(m);
  ASSERT_EQ(dir.size(), 4u);
  // Sorted order puts "data/a/deep/c.bin" before "data/b.xml", "data/empty.txt" and
  // "data/levels/level001.lvl".
  EXPECT_EQ(PakDisplayName(dir[0].FileName), "data/a/deep/c.bin");
  EXPECT_EQ(PakDisplayName(dir[3].FileName), "data/levels/level001.lvl");

  ASSERT_EQ(UnpackArchive(Path("out/data.pak"), Path("back"), &err), 4);
  EXPECT_EQ(err, "");
  // Dropping the leading "src/" gives the path under back/.
  for (const auto& [n, b] : files) EXPECT_EQ(Slurp(Path("back/" + n.substr(4))), b) << n;

  // The game reads the packed files through OpenDataFile.
  SetDataRoot(Path("out/.."));
  SetMainArchivePath("out/data.pak");
  EXPECT_EQ(OpenDataFile("data/a/deep/c.bin")->ReadAll().size(), binary.size());
  SetMainArchivePath("data/data.pak");
}

TEST_F(PakToolTest, PackRefusesNamesTheGameCannotFind) {
  WriteFile("src/data/Upper.png", "x");
  WriteFile("src/data/" + std::string(100, 'l'), "x");
  std::string err;
  // Both bad names are reported in one error text, and no archive file is left behind.
  EXPECT_EQ(PackFolder(Path("src"), Path("out.pak"), &err), -1);
  EXPECT_NE(err.find("data/Upper.png: name has upper-case letters"), std::string::npos) << err;
  EXPECT_NE(err.find("longer than 100"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(Path("out.pak")));
  EXPECT_EQ(PackFolder(Path("nothing"), Path("out.pak"), &err), -1);
}

TEST_F(PakToolTest, UnpackNeverWritesOutsideItsFolder) {
  struct Case {
    const char* name;
    bool safe;
  } cases[] = {{"data/a.png", true}, {"a", true},         {"../evil", false},  {"data/../../evil", false},
               {"/etc/evil", false}, {"data//x", false},  {"./x", false},      {"data\\x", false},
               {"data/..", false},   {"data/.x", true}};
  for (const auto& c : cases) EXPECT_EQ(PakSafeName(c.name), c.safe) << c.name;

  TMemoryStream m;
  // WritePak accepts "../escape.txt" because it is lower case and short, so only UnpackArchive
  // guards against it.
  ASSERT_TRUE(WritePak(m, {{"../escape.txt", {'x'}}, {"ok.txt", {'y'}}}));
  WriteBytes("evil.pak", m.Data());
  std::string err;
  // The unsafe entry is skipped and reported; the count of 1 is the one file written inside out.
  EXPECT_EQ(UnpackArchive(Path("evil.pak"), Path("out"), &err), 1);
  EXPECT_NE(err.find("unsafe"), std::string::npos);
  EXPECT_FALSE(fs::exists(Path("escape.txt")));
  EXPECT_TRUE(fs::exists(Path("out/ok.txt")));
  // A missing archive gives -1 rather than a count of zero.
  EXPECT_EQ(UnpackArchive(Path("missing.pak"), Path("out"), &err), -1);
}
