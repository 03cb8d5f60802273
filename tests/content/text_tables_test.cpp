// Text tables: encodings, numbered tables and phrase lists.
#include <gtest/gtest.h>

#include <set>

#include "content/text_tables.h"
#include "content_fixture.h"
#include "platform/random.h"

using namespace velmora;

namespace {

// Decodes the bytes through the reader and collects lines until ReadLine returns false. With the
// default arguments the encoding follows the data's mark; flag 0 with an encoding forces that
// encoding.
std::vector<std::string> Lines(const std::string& bytes, int flag = 1, int enc = 0) {
  auto s = TextFileReader::CreateStream(std::make_shared<TMemoryStream>(bytes.data(), bytes.size()), flag, enc);
  std::vector<std::string> out;
  std::string l;
  while (s->ReadLine(l)) out.push_back(l);
  return out;
}

// Prepends the byte-order mark (FE FF for big-endian, FF FE for little-endian) and writes each
// 16-bit unit in that byte order. A character outside the basic plane is already two units in the
// u16string, so it comes out as a surrogate pair.
std::string Utf16(const std::u16string& s, bool be) {
  std::string out = be ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t c : s) {
    char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
    out += be ? std::string{hi, lo} : std::string{lo, hi};
  }
  return out;
}

class TextTest : public ContentDirTest {
 protected:
  // Clearing the tables keeps globals such as G_StringDat from reaching the next test.
  void TearDown() override {
    ResetTextTables();
    ContentDirTest::TearDown();
  }
};

}  // namespace

TEST(TextDecode, EncodingsAndMarks) {
  struct Case {
    const char* what;
    std::string bytes;
    int encoding;
    std::vector<std::string> lines;
  } cases[] = {
      {"plain bytes", "one\r\ntwo\n\xe9\n", ENC_LATIN1, {"one", "two", "\xe9"}},
      {"no final newline", "a\nb", ENC_LATIN1, {"a", "b"}},
      {"character 0 ends a line", std::string("a\0b\n", 4), ENC_LATIN1, {"a", "b"}},
      {"utf-8 mark dropped", "\xEF\xBB\xBFh\xC3\xA9llo\n\xE2\x82\xAC!\n", ENC_UTF8, {"h\xe9llo", "?!"}},
      {"broken utf-8", "\xEF\xBB\xBF\xC3x\xFF\n", ENC_UTF8, {"?x?"}},
      {"utf-16le", Utf16(u"Hi \u00e9\n\u4e2d\r\nz", false), ENC_UTF16LE, {"Hi \xe9", "?", "z"}},
      {"utf-16be", Utf16(u"Hi\nthere", true), ENC_UTF16BE, {"Hi", "there"}},
      {"surrogate pair", Utf16(u"a\U0001F600b", false), ENC_UTF16LE, {"a?b"}},
      {"odd utf-16 length", Utf16(u"ab", false) + "x", ENC_UTF16LE, {"ab?"}},
      {"one byte", "x", ENC_LATIN1, {"x"}},
      {"empty", "", ENC_LATIN1, {}},
  };
  // Lines come out as single bytes. A character above 255, a broken UTF-8 sequence, a surrogate
  // pair or a lone trailing UTF-16 byte each becomes one "?", so the euro sign gives "?!".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TMemoryStream m(c.bytes.data(), c.bytes.size());
    // Detection is checked on a stream of its own; Lines builds a fresh stream over the same
    // bytes.
    EXPECT_EQ(TextFileReader::EncodingDetector(m), c.encoding);
    EXPECT_EQ(Lines(c.bytes), c.lines);
  }
  // Read with a forced encoding, a mark of another one is kept as bytes.
  EXPECT_EQ(Lines("\xEF\xBB\xBFx", 0, ENC_LATIN1), (std::vector<std::string>{"\xEF\xBB\xBFx"}));
}

TEST(TextTables, NumberedLines) {
  std::string file =
      "001 Hello world  \n"
      "12 Hello\n"          // two digits: the text still starts at the fifth character
      "007\tSeven\n"
      "-01 negative\n"      // skipped: no slot before the first
      "\n"
      "   \n"
      "001 Replaced\n"      // a later duplicate wins
      "020\n"               // no text
      "abc text\n"          // no number: slot 0
      "015 multi\\nline\n";
  auto s = TextFileReader::CreateStream(std::make_shared<TMemoryStream>(file.data(), file.size()), 1, 0);
  auto t = ReadNumberedTable(*s);
  // The size is the highest slot number plus one, so 020 gives 21 entries; skipped and blank lines
  // leave their slots empty.
  ASSERT_EQ(t.size(), 21u);
  EXPECT_EQ(t[1], "Replaced");
  // Text starts at the fifth character whatever the width of the number, so "12 Hello" yields
  // "ello" and "abc text" yields "text" in slot 0.
  EXPECT_EQ(t[12], "ello");
  EXPECT_EQ(t[7], "Seven");
  // The escape "\n" stays as two characters.
  EXPECT_EQ(t[15], "multi\\nline");
  EXPECT_EQ(t[20], "");
  EXPECT_EQ(t[0], "text");
  EXPECT_EQ(TableText(t, 99), "");
  EXPECT_EQ(TableText(t, -1), "");
  // A byte-order mark does not shift the first number.
  std::string bom = "\xEF\xBB\xBF" "001 First\n120 Last\n";
  auto b = TextFileReader::CreateStream(std::make_shared<TMemoryStream>(bom.data(), bom.size()), 1, 0);
  auto tb = ReadNumberedTable(*b);
  // The mark is dropped before numbering, so 120 gives 121 slots and slot 0 stays empty.
  ASSERT_EQ(tb.size(), 121u);
  EXPECT_EQ(tb[1], "First");
  EXPECT_EQ(tb[0], "");
}

TEST_F(TextTest, FilesFromTheLanguageFolder) {
  WriteFile("data/lang/String.dat", "003 Out of time!\n053 Velmora\n");
  WriteFile("data/lang/Upgrades.dat", Utf16(u"001 Well\n", false));
  WriteFile("data/lang/load.dat", "\xEF\xBB\xBFTip one\nTip two\n");
  WriteFile("data/lang/reds.dat", "Ruby\n");
  LoadNumberedTexts();
  EXPECT_EQ(TableText(G_StringDat, 53), "Velmora");
  // 053 is the highest number, so the table has 54 slots.
  EXPECT_EQ(G_StringDat.size(), 54u);
  EXPECT_TRUE(G_TrophyDat.empty());  // missing: empty
  EXPECT_EQ(TableText(G_UpgradesDat, 1), "Well");

  TStrings s;
  s.LoadStrings();
  EXPECT_EQ(s.LoadArray, (std::vector<std::string>{"Tip one", "Tip two"}));
  // reds.dat fills the list for colour 1; colour 2 has no file, so its list is empty.
  EXPECT_EQ(s.GetName(1), "Ruby");
  EXPECT_EQ(s.GetName(2), "");    // empty list
  EXPECT_EQ(s.GetName(8), "");    // unknown colour
  EXPECT_EQ(s.GetThought(13), "");
  EXPECT_EQ(s.GetThought(0), "");
  s.SnowballArray = {"Snow!"};
  // Thought 11 draws from SnowballArray, which the test fills directly.
  EXPECT_EQ(s.GetThought(11), "Snow!");
  std::set<std::string> seen;
  // GetLoad picks at random, and 40 draws are expected to show both tips.
  for (int i = 0; i < 40; ++i) seen.insert(s.GetLoad());
  EXPECT_EQ(seen.size(), 2u);
}
