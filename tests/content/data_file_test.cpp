// The data archive: directory reading, loose-first lookup, bounded entry
// streams and level archives stored inside the main archive.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/data_file.h"
#include "content/pak_format.h"
#include "content/xml.h"
#include "content_fixture.h"

using namespace velmora;

namespace {

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

std::string ReadAllText(const TStreamRef& s) {
  auto b = s->ReadAll();
  return std::string(b.begin(), b.end());
}

class DataFileTest : public ContentDirTest {};

}  // namespace

TEST(PakFormat, KeyAndRoundTrip) {
  // PakKey lower-cases and pads with spaces to 100 characters: "data/a.xml" is 10 characters, so
  // 90 spaces follow; longer names are cut to 100.
  EXPECT_EQ(PakKey("Data/A.XML"), "data/a.xml" + std::string(90, ' '));
  EXPECT_EQ(PakKey(std::string(120, 'x')), std::string(100, 'x'));
  std::vector<TPakInput> in = {{"a/one.txt", Bytes("first")}, {"b.bin", {0, 255, 1}}, {"empty", {}}};
  TMemoryStream out;
  ASSERT_TRUE(WritePak(out, in));
  // Layout: a 4-byte count, then one 108-byte record per entry, then the bodies back to back: 4 +
  // 324 + (5 + 3 + 0) = 336 bytes.
  EXPECT_EQ(out.Size(), 4 + 108 * 3 + 8);
  auto dir = ReadPakDirectory(out);
  ASSERT_EQ(dir.size(), 3u);
  EXPECT_EQ(PakDisplayName(dir[0].FileName), "a/one.txt");
  // The first body starts right after the directory, at 4 + 108 * 3 = 328; the next starts 5 bytes
  // later because "first" is 5 bytes.
  EXPECT_EQ(dir[0].Offset, 4 + 108 * 3);
  EXPECT_EQ(dir[1].Offset, dir[0].Offset + 5);
  EXPECT_EQ(dir[2].Size, 0);
}

TEST(PakFormat, RejectsUnstorableNames) {
  struct Case {
    std::string name;
    bool ok;
  } cases[] = {{"data/a.png", true}, {std::string(100, 'a'), true}, {std::string(101, 'a'), false},
               {"data/A.png", false}, {"", false}, {"a ", false}};
  for (const auto& c : cases) {
    TMemoryStream out;
    std::string err;
    EXPECT_EQ(WritePak(out, {{c.name, {1}}}, &err), c.ok) << c.name;
    EXPECT_EQ(err.empty(), c.ok);
  }
}

TEST(PakFormat, DamagedDirectoriesNeverReadOutside) {
  std::vector<TPakInput> in = {{"a", Bytes("aaaa")}, {"b", Bytes("bbbb")}};
  TMemoryStream good;
  ASSERT_TRUE(WritePak(good, in));
  auto bytes = good.Data();
  // Writes v little-endian at byte `at` of a copy, so every case starts from the intact archive.
  auto patch = [](std::vector<uint8_t> b, size_t at, int32_t v) {
    for (int k = 0; k < 4; ++k) b[at + k] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k));
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    size_t entries;
  } cases[] = {
      {"intact", bytes, 2},
      {"huge count", patch(bytes, 0, 0x7FFFFFFF), 2},
      {"negative count", patch(bytes, 0, -3), 0},
      {"size past the end", patch(bytes, 4 + 100, 1000), 1},
      {"negative size", patch(bytes, 4 + 100, -1), 1},
      {"offset past the end", patch(bytes, 4 + 108 + 104, 100000), 1},
      {"negative offset", patch(bytes, 4 + 104, -8), 1},
      {"offset inside the header", patch(bytes, 4 + 104, 4), 1},
      {"offset just before the bodies", patch(bytes, 4 + 104, 4 + 2 * 108 - 1), 1},
      {"truncated directory", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4 + 108 + 50), 0},
      {"three bytes", {1, 0, 0}, 0},
      {"empty", {}, 0},
  };
  for (auto& c : cases) {
    TMemoryStream s(c.data);
    auto dir = ReadPakDirectory(s);
    EXPECT_EQ(dir.size(), c.entries) << c.what;
    // Whatever survives must lie wholly inside the stream.
    for (const auto& e : dir) EXPECT_LE(static_cast<int64_t>(e.Offset) + e.Size, s.Size()) << c.what;
  }
}

TEST_F(DataFileTest, LookupTable) {
  WriteFile("data/world/box.xml", "loose");
  WriteFile("data/only_loose.txt", "L");
  CreateDir(Path("data/folder.txt"));
  // The loose files are written first; WritePakFile then resets the cached directory so the
  // archive is seen.
  WritePakFile("data/data.pak", {{"data/world/box.xml", Bytes("archived")},
                                 {"data/img/x.png", Bytes("png")},
                                 {"data/folder.txt", Bytes("in archive")},
                                 {"data/" + std::string(95, 'n'), Bytes("long")}});
  struct Case {
    std::string path;
    const char* expect;  // nullptr: not found
  } cases[] = {
      {"data/world/box.xml", "loose"},       // a loose file wins over the archived one
      {"data/img/x.png", "png"},
      {"DATA/IMG/X.PNG", "png"},             // case ignored in archive names
      {"data\\img\\x.png", nullptr},         // backslashes are not
      {"data/folder.txt", "in archive"},     // a folder is not a file
      {"data/only_loose.txt", "L"},
      {"data/nothing.txt", nullptr},
      // Paths that differ only after the 100th character find the same entry.
      {"data/" + std::string(95, 'n') + "-one", "long"},
      {"data/" + std::string(95, 'n') + "-two", "long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    TStreamRef s = OpenDataFile(c.path);
    if (!c.expect) {
      EXPECT_EQ(s, nullptr);
      continue;
    }
    ASSERT_TRUE(s);
    EXPECT_EQ(ReadAllText(s), c.expect);
  }
}

TEST_F(DataFileTest, MissingEmptyOrTruncatedArchiveLeavesLooseFilesWorking) {
  WriteFile("data/a.txt", "A");
  // Three archives: none at all, a count of zero, and a count of 5 followed by only 7 bytes.
  for (const std::string& pak : {std::string(), std::string("\0\0\0\0", 4), std::string("\x05\0\0\0garbage", 11)}) {
    if (pak.empty()) {
      std::filesystem::remove(Path("data/data.pak"));
    } else {
      WriteFile("data/data.pak", pak);
    }
    // Drops the cached directory so the file just written or removed is read again.
    ResetDataFiles();
    EXPECT_EQ(ReadAllText(OpenDataFile("data/a.txt")), "A");
    EXPECT_EQ(OpenDataFile("data/b.txt"), nullptr);
    // None of the three yields any directory entry.
    EXPECT_TRUE(MainDirectory().empty());
  }
}

TEST_F(DataFileTest, ArchivedXmlParsesLikeTheLooseFile) {
  // A font descriptor packed between two other entries: the following PNG
  // body starts with "<" bytes that must never leak into the document.
  const std::string font = "<font><info face=\"f\"/><common lineHeight=\"12\"/></font>";
  const std::string next = "<png><junk/>\x89PNG";
  WritePakFile("data/data.pak", {{"data/before.bin", Bytes("<before/>")},
                                 {"data/fonts/f.xml", Bytes(font)},
                                 {"data/fonts/f.png", Bytes(next)}});
  // Loading by path goes through the archive entry, whose stream must end at the entry's size.
  auto archived = XmlLoad(std::string("data/fonts/f.xml"));
  auto loose = XmlLoadBytes(font.data(), font.size());
  ASSERT_TRUE(archived);
  EXPECT_EQ(archived->Tag, loose->Tag);
  EXPECT_EQ(archived->childcount, loose->childcount);
  EXPECT_EQ(XmlChildAttrInt(archived, "common/", "lineHeight", 0), 12);

  // A line file without a final newline does not run into the next entry.
  WritePakFile("data/data.pak", {{"data/l.xml", Bytes("<a/>\n<b x=\"1\"/>")}, {"data/m.xml", Bytes("<c/>\n")}});
  ResetDataFiles();
  TStreamRef s = OpenDataFile("data/l.xml");
  ASSERT_TRUE(s);
  // ReadTagLine yields the last line without needing a newline and returns "" once the entry ends,
  // not the following "<c/>".
  EXPECT_EQ(ReadTagLine(s), "<a/>");
  EXPECT_EQ(ReadTagLine(s), "<b x=\"1\"/>");
  EXPECT_EQ(ReadTagLine(s), "");
}

TEST_F(DataFileTest, EntryStreamsStayInsideTheirEntry) {
  std::string big(40000, 'x');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
  // The 40000-byte body cycles through the letters a to z and sits between two 4-byte entries.
  WritePakFile("data/data.pak", {{"data/a", Bytes("AAAA")}, {"data/big", Bytes(big)}, {"data/c", Bytes("CCCC")}});
  TStreamRef s = OpenDataFile("data/big");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Size(), 40000);
  // Random access across the read buffer's chunks.
  s->Seek(39998);
  // Only 2 bytes remain after offset 39998, so the 10-byte request returns 2 and leaves the stream
  // at its end.
  EXPECT_EQ(s->ReadString(10), big.substr(39998));
  EXPECT_TRUE(s->Eof());
  s->Seek(16383);
  // This read covers offsets 16383 to 16385.
  EXPECT_EQ(s->ReadString(3), big.substr(16383, 3));
  s->Seek(5);
  EXPECT_EQ(s->ReadString(2), big.substr(5, 2));
  // Two views over the shared archive read independently.
  TStreamRef a = OpenDataFile("data/a"), c = OpenDataFile("data/c");
  EXPECT_EQ(a->ReadString(2), "AA");
  EXPECT_EQ(c->ReadString(4), "CCCC");
  // The stream for a keeps its own position: after 2 bytes and a read of c, asking for 10 returns
  // only the 2 left.
  EXPECT_EQ(a->ReadString(10), "AA");
}

TEST_F(DataFileTest, LevelArchivesLooseAndInsideTheMainArchive) {
  // Builds an in-memory level archive whose three members share the zero-padded base name, e.g.
  // "data/levels/level001".
  auto level = [](int n, const std::string& tag) {
    char base[64];
    std::snprintf(base, sizeof base, "data/levels/level%03d", n);
    TMemoryStream m;
    std::string b = base;
    EXPECT_TRUE(WritePak(m, {{b + ".xml", Bytes("<level n=\"" + tag + "\"/>")},
                             {b + "_world.xml", Bytes("<world " + tag + "/>")},
                             {b + "_path.dat", Bytes("path " + tag)}}));
    return m.Data();
  };
  // Level 1 inside the main archive (after another entry, so its offset
  // within the main archive is not zero); level 2 loose.
  WritePakFile("data/data.pak", {{"data/first.bin", Bytes("0123456789")},
                                 {"data/levels/level001.lvl", level(1, "one")},
                                 {"data/levels/level001_world.xml", Bytes("<world main/>")}});
  auto l2 = level(2, "two");
  WriteFile("data/levels/level002.lvl", std::string(l2.begin(), l2.end()));

  struct Step {
    int level;
    const char* member;
    const char* expect;
  } steps[] = {
      {1, "data/levels/level001.xml", "<level n=\"one\"/>"},
      {1, "data/levels/level001_path.dat", "path one"},
      {1, "data/levels/level001_world.xml", "<world main/>"},  // a main-archive copy wins
      {2, "data/levels/level002_world.xml", "<world two/>"},
      {2, "DATA/LEVELS/LEVEL002_PATH.DAT", "path two"},
      {1, "data/levels/level001.xml", "<level n=\"one\"/>"},  // back to level 1
      {1, "data/levels/level001_blocks.xml", nullptr},
      {3, "data/levels/level003.xml", nullptr},  // no such archive
  };
  // The level path is set before each lookup, so the steps also switch between the two archives
  // and back.
  for (const auto& st : steps) {
    char lvl[64];
    std::snprintf(lvl, sizeof lvl, "data/levels/level%03d.lvl", st.level);
    TPak::SetLevelPath(lvl);
    SCOPED_TRACE(st.member);
    TStreamRef s = TPak::PakSmall(st.member);
    if (!st.expect) {
      EXPECT_EQ(s, nullptr);
      continue;
    }
    ASSERT_TRUE(s);
    EXPECT_EQ(ReadAllText(s), st.expect);
  }
  TPak::SetLevelPath("data/levels/level001.lvl");
  // The level 1 archive holds its three members.
  EXPECT_EQ(TPak::Directory().size(), 3u);
}
