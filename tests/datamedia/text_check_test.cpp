// The generator's check of the text sources (compiled in from
// tools/datagen): what the game's text readers would misread is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../../tools/datagen/text/text_check.cpp"

namespace {

using velmora::datagen::CheckTextFile;
using velmora::datagen::TextFile;

// Each case pairs raw file bytes with whether CheckTextFile must accept them. An empty result
// means the file is accepted.
TEST(TextCheck, RefusesWhatTheReadersWouldMisread) {
  // The three sample TextFile settings stand for a numbered table, a phrase list and a dialog
  // script.
  const TextFile numbered{"String.dat", true, false};
  const TextFile phrases{"load.dat", false, true};
  const TextFile script{"Dialogs.dat", false, false};
  struct Case {
    const TextFile* file;
    std::string bytes;
    bool ok;
    const char* why;
  };
  const Case cases[] = {
      {&numbered, "001 Hello\n053 Velmora\n", true, "plain table"},
      {&numbered, "001 Hello\n", true, "one line"},
      {&numbered, "\xEF\xBB\xBF" "001 Hello\n", false, "byte-order mark"},
      {&numbered, "001 Caf\xE9\n", false, "Latin-1 byte"},
      {&numbered, "001 Hello", false, "no final newline"},
      {&numbered, "001 Hello\r\n", false, "carriage return"},
      {&numbered, "12 Hello\n", false, "two-digit number: the text would lose a letter"},
      {&numbered, "001Hello\n", false, "no separator"},
      {&numbered, "001    \n", false, "no text"},
      {&numbered, "001 a\n001 b\n", false, "duplicate number"},
      {&numbered, "", false, "empty file"},
      {&phrases, "One tip.\nAnother tip.\n", true, "phrase list"},
      {&phrases, "One tip.\n\nAnother tip.\n", false, "blank line is an empty phrase"},
      {&phrases, "One tip.\n   \n", false, "white-space line is an empty phrase"},
      {&script, "<Dialog id=1001>\n<Ello>Hi!</Ello>\n</Dialog>\n\n", true, "blank lines allowed in scripts"},
      {&script, "<Dialog id=1001>\n<Ello>\tHi</Ello>\n</Dialog>\n", true, "tab allowed"},
  };
  for (const Case& c : cases) {
    // The reason is printed with the case's description, so a failing case shows why it was
    // expected to pass or fail.
    std::string problem = CheckTextFile(*c.file, c.bytes);
    EXPECT_EQ(problem.empty(), c.ok) << c.why << ": " << problem;
  }
}

TEST(TextCheck, MessageNamesTheLine) {
  const TextFile numbered{"String.dat", true, false};
  // The bad byte is on the second line, so the message must name "String.dat:2".
  std::string problem = CheckTextFile(numbered, "001 Hello\n002 Caf\xE9\n");
  EXPECT_NE(problem.find("String.dat:2"), std::string::npos) << problem;
}

// The authored sources themselves pass, so the generator will not stop on them.
TEST(TextCheck, AuthoredSourcesPass) {
  for (const TextFile& f : velmora::datagen::TextFiles()) {
    // The file is read in binary so that carriage returns and a byte-order mark reach the check
    // unchanged.
    std::ifstream in(velmora::datagen::TextSourceDir() + "/" + f.name, std::ios::binary);
    ASSERT_TRUE(in) << f.name;
    std::stringstream ss;
    ss << in.rdbuf();
    // Comparing with "" prints the whole problem text when a source fails.
    EXPECT_EQ(CheckTextFile(f, ss.str()), "");
  }
}

}  // namespace
