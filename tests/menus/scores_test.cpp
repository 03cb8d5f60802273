// scores.dat: the scrambled strings, the two tables, damaged files and the
// entry rule.
#include <filesystem>
#include <string>
#include <vector>

#include "complete_fixture.h"
#include "core/stream.h"
#include "menus/scores.h"

using namespace velmora;

namespace {

using ScoresTest = CompleteTest;

// Bytes copies text into raw bytes; it is used for the case that fills scores.dat with plain text.
std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

}  // namespace

TEST_F(ScoresTest, ScrambledStringsReadBackEveryByte) {
  std::string low, high;
  // Both loops together write every byte value from 0 to 255, which shows that the scrambling
  // loses none of them.
  for (int c = 0; c < 128; ++c) low.push_back((char)c);
  for (int c = 128; c < 256; ++c) high.push_back((char)c);
  TMemoryStream s;
  TScores::WriteString3(s, low);
  TScores::WriteString3(s, high);
  TScores::WriteString3(s, "");
  TScores::WriteString3(s, "1000");
  TScores::WriteString3(s, std::string(300, 'x'));  // cut to the 255 a name may hold
  // Each string costs a four-byte length plus five bytes per character: one mask byte and one int.
  // The total is therefore 644, 644, 4, 24, and 1279 for the name cut to 255.
  EXPECT_EQ(s.Size(), (int64_t)(4 + 5 * 128 + 4 + 5 * 128 + 4 + 4 + 5 * 4 + 4 + 5 * 255));
  s.Seek(0);
  std::string a, a2, b, c, d;
  ASSERT_TRUE(TScores::ReadString3(s, a));
  ASSERT_TRUE(TScores::ReadString3(s, a2));
  ASSERT_TRUE(TScores::ReadString3(s, b));
  ASSERT_TRUE(TScores::ReadString3(s, c));
  ASSERT_TRUE(TScores::ReadString3(s, d));
  EXPECT_EQ(a, low);
  EXPECT_EQ(a2, high);
  EXPECT_EQ(d, std::string(255, 'x'));
  EXPECT_EQ(b, "");
  EXPECT_EQ(c, "1000");
  // The scrambled bytes do not show the text.
  const auto& bytes = s.Data();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()).find("1000"), std::string::npos);
}

TEST_F(ScoresTest, DamagedStringsAreRefused) {
  // str writes a raw length and then the given (mask, value) pairs directly, without going through
  // WriteString3, so that broken encodings can be built by hand.
  auto str = [](int32_t len, std::vector<std::pair<uint8_t, int32_t>> chars) {
    TMemoryStream s;
    s.WriteInt(len);
    for (auto [m, v] : chars) {
      s.WriteByte(m);
      s.WriteInt(v);
    }
    s.Seek(0);
    return s.Data();
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool ok;
  };
  // A sound character is the value 7*code + 13*mask: 'A' with mask 3 gives 7*65 + 39 = 494. Each
  // failing case breaks one rule: the mask is out of 1 to 9, the value is one off that form, the
  // code is above 255, the value is negative, or the length is negative, huge, past the data or
  // cut short.
  const Case cases[] = {
      {"sound", str(1, {{3, 7 * 'A' + 13 * 3}}), true},
      {"negative length", str(-1, {}), false},
      {"huge length", str(0x7FFFFFFF, {{3, 7 * 'A' + 13 * 3}}), false},
      {"length past the end", str(2, {{3, 7 * 'A' + 13 * 3}}), false},
      {"mask 0", str(1, {{0, 7 * 'A'}}), false},
      {"mask above 9", str(1, {{10, 7 * 'A' + 130}}), false},
      {"value not a multiple", str(1, {{3, 7 * 'A' + 13 * 3 + 1}}), false},
      {"code above 255", str(1, {{3, 7 * 300 + 13 * 3}}), false},
      {"negative value", str(1, {{3, -7}}), false},
      {"cut length", {1, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TMemoryStream s(c.bytes);
    std::string out;
    EXPECT_EQ(TScores::ReadString3(s, out), c.ok);
  }
}

TEST_F(ScoresTest, MissingFileIsCreatedWithTheDefaultTables) {
  // With no scores.dat present, ReadScores writes one holding the defaults. Row i scores
  // 1100-100*i in table 0 and 550-50*i in table 1, so the tables run from 1000 down to 300 and
  // from 500 down to 150.
  TScores::ReadScores();
  ASSERT_TRUE(std::filesystem::exists(File("scores.dat")));
  for (int i = 1; i <= 8; ++i) {
    EXPECT_EQ(G_ScoreTable.score[i - 1][0], std::to_string(1100 - 100 * i));
    EXPECT_EQ(G_ScoreTable.score[i - 1][1], std::to_string(550 - 50 * i));
    EXPECT_FALSE(G_ScoreTable.name[i - 1][0].empty());
  }
  // The file holds what is shown.
  G_ScoreTable = TScoreTable();
  // The table was cleared first, so these values can only have come from the file just created.
  TScores::ReadScores();
  EXPECT_EQ(G_ScoreTable.score[0][0], "1000");
  EXPECT_EQ(G_ScoreTable.score[7][1], "150");
}

TEST_F(ScoresTest, DamagedFileIsKeptAsBadAndTheDefaultsComeBack) {
  TScoreTable t = TScoreTable::Defaults();
  t.name[0][0] = "Ann";
  t.score[0][0] = "5000";
  // good is the default table with Ann and 5000 on top. Each damaged case replaces scores.dat with
  // its bytes and then expects the defaults back.
  const auto good = TScores::SerializeScores(t);
  auto withScore = [&](const std::string& score) {
    TScoreTable x = t;
    x.score[3][1] = score;
    return TScores::SerializeScores(x);
  };
  std::vector<uint8_t> hugeLen = good;
  // As a little-endian int, these four bytes read 0x7FFFFFFF, so the first string claims a huge
  // length.
  hugeLen[0] = hugeLen[1] = hugeLen[2] = 0xFF;
  hugeLen[3] = 0x7F;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
      {"empty", {}},
      {"huge string length", hugeLen},
      {"score that is no number", withScore("12a")},
      {"score beyond an int", withScore("99999999999")},
      {"text", Bytes("not a score table at all")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The old .bad copy is removed first, so each case proves that its own bytes were set aside.
    std::filesystem::remove(File("scores.dat.bad"));
    ASSERT_TRUE(WriteFileAtomic(File("scores.dat"), c.bytes.data(), c.bytes.size()));
    TScores::ReadScores();
    EXPECT_EQ(G_ScoreTable.score[0][0], "1000");
    ASSERT_TRUE(std::filesystem::exists(File("scores.dat.bad")));
    std::vector<uint8_t> kept;
    ASSERT_TRUE(ReadFileBytes(File("scores.dat.bad"), kept));
    EXPECT_EQ(kept, c.bytes);
    // The rewritten file reads back cleanly.
    std::vector<uint8_t> now;
    ASSERT_TRUE(ReadFileBytes(File("scores.dat"), now));
    TScoreTable back;
    // The rewritten file must parse, so ReadScores replaces the damaged file with the defaults
    // rather than leaving it in place.
    EXPECT_TRUE(TScores::ParseScores(now.data(), now.size(), back));
  }
  // A sound file is read as it is; trailing bytes do not matter.
  auto tail = good;
  tail.push_back(1);
  ASSERT_TRUE(WriteFileAtomic(File("scores.dat"), tail.data(), tail.size()));
  TScores::ReadScores();
  EXPECT_EQ(G_ScoreTable.name[0][0], "Ann");
  // Scores are stored as text; ScoreOf turns "5000" back into the number.
  EXPECT_EQ(G_ScoreTable.ScoreOf(0, 0), 5000);
}

TEST_F(ScoresTest, EntryGoesAboveTheFirstLowerRowAndNeverTwice) {
  TScoreTable t;
  for (int r = 0; r < 8; ++r) {
    t.name[r][0] = "N" + std::to_string(r);
    t.score[r][0] = std::to_string(800 - 100 * r);  // 800 .. 100
    t.name[r][1] = "R" + std::to_string(r);
    t.score[r][1] = std::to_string(80 - 10 * r);
  }
  TScoreTable a = t;
  // Table 0 runs 800 down to 100. 650 beats row 2's 600, so Ann takes row 2, rows 2 to 6 move down
  // one, and N7 drops out.
  EXPECT_TRUE(InsertScore(a, 0, "Ann", 650));
  EXPECT_EQ(a.name[2][0], "Ann");
  EXPECT_EQ(a.score[2][0], "650");
  EXPECT_EQ(a.name[3][0], "N2");
  EXPECT_EQ(a.name[7][0], "N6");  // the last row fell out
  EXPECT_EQ(a.name[0][1], "R0");  // the other table is untouched
  // An entry with the same name and score already present is refused, and the table stays as it
  // was.
  EXPECT_FALSE(InsertScore(a, 0, "Ann", 650));  // already there
  EXPECT_EQ(a.name[3][0], "N2");

  TScoreTable b = t;
  EXPECT_TRUE(InsertScore(b, 0, "Bo", 600));  // equal to row 3: goes below it
  EXPECT_EQ(b.name[2][0], "N2");
  EXPECT_EQ(b.name[3][0], "Bo");

  TScoreTable c = t;
  EXPECT_FALSE(InsertScore(c, 0, "Cy", 100));  // not above the last
  EXPECT_FALSE(InsertScore(c, 0, "Cy", 50));
  // Table 1 runs from 80 down to 10, so 1000 goes to row 0.
  EXPECT_TRUE(InsertScore(c, 1, "Cy", 1000));
  EXPECT_EQ(c.name[0][1], "Cy");
  EXPECT_EQ(c.score[0][1], "1000");
  // The table stays in order.
  for (int r = 1; r < 8; ++r) EXPECT_GE(c.ScoreOf(r - 1, 1), c.ScoreOf(r, 1));
}

TEST_F(ScoresTest, SubmitWithoutAPlayerChangesNothing) {
  // When no player is set, SubmitScore must not even create scores.dat.
  SubmitScore();
  EXPECT_FALSE(std::filesystem::exists(File("scores.dat")));
}

TEST_F(ScoresTest, DialogSwitchesTablesWithTheArrowsAndClosesWithEscape) {
  // Opening the dialog puts it and its OK button in the list, and reads or creates scores.dat.
  auto d = ShowScores();
  ASSERT_TRUE(InList(d.get()));
  ASSERT_TRUE(InList(d->Button_OK.get()));
  EXPECT_TRUE(std::filesystem::exists(File("scores.dat")));  // read (and made) on opening
  // Frames are stepped until the dialog settles, at most 300 times. Only then are the positions
  // checked: OK centred and the left arrow 45 to the left of the dialog.
  for (int i = 0; i < 300 && !d->Settled(); ++i) Frames();
  ASSERT_TRUE(d->Settled());
  EXPECT_FLOAT_EQ(d->Button_OK->_x, d->_x + (d->_width - d->Button_OK->_width) / 2);
  EXPECT_FLOAT_EQ(d->ArrowL->_x, d->_x - 45);
  // Pressing an arrow's id switches state between table 0 and table 1.
  d->DePress(TScores::ArrowR_ID);
  EXPECT_EQ(d->state, 1);
  d->DePress(TScores::ArrowL_ID);
  EXPECT_EQ(d->state, 0);
  // Escape closes the dialog as if OK had been pressed. The dialog and all its buttons then leave
  // the list.
  Tap(KEY_ESCAPE);
  for (int i = 0; i < 300 && InList(d.get()); ++i) Frames();
  EXPECT_FALSE(InList(d.get()));
  EXPECT_FALSE(InList(d->Button_OK.get()));
  EXPECT_FALSE(InList(d->ArrowL.get()));
  EXPECT_EQ(d->PressedID, TScores::Button_OK_ID);
}
