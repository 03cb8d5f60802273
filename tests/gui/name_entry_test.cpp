// Text entry of the name boxes and the file-name safety of typed names.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "gui/name_entry.h"
#include "platform/input.h"

using namespace velmora;

namespace {

// A keyboard whose hits are consumed when asked, as the platform's are.
struct FakeKeys {
  std::map<int, int> hits;
  std::set<int> down;
  void Hit(int k) { ++hits[k]; }
  void Type(std::string& name, std::initializer_list<int> keys) {
    for (int k : keys) {
      Hit(k);
      Step(name);
    }
  }
  void Step(std::string& name) {
    UpdateNameEntry(
        name,
        [this](int k) {
          int n = hits[k];
          hits[k] = 0;
          return n;
        },
        [this](int k) { return down.count(k) ? 1 : 0; });
  }
};

}  // namespace

TEST(NameEntry, LettersAndDigitsWithAndWithoutShift) {
  FakeKeys kb;
  std::string name;
  kb.Type(name, {'A', 'B', '1', 96 + 7, '0'});
  EXPECT_EQ(name, "ab170");
  kb.down.insert(KEY_RSHIFT);
  kb.Type(name, {'Z', '1', 96 + 2});  // digits are not taken with Shift
  EXPECT_EQ(name, "ab170Z");
  kb.down = {KEY_LSHIFT};
  kb.Type(name, {'Q'});
  EXPECT_EQ(name, "ab170ZQ");
}

TEST(NameEntry, SeveralKeysInOneUpdateKeepTheLastInOrder) {
  FakeKeys kb;
  std::string name;
  // Order is a..z, 1..9, 0: '0' comes after '5', and 'z' before any digit.
  kb.Hit('Z');
  kb.Hit('5');
  kb.Hit('0');
  kb.Step(name);
  EXPECT_EQ(name, "0");
  kb.Hit('C');
  kb.Hit('B');
  kb.Step(name);
  EXPECT_EQ(name, "0c");
}

TEST(NameEntry, EveryOtherKeyIsRefused) {
  for (int shift = 0; shift < 2; ++shift) {
    for (int k = 0; k < 256; ++k) {
      if (k == KEY_BACKSPACE) continue;
      FakeKeys kb;
      if (shift) kb.down.insert(KEY_LSHIFT);
      std::string name;
      kb.Type(name, {k});
      for (unsigned char c : name) EXPECT_TRUE(IsNameChar(c)) << "key " << k;
      const bool letter = k >= 'A' && k <= 'Z';
      const bool digit = (k >= '0' && k <= '9') || (k >= 96 && k <= 105);
      EXPECT_EQ(name.size(), (letter || (digit && !shift)) ? 1u : 0u) << "key " << k << " shift " << shift;
    }
  }
}

TEST(NameEntry, LengthLimitAndBackspace) {
  FakeKeys kb;
  std::string name;
  kb.Type(name, {KEY_BACKSPACE});  // on an empty name: nothing
  EXPECT_EQ(name, "");
  kb.Type(name, {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I'});
  EXPECT_EQ(name, "abcdefgh");
  // The ninth key was refused and is not typed later once there is room.
  kb.Type(name, {KEY_BACKSPACE});
  EXPECT_EQ(name, "abcdefg");
  kb.Step(name);
  EXPECT_EQ(name, "abcdefg");
  kb.Type(name, {'X'});
  EXPECT_EQ(name, "abcdefgx");
}

TEST(NameEntry, SafeProfileNames) {
  struct Case {
    std::string name;
    bool safe;
  } cases[] = {
      {"Ann", true},       {"abc12345", true}, {"Com10", true},    {"console", true},
      {"", false},         {"abc123456", false}, {"../x", false},  {"a/b", false},
      {"a\\b", false},     {".hidden", false}, {"..", false},      {"a b", false},
      {"a\nb", false},     {std::string("a\0b", 3), false},        {"\xe9t\xe9", false},
      {"CON", false},      {"nul", false},     {"Com1", false},    {"lpt9", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSafeProfileName(c.name), c.safe) << c.name;
}
