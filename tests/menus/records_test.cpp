// records.dat: the best three results per level and mode.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "complete_fixture.h"
#include "core/stream.h"
#include "menus/level_record.h"

using namespace velmora;

namespace {

// Bytes of one record: id, type, then three (name, score) entries.
std::vector<uint8_t> Rec(int id, int type, std::vector<std::pair<std::string, int32_t>> e) {
  // Rec builds a one-element list of parsed records and runs it through Serialize, so every test
  // here gets its bytes from the same writer the game uses. e must hold at least three entries,
  // because indices 0 to 2 are read from it.
  std::vector<TLevelRecord::TParsed> one(1);
  one[0].id = id;
  one[0].GameType = type;
  for (int i = 0; i < 3; ++i) {
    one[0].name[i] = e[i].first;
    one[0].scores[i] = e[i].second;
  }
  return TLevelRecord::Serialize(one);
}

// Cat joins byte vectors in the order given. This lets a case stitch whole records, cut records
// and stray bytes into one file image.
std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

using RecordsTest = CompleteTest;

}  // namespace

TEST_F(RecordsTest, RecordBytesAreIdTypeThenThreeShortStringsWithScores) {
  const auto b = Rec(5, 1, {{"Ann", 3000}, {"Bo", 2000}, {"", -1}});
  // 2 + (1 + 3 + 4) + (1 + 2 + 4) + (1 + 0 + 4)
  ASSERT_EQ(b.size(), 22u);
  // Offsets follow the sum above: id at 0, type at 1, then Ann's length byte 3 at offset 2 before
  // its three characters. Bo's entry starts at 10 and the empty name at 17, which puts the -1
  // score at 18.
  EXPECT_EQ(b[0], 5);
  EXPECT_EQ(b[1], 1);
  EXPECT_EQ(b[2], 3);
  EXPECT_EQ(std::string(b.begin() + 3, b.begin() + 6), "Ann");
  // 3000 is 0x0BB8, so it fits in the low two bytes of the four-byte score. Only those two bytes
  // are combined here.
  EXPECT_EQ(b[6] | (b[7] << 8), 3000);
  EXPECT_EQ(b[18], 0xFF);  // -1, little-endian
  // problems starts at -1, so the later check for 0 proves that Parse wrote the count rather than
  // leaving it alone.
  int problems = -1;
  // 67 is the level count. The damaged-file cases show that ids above it, and id 0, are dropped.
  auto back = TLevelRecord::Parse(b.data(), b.size(), 67, &problems);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(problems, 0);
  EXPECT_EQ(back[0].name[1], "Bo");
  EXPECT_EQ(back[0].scores[2], -1);
}

TEST_F(RecordsTest, DamagedFilesKeepWhatIsSoundAndSkipTheRest) {
  const auto a = Rec(1, 0, {{"Ann", 300}, {"Bo", 200}, {"Cy", 100}});
  const auto b = Rec(2, 1, {{"Di", 30}, {"Ed", 20}, {"Flo", 10}});
  auto hugeLen = Rec(3, 0, {{"Gus", 1}, {"H", 1}, {"I", 1}});
  hugeLen[2] = 250;  // name length far past the end
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<int> ids;  // ids kept, in order
    bool problem;
  };
  // ab is two sound records. Record b ends with Flo's eight bytes, so cutting three bytes off ab
  // lands inside b's final score and leaves only record 1 whole.
  const std::vector<uint8_t> ab = Cat({a, b});
  const std::vector<Case> cases = {
      {"whole", ab, {1, 2}, false},
      {"empty", {}, {}, false},
      {"cut inside the second record", std::vector<uint8_t>(ab.begin(), ab.end() - 3), {1}, true},
      {"cut after the id byte", Cat({a, {7}}), {1}, true},
      {"name length past the end", Cat({a, hugeLen}), {1}, true},
      {"duplicate id and type: first kept", Cat({a, Rec(1, 0, {{"Zed", 9999}, {"Y", 1}, {"X", 1}}), b}), {1, 2}, true},
      {"same id, other type: both kept", Cat({a, Rec(1, 1, {{"R", 1}, {"R", 1}, {"R", 1}})}), {1, 1}, false},
      {"id 0 skipped", Cat({Rec(0, 0, {{"Z", 1}, {"Z", 1}, {"Z", 1}}), b}), {2}, true},
      {"id beyond the level count skipped", Cat({Rec(68, 0, {{"Z", 1}, {"Z", 1}, {"Z", 1}}), b}), {2}, true},
      {"unknown game type skipped", Cat({Rec(4, 2, {{"Z", 1}, {"Z", 1}, {"Z", 1}}), b}), {2}, true},
  };
  // Each case is parsed with 67 levels and the kept ids are compared in order. problems is a
  // count, so only whether it is above zero is checked.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int problems = 0;
    auto r = TLevelRecord::Parse(c.bytes.data(), c.bytes.size(), 67, &problems);
    std::vector<int> ids;
    for (const auto& x : r) ids.push_back(x.id);
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(problems > 0, c.problem);
  }
  // The duplicate keeps the first record's entries.
  const auto dup = Cat({a, Rec(1, 0, {{"Zed", 9999}, {"Y", 1}, {"X", 1}})});
  // The problems pointer is left off here, so Parse accepts a call with only the bytes, size and
  // level count.
  auto r = TLevelRecord::Parse(dup.data(), dup.size(), 67);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].name[0], "Ann");
}

TEST_F(RecordsTest, HugeFileIsReadOnlyUpToItsCap) {
  std::vector<uint8_t> big;
  // Every copy is the same id 1, type 0 record. The loop appends copies until the buffer is more
  // than 100 bytes past kMaxFileSize.
  const auto one = Rec(1, 0, {{"A", 1}, {"B", 1}, {"C", 1}});
  while (big.size() <= TLevelRecord::kMaxFileSize + 100) big.insert(big.end(), one.begin(), one.end());
  int problems = 0;
  // One record and a nonzero problem count are expected, because every copy after the first is
  // refused as a duplicate.
  auto r = TLevelRecord::Parse(big.data(), big.size(), 67, &problems);
  EXPECT_EQ(r.size(), 1u);  // every copy after the first is a duplicate
  EXPECT_GT(problems, 0);
}

TEST_F(RecordsTest, NewResultGoesAboveTheFirstLowerEntryAndPushesTheRestDown) {
  // rec is read again after each SetRecord, so the test relies on the pointer from GetRecord(9, 0)
  // staying tied to the record that SetRecord changes. set restores 3000, 2000, 1000 with A, B, C
  // before every case.
  auto rec = TLevelRecord::GetRecord(9, 0);
  auto set = [&](int a, int b, int c) {
    rec->scores[0] = a;
    rec->scores[1] = b;
    rec->scores[2] = c;
    rec->name[0] = "A";
    rec->name[1] = "B";
    rec->name[2] = "C";
  };
  struct Case {
    int score;
    int s0, s1, s2;
    const char *n0, *n1, *n2;
  };
  // Take 2500 as an example. It is below 3000 but above 2000, so it takes slot 1, B with 2000
  // moves to slot 2, and C drops out.
  const Case cases[] = {
      {4000, 4000, 3000, 2000, "New", "A", "B"},  // a new best keeps the old best second
      {2500, 3000, 2500, 2000, "A", "New", "B"},
      {1500, 3000, 2000, 1500, "A", "B", "New"},
      {1000, 3000, 2000, 1000, "A", "B", "C"},    // equal to the third: not entered
      {3000, 3000, 3000, 2000, "A", "New", "B"},  // equal to the best: goes below it
      {500, 3000, 2000, 1000, "A", "B", "C"},     // worse than all: no change
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.score);
    set(3000, 2000, 1000);
    TLevelRecord::SetRecord(9, 0, "New", c.score);
    EXPECT_EQ(rec->scores[0], c.s0);
    EXPECT_EQ(rec->scores[1], c.s1);
    EXPECT_EQ(rec->scores[2], c.s2);
    EXPECT_EQ(rec->name[0], c.n0);
    EXPECT_EQ(rec->name[1], c.n1);
    EXPECT_EQ(rec->name[2], c.n2);
  }
  // After six cases only one record exists, so SetRecord updated level 9, mode 0 in place each
  // time rather than adding records.
  EXPECT_EQ(G_LevelRecords.Count(), 1u);
}

TEST_F(RecordsTest, DefaultsFallFromBestToThirdWithinTheModesRanges) {
  for (int type : {0, 1}) {
    for (int n = 0; n < 20; ++n) {
      auto r = TLevelRecord::Create(1 + n, type);
      // For i = 0 to 2 the bounds are 100*lo*(3-i) and 100*hi*(3-i). In mode 0 the best falls in
      // 3000 to 4500 and the third in 1000 to 1500; in mode 1 the best falls in 1500 to 2100.
      const int lo = type == 0 ? 10 : 5, hi = type == 0 ? 15 : 7;
      for (int i = 0; i < 3; ++i) {
        EXPECT_GE(r->scores[i], 100 * lo * (3 - i));
        EXPECT_LE(r->scores[i], 100 * hi * (3 - i));
        EXPECT_FALSE(r->name[i].empty());
        if (i > 0) {
          EXPECT_GE(r->scores[i - 1], r->scores[i]);
        }
      }
    }
  }
}

TEST_F(RecordsTest, RecordsSurviveARestartAndTheSaveLeavesNoTemporaryFile) {
  TLevelRecord::SetRecord(3, 0, "Ann", 99999);
  TLevelRecord::SetRecord(3, 1, "Bo", 88888);
  // A 300-character name checks that the save cuts names to the 255 that a one-byte length can
  // hold.
  std::string longName(300, 'x');
  TLevelRecord::SetRecord(4, 0, longName, 77777);
  ASSERT_TRUE(TLevelRecord::Save());
  // Clearing the in-memory list means Load must rebuild all three records from the file alone.
  ResetLevelRecords();
  TLevelRecord::Load();
  ASSERT_EQ(G_LevelRecords.Count(), 3u);
  EXPECT_EQ(TLevelRecord::GetRecord(3, 0)->name[0], "Ann");
  EXPECT_EQ(TLevelRecord::GetRecord(3, 0)->scores[0], 99999);
  EXPECT_EQ(TLevelRecord::GetRecord(3, 1)->scores[0], 88888);
  EXPECT_EQ(TLevelRecord::GetRecord(4, 0)->name[0], std::string(255, 'x'));  // short strings hold 255
  EXPECT_EQ(G_LevelRecords.Count(), 3u);
  // Only records.dat may remain in the test folder, so a save that leaves any side file behind
  // fails here.
  for (const auto& e : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(e.path().filename().string(), "records.dat");
}

TEST_F(RecordsTest, MissingEmptyOrDamagedFileLoadsWithoutCrashing) {
  TLevelRecord::Load();  // missing
  EXPECT_TRUE(G_LevelRecords.Empty());
  // A zero-byte file must also load as an empty list.
  ASSERT_TRUE(WriteFileAtomic(File("records.dat"), "", 0));
  TLevelRecord::Load();
  EXPECT_TRUE(G_LevelRecords.Empty());
  auto good = Rec(2, 0, {{"Ann", 3}, {"Bo", 2}, {"Cy", 1}});
  // The three extra bytes give id 2, type 0 and a name length of 200 with no data after it. That
  // is both a duplicate and a cut record, yet the sound first record must still load.
  good.push_back(2);
  good.push_back(0);
  good.push_back(200);
  ASSERT_TRUE(WriteFileAtomic(File("records.dat"), good.data(), good.size()));
  TLevelRecord::Load();
  ASSERT_EQ(G_LevelRecords.Count(), 1u);
  EXPECT_EQ(G_LevelRecords.First()->name[0], "Ann");
}

TEST_F(RecordsTest, SaveIntoAFolderThatCannotHoldTheFileFailsAndSaysSo) {
  // A folder standing where the file should be: the write cannot replace it.
  std::filesystem::create_directories(File("records.dat"));
  TLevelRecord::SetRecord(1, 0, "Ann", 5);
  // Save reports failure by returning false. The folder must still stand afterwards, so a failed
  // write leaves in place whatever was in the way.
  EXPECT_FALSE(TLevelRecord::Save());
  EXPECT_TRUE(std::filesystem::is_directory(File("records.dat")));
}
