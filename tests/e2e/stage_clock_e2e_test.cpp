// The stage's clocks in the real program on levels of the data set: a
// trolley stands its time of play, and a parasite needs its 15 s of play to
// capture a neighbour, whatever pauses fall meanwhile.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;

fs::path DataSet() {
  if (const char* env = std::getenv("VELMORA_DATA_ROOT")) return env;
  return fs::path(VELMORA_BINARY_DIR) / "data";
}

// A number field of a probe line, -1 when absent.
double Field(const std::string& line, const std::string& key) {
  size_t i = line.find("\"" + key + "\":");
  if (i == std::string::npos) return -1;
  return std::strtod(line.c_str() + i + key.size() + 3, nullptr);
}

// How many blocks of the line's block list are parasites.
int Parasites(const std::string& line) {
  int n = 0;
  for (size_t i = 0; (i = line.find("\"class\":8,", i)) != std::string::npos; ++i) ++n;
  return n;
}

// The first trolley's state (the first number of "trolleys"), -1 when none.
int FirstTrolley(const std::string& line) {
  size_t i = line.find("\"trolleys\":[");
  if (i == std::string::npos || line[i + 12] == ']') return -1;
  return std::atoi(line.c_str() + i + 12);
}

class StageClockE2E : public ::testing::Test {
 protected:
  fs::path dir, data;
  void SetUp() override {
    data = DataSet();
    if (!fs::exists(data / "res.xml")) GTEST_SKIP() << "no data set at " << data;
    dir = fs::temp_directory_path() / ("velmora_clock_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    if (!dir.empty() && !::testing::Test::HasFailure()) fs::remove_all(dir);
  }
  // The idle player on a level of the data set with this script; the probe
  // lines of the run.
  std::vector<std::string> Play(int level, const std::string& script, double minutes) {
    std::ofstream(dir / "script.txt") << script;
    std::string cmd = "cd '" + dir.string() + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + VELMORA_EXE +
                      "' --headless --fixed-dt --no-draw --seed 1 --user-dir user --data-dir '" + data.string() +
                      "' --bot idle --level " + std::to_string(level) + " --max-minutes " + std::to_string(minutes) +
                      " --script script.txt --probe probe.jsonl > out.txt 2> err.txt";
    int st = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(st)) << cmd;
    std::vector<std::string> lines;
    std::ifstream f(dir / "probe.jsonl");
    for (std::string l; std::getline(f, l);)
      if (l.find("\"game_elapsed\"") != std::string::npos) lines.push_back(l);
    return lines;
  }
};

// Level 30's first trolley rolls in during the start pause: it leaves after
// its 40 s of play, not 40 s plus the part of the pause it stood through.
TEST_F(StageClockE2E, TheFirstTrolleyStandsItsTimeOfPlay) {
  auto lines = Play(30, "", 1.5);
  ASSERT_FALSE(lines.empty());
  double arrived = -1, left = -1;
  for (const auto& l : lines) {
    if (arrived < 0 && FirstTrolley(l) == 1) arrived = Field(l, "now");
    if (arrived >= 0 && FirstTrolley(l) == 2) {
      left = Field(l, "game_elapsed");
      break;
    }
  }
  ASSERT_GE(arrived, 0) << "no trolley came";
  ASSERT_GE(left, 0) << "the first trolley never left";
  EXPECT_NEAR(left, 40000, 20) << "play time when it left";
}

// Level 17's parasites touch their neighbours from the start. A 17-s menu
// early in play does not bring the capture forward: it comes after 15 s of
// play.
TEST_F(StageClockE2E, AMenuPauseDoesNotHastenACapture) {
  auto lines = Play(17, "frame 300 key 27\nframe 1320 key 27\n", 1);
  ASSERT_FALSE(lines.empty());
  const int start = Parasites(lines.front());
  ASSERT_GT(start, 0) << "the level has no parasites";
  double menuClosed = -1, captured = -1;
  for (const auto& l : lines) {
    if (Field(l, "frame") == 1400) menuClosed = Field(l, "game_menu_open") == 0 ? 1 : 0;
    if (captured < 0 && Parasites(l) > start) captured = Field(l, "game_elapsed");
  }
  ASSERT_EQ(menuClosed, 1) << "the menu did not close";
  ASSERT_GE(captured, 0) << "no capture within the minute";
  EXPECT_GE(captured, 14900) << "play time at the capture";
  EXPECT_LE(captured, 16000);
}

}  // namespace
}  // namespace velmora
