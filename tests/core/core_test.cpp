/*
 * These gtest cases pin down how the core containers, number parsing, streams and rectangles
 * behave at their edges. They cover: removing list elements during a walk, parsing numbers with
 * bad or overflowing input, streams that end early or are cut to a sub-range, the three line
 * endings, and whether rectangle edges count as inside. Each case builds its own objects and
 * shares no state with the others.
 */
#include <gtest/gtest.h>

#include "core/bytes.h"
#include "core/list.h"
#include "core/stream.h"
#include "core/vector.h"

using namespace velmora;

// The walk must move on to whatever follows the current element at the moment it steps. Removing 1
// while visiting it still leads to 2. After that removal the list is 0,2,3,4, so At(2) is 3, and
// removing it means 3 is never visited.
TEST(TList, RemovalDuringWalkContinuesWithFollower) {
  TList<int> l;
  for (int i = 0; i < 5; ++i) l.AddLast(std::make_shared<int>(i));
  std::vector<int> seen;
  l.ForEach([&](const std::shared_ptr<int>& v) {
    seen.push_back(*v);
    if (*v == 1) l.Remove(v);             // the current element
    if (*v == 2) l.Remove(l.At(2));       // a later one (3)
  });
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 4}));
  // 0, 2 and 4 remain, so the third element is 4.
  EXPECT_EQ(l.Count(), 3u);
  EXPECT_EQ(*l.At(2), 4);
}

TEST(TList, InsertBeforeAndReverseWalk) {
  TList<int> l;
  auto a = std::make_shared<int>(1), c = std::make_shared<int>(3);
  l.AddLast(a);
  l.AddLast(c);
  // 2 goes in ahead of 3 and AddFirst puts 0 in front, giving 0,1,2,3.
  l.InsertBefore(c, std::make_shared<int>(2));
  l.AddFirst(std::make_shared<int>(0));
  std::vector<int> seen;
  l.ForEachReverse([&](const std::shared_ptr<int>& v) {
    seen.push_back(*v);
    // Removing each element while walking backwards must not stop the walk, so all four are seen
    // and the list ends empty.
    l.Remove(v);
  });
  EXPECT_EQ(seen, (std::vector<int>{3, 2, 1, 0}));
  EXPECT_TRUE(l.Empty());
}

TEST(Bytes, ParseNumbers) {
  // Surrounding blanks and a leading plus are accepted. On an empty or trailing-garbage input, the
  // default (0) comes back with ok false. Values beyond int range clamp to the int limits and
  // still count as parsed.
  struct Case { const char* s; int v; bool ok; } cases[] = {
      {"12", 12, true}, {" -7 ", -7, true}, {"+3", 3, true}, {"", 0, false},
      {"1x", 0, false}, {"99999999999", 2147483647, true}, {"-99999999999", -2147483647 - 1, true}};
  for (auto& c : cases) {
    bool ok;
    EXPECT_EQ(ParseInt(c.s, 0, &ok), c.v) << c.s;
    EXPECT_EQ(ok, c.ok) << c.s;
  }
  bool ok;
  EXPECT_FLOAT_EQ(ParseFloat("0.25", 0, &ok), 0.25f);
  EXPECT_TRUE(ok);
  // A failed parse returns the given default, here 9.
  EXPECT_FLOAT_EQ(ParseFloat("abc", 9, &ok), 9.0f);
  EXPECT_FALSE(ok);
  EXPECT_EQ(FloatToStr(0.5f), "0.5");
}

TEST(Streams, SubStreamEndsAtItsRange) {
  auto mem = std::make_shared<TMemoryStream>("abcdefgh", 8);
  // The range starts at offset 2 and is 3 bytes long, so even a 10-byte read stops after "cde".
  TSubStream sub(mem, 2, 3);
  EXPECT_EQ(sub.ReadString(10), "cde");
  EXPECT_TRUE(sub.Eof());
  TSubStream past(mem, 6, 100);  // clamped to the parent
  // Starting at 6 of 8 leaves only 2 bytes, whatever length is asked for.
  EXPECT_EQ(past.Size(), 2);
}

TEST(Streams, LittleEndianRoundTripAndShortRead) {
  TMemoryStream m;
  m.WriteInt(-2);
  m.WriteShort(0x1234);
  m.WriteFloat(1.5f);
  m.Seek(0);
  EXPECT_EQ(m.ReadInt(), -2);
  EXPECT_EQ(m.ReadShort(), 0x1234);
  EXPECT_EQ(m.ReadFloat(), 1.5f);
  EXPECT_FALSE(m.Failed());
  // The stream is spent after 10 bytes, so a further read yields 0 and sets the failure flag.
  EXPECT_EQ(m.ReadInt(), 0);
  EXPECT_TRUE(m.Failed());
}

TEST(Streams, ReadLineEndings) {
  // The 8 bytes hold CR LF, a lone CR and a lone LF, and each of these ends a line. The final "d"
  // has no terminator and is still returned.
  TMemoryStream m("a\r\nb\rc\nd", 8);
  std::string line;
  std::vector<std::string> lines;
  while (m.ReadLine(line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST(Rect, EdgesAreOutside) {
  // The right and bottom edges lie outside, so 0..9 is inside and 10 is not. A rectangle that only
  // touches the edge at 10 does not intersect, while one starting at 9,9 overlaps by one unit.
  TRect r(0, 0, 10, 10);
  EXPECT_EQ(r.Contains(0, 0), 1);
  EXPECT_EQ(r.Contains(9, 9), 1);
  EXPECT_EQ(r.Contains(10, 5), 0);
  EXPECT_EQ(r.Intersects(TRect(10, 0, 5, 5)), 0);
  EXPECT_EQ(r.Intersects(TRect(9, 9, 5, 5)), 1);
}
