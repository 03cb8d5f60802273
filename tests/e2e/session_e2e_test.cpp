// End-to-end runs of a level with the real program: the start pause, Escape
// opening the in-level menu and freezing the clock, a focus loss that is not
// charged, and a grab of a running level showing the whole interface.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../game/crane_fixture.h"
#include "game/level_writer.h"
#include "platform/pixmap.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

std::map<std::string, double> ParseLine(const std::string& line) {
  std::map<std::string, double> m;
  size_t i = 0;
  while ((i = line.find('"', i)) != std::string::npos) {
    size_t e = line.find('"', i + 1);
    if (e == std::string::npos) break;
    std::string key = line.substr(i + 1, e - i - 1);
    size_t v = e + 2;
    if (v < line.size() && (isdigit((unsigned char)line[v]) || line[v] == '-'))
      m[key] = std::strtod(line.c_str() + v, nullptr);
    i = e + 1;
  }
  return m;
}

// The data set of the build (VELMORA_DATA_ROOT, else the build folder's).
fs::path DataSet() {
  if (const char* env = std::getenv("VELMORA_DATA_ROOT")) return env;
  return fs::path(VELMORA_BINARY_DIR) / "data";
}

class SessionE2E : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    fs::path data = DataSet();
    if (!fs::exists(data / "res.xml") || !fs::exists(data / "data" / "data.pak"))
      GTEST_SKIP() << "no data set at " << data;
    dir = fs::temp_directory_path() / ("velmora_session_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "data" / "levels");
    fs::create_directories(dir / "data" / "world");
    // The data set, shared; the levels and crane bodies of the test, loose.
    for (const char* f : {"res.xml", "log.xsl", "screenbranding"})
      if (fs::exists(data / f)) fs::create_symlink(data / f, dir / f);
    for (const auto& e : fs::directory_iterator(data / "data"))
      if (e.path().filename() != "levels" && e.path().filename() != "world")
        fs::create_symlink(e.path(), dir / "data" / e.path().filename());
    std::ofstream(dir / "data/world/cable.xml") << test::kCableXml;
    std::ofstream(dir / "data/world/handle.xml") << test::kHandleXml;
    WriteFixtureLevel(1);
  }
  void TearDown() override {
    // A failed run (or VELMORA_KEEP_E2E) keeps its folder for a look.
    if (!dir.empty() && !::testing::Test::HasFailure() && !std::getenv("VELMORA_KEEP_E2E")) fs::remove_all(dir);
  }

  // A busy water level: a container, a row of blocks, water, three trolleys.
  void WriteFixtureLevel(int num) {
    TLevelFilesDesc l;
    l.description.params.num = num;
    l.description.params.stage = 1;
    l.description.params.time = 60000;
    l.description.params.gametype = 1;
    l.description.params.water = 1;
    l.description.params.waterlevel = 470;
    l.world.statics.push_back({150, 60, 150, 590, 0.5, 4});
    l.world.statics.push_back({150, 590, 650, 590, 0.6, 4});
    l.world.statics.push_back({650, 590, 650, 60, 0.5, 4});
    for (int i = 0; i < 6; ++i) {
      TBlockDesc b;
      b.cls = 1 + i % 3;
      b.cx = 200 + i * 60;
      b.cy = 590 - 4 - 17.6;
      l.blocks.push_back(b);
    }
    char name[64];
    std::snprintf(name, sizeof name, "data/levels/level%03d.lvl", num);
    std::vector<uint8_t> bytes = WriteLevel(l);
    std::ofstream f(dir / name, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  int Run(const std::string& script, const std::string& extra) {
    std::ofstream(dir / "script.txt") << script;
    std::string cmd = "cd '" + dir.string() + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + VELMORA_EXE +
                      "' --headless --fixed-dt --seed 7 --user-dir user --data-dir . --script script.txt "
                      "--probe probe.jsonl " +
                      extra + " > out.txt 2> err.txt";
    int st = std::system(cmd.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  std::vector<std::map<std::string, double>> Probe() {
    std::vector<std::map<std::string, double>> out;
    std::ifstream f(dir / "probe.jsonl");
    std::string line;
    while (std::getline(f, line)) out.push_back(ParseLine(line));
    return out;
  }
  std::map<std::string, double> At(const std::vector<std::map<std::string, double>>& p, int frame) {
    for (const auto& m : p)
      if (m.count("frame") && int(m.at("frame")) == frame) return m;
    return {};
  }
};

TEST_F(SessionE2E, EscapeOpensTheMenuAndFreezesTheClock) {
  // Play starts after the red line's sweep; Escape at frame 400 opens the
  // menu; 300 frames later Escape closes it again.
  ASSERT_EQ(Run("frame 400 key 27\nframe 700 key 27\n", "--level 1 --frames 900"), 0);
  auto p = Probe();
  auto playing = At(p, 390), menu1 = At(p, 450), menu2 = At(p, 690), after = At(p, 880);
  ASSERT_FALSE(playing.empty());
  ASSERT_EQ(playing["game_load_failed"], 0);
  EXPECT_EQ(playing["game_paused"], 0);
  EXPECT_EQ(playing["game_pause_state"], 0);
  EXPECT_EQ(menu1["game_menu_open"], 1);
  EXPECT_EQ(menu1["game_paused"], 1);
  // Five seconds in the menu: the level clock stood still.
  EXPECT_EQ(menu1["game_elapsed"], menu2["game_elapsed"]);
  EXPECT_EQ(after["game_menu_open"], 0);
  EXPECT_EQ(after["game_paused"], 0);
  EXPECT_NEAR(after["game_elapsed"] - menu2["game_elapsed"], (880 - 700) * 1000.0 / 60, 400);
  EXPECT_EQ(after["game_over"], 0);
}

TEST_F(SessionE2E, FocusLossIsNotCharged) {
  ASSERT_EQ(Run("frame 400 focus 0\nframe 600 focus 1\n", "--level 1 --frames 800"), 0);
  auto p = Probe();
  auto before = At(p, 399), after = At(p, 790);
  ASSERT_FALSE(before.empty());
  ASSERT_FALSE(after.empty());
  double played = after["game_elapsed"] - before["game_elapsed"];
  // Only the frames outside the suspension count (with the fades around it).
  EXPECT_LT(played, (790 - 399 - 150) * 1000.0 / 60);
}

TEST_F(SessionE2E, GrabOfARunningLevelShowsTheInterface) {
  ASSERT_EQ(Run("frame 500 grab level.png\n", "--level 1 --frames 520"), 0);
  TPixmapRef px = TPixmap::Load((dir / "level.png").string());
  ASSERT_TRUE(px);
  auto rgb = [&](int x, int y) {
    uint32_t c = px->ReadPixel(x, y);
    return std::array<int, 3>{int((c >> 16) & 255), int((c >> 8) & 255), int(c & 255)};
  };
  auto woody = [&](int x, int y) {
    auto c = rgb(x, y);
    return c[0] > c[2] + 30 && c[0] > 60;  // the panels' warm wood
  };
  // Both panels are drawn, at the sides of the stage.
  EXPECT_TRUE(woody(6, 300));
  EXPECT_TRUE(woody(794, 300));
  // The red line lies across the stage at y 200 (a red beam).
  auto line = rgb(400, 200);
  EXPECT_GT(line[0], 200);
  // The water fills the bottom of the stage (blue over the sand).
  auto water = rgb(300, 560);
  EXPECT_GT(water[2], water[0]);
  auto p = Probe();
  EXPECT_EQ(At(p, 500)["game_paused"], 0);
}

}  // namespace
}  // namespace velmora
