// The end of a level in the real program: a level won by the automatic
// player, replayed from its recording so that the run keeps going after the
// win, opens the level-complete form, which tallies to its last step and
// reads well; a lost level opens game over, and RETRY restarts the level.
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
#include "platform/image.h"
#include "platform/pixmap.h"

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

double Field(const std::string& line, const std::string& key) {
  size_t i = line.find("\"" + key + "\":");
  if (i == std::string::npos) return std::nan("");
  return std::strtod(line.c_str() + i + key.size() + 3, nullptr);
}

class CompleteE2E : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    fs::path data = DataSet();
    if (!fs::exists(data / "res.xml") || !fs::exists(data / "data" / "data.pak"))
      GTEST_SKIP() << "no data set at " << data;
    dir = fs::temp_directory_path() / ("velmora_complete_e2e_" + std::to_string(::getpid()) + "_" +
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
    WriteLevel();
  }
  void TearDown() override {
    if (!dir.empty() && !::testing::Test::HasFailure()) fs::remove_all(dir);
  }

  // A box with one red and one blue creature: two drops of each colour
  // clear it; 10 seconds on the clock.
  void WriteLevel() {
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
    std::vector<uint8_t> bytes = velmora::WriteLevel(l);
    std::ofstream f(dir / "data/levels/level001.lvl", std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  int Run(const std::string& args, std::string& out) {
    std::string cmd = "cd '" + dir.string() + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + VELMORA_EXE +
                      "' --headless --fixed-dt --seed 5 --user-dir user --data-dir . --level 1 " + args +
                      " > out.txt 2> err.txt";
    int st = std::system(cmd.c_str());
    out = ReadAll(dir / "out.txt");
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }

  // The probe line of frame n ("" when none).
  std::string ProbeAt(const std::string& file, int n) {
    for (const auto& l : Lines(ReadAll(dir / file)))
      if (Field(l, "frame") == n) return l;
    return "";
  }

  // Records a bot run and returns its frame count.
  int Record(const std::string& bot, int expectStatus) {
    std::string out;
    int rc = Run("--bot " + bot + " --max-minutes 1 --record rec.txt", out);
    EXPECT_EQ(rc, expectStatus) << out << ReadAll(dir / "err.txt");
    return int(Field(out, "frames"));
  }
};

uint32_t Pixel(const TPixmapRef& p, int x, int y) { return p ? p->ReadPixel(x, y) : 0; }
int R(uint32_t c) { return (c >> 16) & 255; }
int G(uint32_t c) { return (c >> 8) & 255; }
int B(uint32_t c) { return c & 255; }

TEST_F(CompleteE2E, AWonLevelTalliesOnTheFormToItsStarsAndOkStartsTheFade) {
  const int won = Record("win", 0);
  ASSERT_GT(won, 0);
  // The replay is the same run without the bot, so it keeps going after the win.
  const int grab = won + 1100, ok = grab + 5;
  std::ofstream(dir / "rec.txt", std::ios::app) << "frame " << grab << " grab form.png\n"
                                                << "frame " << ok << " key 13\n";
  std::string out;
  ASSERT_EQ(Run("--script rec.txt --frames " + std::to_string(ok + 120) + " --probe p.jsonl", out), 0)
      << ReadAll(dir / "err.txt");
  // The form opened after the win and reached its last step before the grab.
  int opened = -1, ended = -1;
  for (const auto& l : Lines(ReadAll(dir / "p.jsonl"))) {
    const double s = Field(l, "complete_state");
    if (opened < 0 && s >= 0) opened = int(Field(l, "frame"));
    if (ended < 0 && s == 14) ended = int(Field(l, "frame"));
  }
  ASSERT_GT(opened, won);
  ASSERT_GT(ended, opened);
  EXPECT_LT(ended, grab) << "the tally did not end before the grab";
  EXPECT_EQ(Field(ProbeAt("p.jsonl", grab), "complete_state"), 14);
  // After Enter the form has slid out and gone.
  EXPECT_EQ(Field(ProbeAt("p.jsonl", ok + 119), "complete_state"), -1);
  // The record of the level is on disk.
  EXPECT_TRUE(fs::exists(dir / "user" / "data" / "records.dat"));

  // The grab: the panel centred on the screen, the first star gold at its place.
  auto img = TPixmap::Load((dir / "form.png").string());
  ASSERT_NE(img, nullptr);
  const int px = 400 - 165, py = 300 - 225;
  const uint32_t star = Pixel(img, px + 94, py + 380);
  EXPECT_GT(R(star), 200);
  EXPECT_GT(G(star), 140);
  EXPECT_LT(B(star), 120);
  // The parchment under the numbers.
  const uint32_t paper = Pixel(img, px + 60, py + 70);
  EXPECT_GT(R(paper), 200);
  EXPECT_GT(G(paper), 180);
}

TEST_F(CompleteE2E, ALostLevelOpensGameOverAndRetryStartsItAgain) {
  const int lost = Record("idle", 1);
  ASSERT_GT(lost, 0);
  const int grab = lost + 320, click = grab + 10, after = click + 150;
  std::ofstream(dir / "rec.txt", std::ios::app) << "frame " << grab << " grab over.png\n"
                                                << "frame " << click << " move 265 507\n"
                                                << "frame " << click + 2 << " click 1\n"
                                                << "frame " << after << " grab again.png\n";
  std::string out;
  ASSERT_EQ(Run("--script rec.txt --frames " + std::to_string(after + 5) + " --probe p.jsonl", out), 0)
      << ReadAll(dir / "err.txt");
  EXPECT_EQ(Field(ProbeAt("p.jsonl", grab), "game_over_open"), 1);
  EXPECT_EQ(Field(ProbeAt("p.jsonl", after), "game_over_open"), 0);
  // The level runs again: not over, the clock going.
  const std::string a = ProbeAt("p.jsonl", after);
  EXPECT_EQ(Field(a, "game_over"), 0) << a;
  auto img = TPixmap::Load((dir / "over.png").string());
  ASSERT_NE(img, nullptr);
  // "Game over" in red letters above the buttons.
  bool red = false;
  for (int x = 250; x < 550 && !red; x += 2) {
    const uint32_t c = Pixel(img, x, 450);
    red = R(c) > 200 && G(c) < 110 && B(c) < 110;
  }
  EXPECT_TRUE(red);
}

}  // namespace
}  // namespace velmora
