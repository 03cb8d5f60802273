// The automatic player with the real program: it wins a small level, the
// idle player loses it, a missing level ends with status 3, a recorded
// run replays through --script to the same state frame for frame, and a run
// without drawing plays exactly as a drawn one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../game/crane_fixture.h"
#include "game/level_writer.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

fs::path DataSet() {
  if (const char* env = std::getenv("VELMORA_DATA_ROOT")) return env;
  return fs::path(VELMORA_BINARY_DIR) / "data";
}

std::string ReadAll(const fs::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> v;
  std::stringstream in(s);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

// A number field of a JSON line ("key":value), NaN when absent.
double Field(const std::string& line, const std::string& key) {
  size_t i = line.find("\"" + key + "\":");
  if (i == std::string::npos) return std::nan("");
  return std::strtod(line.c_str() + i + key.size() + 3, nullptr);
}

// A probe line without the fields that measure wall-clock time.
std::string Steady(std::string line) {
  for (const char* key : {"\"startup_ms\":"}) {
    size_t i = line.find(key);
    if (i == std::string::npos) continue;
    size_t e = line.find_first_of(",}", i);
    line.erase(i, e - i + (line[e] == ',' ? 1 : 0));
  }
  return line;
}

class BotE2E : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    fs::path data = DataSet();
    if (!fs::exists(data / "res.xml") || !fs::exists(data / "data" / "data.pak"))
      GTEST_SKIP() << "no data set at " << data;
    dir = fs::temp_directory_path() / ("velmora_bot_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "data" / "levels");
    fs::create_directories(dir / "data" / "world");
    for (const char* f : {"res.xml", "log.xsl", "screenbranding"})
      if (fs::exists(data / f)) fs::create_symlink(data / f, dir / f);
    for (const auto& e : fs::directory_iterator(data / "data"))
      if (e.path().filename() != "levels" && e.path().filename() != "world")
        fs::create_symlink(e.path(), dir / "data" / e.path().filename());
    std::ofstream(dir / "data/world/cable.xml") << test::kCableXml;
    std::ofstream(dir / "data/world/handle.xml") << test::kHandleXml;
    WriteFixtureLevel();
  }
  void TearDown() override {
    if (!dir.empty() && !::testing::Test::HasFailure()) fs::remove_all(dir);
  }

  // A box with one red and one blue creature on its floor: two red drops
  // clear the red one, two blue the other; 10 s to do it.
  void WriteFixtureLevel() {
    TLevelFilesDesc l;
    l.description.params.num = 1;
    l.description.params.stage = 1;
    l.description.params.time = 10000;
    l.description.params.gametype = 1;
    l.world.statics.push_back({150, 590, 650, 590, 0.5, 4});
    l.world.statics.push_back({200, 250, 200, 590, 0.5, 4});
    l.world.statics.push_back({600, 250, 600, 590, 0.5, 4});
    TBlockDesc red;
    red.cls = 1;
    red.cx = 300;
    red.cy = 590 - 4 - 26.4;
    TBlockDesc blue = red;
    blue.cls = 3;
    blue.cx = 480;
    l.blocks = {red, blue};
    std::vector<uint8_t> bytes = WriteLevel(l);
    std::ofstream f(dir / "data/levels/level001.lvl", std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  // Runs the program; returns the exit status, stdout in `out`.
  int Run(const std::string& args, std::string& out) {
    std::string cmd = "cd '" + dir.string() + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + VELMORA_EXE +
                      "' --headless --fixed-dt --seed 5 --user-dir user --data-dir . --level 1 " + args +
                      " > out.txt 2> err.txt";
    int st = std::system(cmd.c_str());
    out = ReadAll(dir / "out.txt");
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
};

TEST_F(BotE2E, TheWinningPlayerClearsTheLevel) {
  std::string out;
  int rc = Run("--bot win --max-minutes 1", out);
  ASSERT_EQ(rc, 0) << out << ReadAll(dir / "err.txt");
  auto lines = Lines(out);
  ASSERT_EQ(lines.size(), 1u) << out;  // stdout is the summary alone
  EXPECT_NE(out.find("\"reason\":\"won\""), std::string::npos);
  EXPECT_EQ(Field(out, "result"), 0);
  EXPECT_GE(Field(out, "removals"), 6);  // two clusters of three
  EXPECT_GT(Field(out, "score"), 0);
  EXPECT_GE(Field(out, "best_combo"), 1);
  EXPECT_GT(Field(out, "frames"), 0);
  EXPECT_LT(Field(out, "game_ms"), 10000 + 5000);
}

TEST_F(BotE2E, TheIdlePlayerLosesWhenTheTimeRunsOut) {
  std::string out;
  int rc = Run("--bot idle --max-minutes 1", out);
  EXPECT_EQ(rc, 1) << out;
  EXPECT_NE(out.find("\"reason\":\"out of time\""), std::string::npos) << out;
  EXPECT_EQ(Field(out, "removals"), 0);
}

TEST_F(BotE2E, ALevelThatDoesNotLoadEndsWithStatusThree) {
  std::string out;
  int rc = Run("--bot win --level 999", out);  // beyond every level of the data set
  EXPECT_EQ(rc, 3) << out;
  EXPECT_NE(out.find("could not be loaded"), std::string::npos);
  fs::remove(dir / "data/levels/level001.lvl");
  std::ofstream(dir / "data/levels/level001.lvl") << "not an archive";
  rc = Run("--bot win", out);
  EXPECT_EQ(rc, 3) << out;
}

TEST_F(BotE2E, ARecordedRunReplaysFrameForFrame) {
  std::string out;
  ASSERT_EQ(Run("--bot win --max-minutes 1 --record rec.txt --probe bot.jsonl", out), 0) << out;
  const int frames = int(Field(out, "frames"));
  auto script = ReadAll(dir / "rec.txt");
  ASSERT_NE(script.find("move"), std::string::npos);
  ASSERT_NE(script.find("down 1"), std::string::npos);
  ASSERT_EQ(Run("--script rec.txt --frames " + std::to_string(frames + 1) + " --probe replay.jsonl", out), 0);
  auto a = Lines(ReadAll(dir / "bot.jsonl")), b = Lines(ReadAll(dir / "replay.jsonl"));
  ASSERT_GE(b.size(), a.size() - 1);
  int compared = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i].find("\"event\"") != std::string::npos || b[i].find("\"event\"") != std::string::npos) continue;
    ASSERT_EQ(Steady(a[i]), Steady(b[i])) << "frame " << Field(a[i], "frame");
    ++compared;
  }
  EXPECT_GE(compared, frames - 2);
  // The replay reaches the same end: the level won at the same frame.
  bool won = false;
  for (auto& l : b)
    if (Field(l, "frame") == frames && Field(l, "game_complete") == 1) won = true;
  EXPECT_TRUE(won);
}

// Skipping the drawing changes nothing the game does: the same probe lines
// frame for frame and the same summary.
TEST_F(BotE2E, ARunWithoutDrawingPlaysTheSame) {
  std::string drawn, plain;
  ASSERT_EQ(Run("--bot win --max-minutes 1 --probe drawn.jsonl", drawn), 0) << drawn;
  ASSERT_EQ(Run("--bot win --max-minutes 1 --no-draw --probe plain.jsonl", plain), 0) << plain;
  EXPECT_EQ(drawn, plain);
  auto a = Lines(ReadAll(dir / "drawn.jsonl")), b = Lines(ReadAll(dir / "plain.jsonl"));
  ASSERT_GT(a.size(), 100u);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(Steady(a[i]), Steady(b[i])) << "line " << i;
}

}  // namespace
}  // namespace velmora
