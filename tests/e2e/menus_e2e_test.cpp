// The title screen, the world map and the level select in the real program:
// scripted clicks, the screen each one opens (probe "screen"), and the saved
// profile a custom level must leave alone.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "menus/profile.h"
#include "platform/pixmap.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

std::string DataDir() {
  if (const char* e = std::getenv("VELMORA_DATA_ROOT")) return e;
  return std::string(VELMORA_BINARY_DIR) + "/data";
}

struct TRun {
  int status = -1;
  std::string log;
  std::vector<std::string> screens;  // the probe's screen, frame by frame
  std::vector<std::string> probe;    // the probe lines, frame by frame
  // A number field of the probe at `frame` (NaN when missing).
  double Field(int frame, const std::string& key) const {
    if (frame < 1 || frame > (int)probe.size()) return std::nan("");
    const std::string& l = probe[frame - 1];
    size_t i = l.find("\"" + key + "\":");
    if (i == std::string::npos) return std::nan("");
    return std::strtod(l.c_str() + i + key.size() + 3, nullptr);
  }
};

class MenusE2E : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    if (!fs::exists(fs::path(DataDir()) / "res.xml")) GTEST_SKIP() << "no data set at " << DataDir();
    char tmpl[] = "/tmp/velmora-menus-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    fs::create_directories(dir / "user" / "data");
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir.empty() && !HasFailure()) fs::remove_all(dir, ec);
  }
  // A saved player "Ann" whose next level is `level`.
  void WriteProfile(int level, int completed = 0) {
    TProfileRecord r;
    r.version = PROFILE_VERSION;
    r.name = "Ann";
    r.data.Level = level;
    r.data.Stage = 1;
    r.data.Island = 1;
    r.data.GameCompleted = completed;
    std::vector<uint8_t> bytes = SerializeProfile(r);
    std::ofstream(dir / "user" / "Ann.dat", std::ios::binary).write((const char*)bytes.data(), bytes.size());
    std::ofstream(dir / "user" / "data" / "user.dat", std::ios::binary) << '\3' << "Ann";
  }
  TRun Run(const std::string& script, int frames) {
    std::ofstream(dir / "s.txt") << script;
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 " + std::string(VELMORA_EXE) +
                      " --headless --fixed-dt --seed 5 --data-dir " + DataDir() + " --user-dir " +
                      (dir / "user").string() + " --script " + (dir / "s.txt").string() + " --probe " +
                      (dir / "p.jsonl").string() + " --frames " + std::to_string(frames) + " > " +
                      (dir / "out.txt").string() + " 2>&1";
    TRun r;
    int st = std::system(cmd.c_str());
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.log = ReadAll(dir / "user" / "data" / "log.xml");
    std::istringstream probe(ReadAll(dir / "p.jsonl"));
    for (std::string line; std::getline(probe, line);) {
      size_t i = line.find("\"screen\":");
      if (i == std::string::npos) continue;
      r.probe.push_back(line);
      size_t a = line.find_first_not_of(' ', i + 9);
      std::string v = line.substr(a, line.find_first_of(",}", a) - a);
      if (!v.empty() && v[0] == '"') v = v.substr(1, v.size() - 2);
      r.screens.push_back(v);
    }
    return r;
  }
  // A left click at (x, y) at frame f (press at f, release at f + 2).
  static std::string Click(int f, int x, int y) {
    return "frame " + std::to_string(f) + " move " + std::to_string(x) + " " + std::to_string(y) + "\nframe " +
           std::to_string(f + 1) + " down 1\nframe " + std::to_string(f + 3) + " up 1\n";
  }
  static std::string Screen(const TRun& r, int frame) {
    return frame >= 1 && frame <= (int)r.screens.size() ? r.screens[frame - 1] : "?";
  }
};

// A first start: the name box, a name typed, the greeting; Play gives the
// mode choice, Normal starts the campaign (the intro comic, or level 1).
TEST_F(MenusE2E, FirstStartToTheFirstLevel) {
  std::string s;
  s += "frame 60 grab " + (dir / "namebox.png").string() + "\n";
  s += "frame 70 key 65\nframe 72 key 78\nframe 74 key 78\nframe 80 key 13\n";
  s += "frame 150 grab " + (dir / "greeting.png").string() + "\n";
  s += Click(160, 250, 262);  // Play
  s += "frame 230 grab " + (dir / "modes.png").string() + "\n";
  s += Click(240, 399, 259);  // Normal
  TRun r = Run(s, 420);
  EXPECT_EQ(Screen(r, 150), "main_menu");
  EXPECT_TRUE(fs::exists(dir / "user" / "ann.dat") || fs::exists(dir / "user" / "Ann.dat"));
  const std::string end = Screen(r, 410);
  EXPECT_TRUE(end == "comics" || end == "game") << end;
}

// Relative luminance of a pixel (sRGB, 0..1).
double Luminance(uint32_t c) {
  auto lin = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin((c >> 16) & 255) + 0.7152 * lin((c >> 8) & 255) + 0.0722 * lin(c & 255);
}

// The contrast ratio of the letters in a box of a grab against the ground
// they stand on: the brightest 4 % of the pixels against the median.
double TextContrast(const TPixmapRef& img, int x0, int y0, int x1, int y1) {
  std::vector<double> l;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) l.push_back(Luminance(img->ReadPixel(x, y)));
  std::sort(l.begin(), l.end());
  double top = 0;
  const size_t n = std::max<size_t>(1, l.size() / 25);
  for (size_t i = l.size() - n; i < l.size(); ++i) top += l[i] / n;
  return (top + 0.05) / (l[l.size() / 2] + 0.05);
}

// The greeting under the signs reads clearly: its letters stand out from
// their ground at the ratio asked of body text (4.5 : 1).
TEST_F(MenusE2E, TheGreetingReads) {
  WriteProfile(5);
  TRun r = Run("frame 20 move 400 130\nframe 100 grab " + (dir / "menu.png").string() + "\n", 110);
  auto img = TPixmap::Load((dir / "menu.png").string());
  ASSERT_NE(img, nullptr);
  EXPECT_GE(TextContrast(img, 262, 502, 538, 550), 4.5);  // "Hello, Ann!" and the line under it
  EXPECT_GE(TextContrast(img, 300, 562, 500, 588), 4.5);  // the link to the player list
}

// An Escape typed into the first player's name box belongs to the box: the
// menu behind it does not ask the quit question once the name is taken.
TEST_F(MenusE2E, EscapeTypedIntoTheNameBoxStaysThere) {
  TRun r = Run("frame 70 key 65\nframe 72 key 27\nframe 74 key 78\nframe 80 key 13\n", 160);
  EXPECT_EQ(Screen(r, 150), "main_menu");
  EXPECT_EQ(r.Field(150, "players"), 1);
  EXPECT_EQ(r.Field(150, "modal"), 0) << "a question popped up after the name box";
}

// The screen fades take their own pace: the menu fades in at 0.05 and out
// at 0.1 a frame, the map in at 0.038 (the fade is stepped once a frame).
TEST_F(MenusE2E, ScreenFadesTakeTheirPace) {
  WriteProfile(5);
  TRun r = Run(Click(60, 250, 262), 160);  // Play: out of the menu, into the map
  ASSERT_GE(r.probe.size(), 150u);
  // The step of the fade between two frames in the middle of a run of it.
  auto step = [&](const std::string& screen, int start) {
    for (int f = start; f < (int)r.probe.size(); ++f) {
      const double a = r.Field(f, "screen_fade"), b = r.Field(f + 1, "screen_fade");
      if (Screen(r, f) == screen && Screen(r, f + 1) == screen && a > 0 && a < 1 && b > 0 && b < 1) return b - a;
    }
    return std::nan("");
  };
  EXPECT_NEAR(step("main_menu", 1), -0.05, 1e-3);  // in
  EXPECT_NEAR(step("main_menu", 61), 0.1, 1e-3);   // out after Play
  EXPECT_NEAR(step("map", 61), -0.038, 1e-3);      // the map in
}

TEST_F(MenusE2E, EscapeAsksBeforeQuitting) {
  WriteProfile(1);
  // Escape: the question; Escape again answers no; then Escape and Enter.
  TRun r = Run("frame 40 key 27\nframe 90 key 27\nframe 150 key 27\nframe 200 key 13\n", 400);
  EXPECT_EQ(Screen(r, 140), "main_menu");
  EXPECT_EQ(r.status, 0);
  EXPECT_LT(r.screens.size(), 390u) << "the yes answer should end the program";
}

// A player part-way through: Play opens the map. The sea and a clear pixel
// of the island picture do nothing; Main menu goes back; the island goes on
// with the campaign.
TEST_F(MenusE2E, MapClicks) {
  WriteProfile(5);
  std::string s = Click(40, 250, 262);  // Play
  s += "frame 120 grab " + (dir / "map.png").string() + "\n";
  s += Click(130, 400, 120);   // the sky and sea between the islands
  s += Click(150, 62, 206);    // inside the desert island's picture, outside its shape
  s += Click(170, 235, 560);   // Main menu
  s += Click(260, 250, 262);   // Play again
  s += Click(340, 200, 300);   // the desert island
  TRun r = Run(s, 460);
  EXPECT_EQ(Screen(r, 125), "map");
  EXPECT_EQ(Screen(r, 168), "map");
  EXPECT_EQ(Screen(r, 250), "main_menu");
  EXPECT_EQ(Screen(r, 330), "map");
  EXPECT_EQ(Screen(r, 450), "game");
}

// The level select: a passed level played as a custom level leaves the saved
// profile byte for byte as it was.
TEST_F(MenusE2E, CustomLevelLeavesTheProfileAlone) {
  WriteProfile(5);
  const std::string before = ReadAll(dir / "user" / "Ann.dat");
  std::string s = Click(40, 250, 262);  // Play: the map
  s += Click(120, 566, 560);             // New game: the mode choice
  s += Click(200, 399, 359);             // Choose level
  s += "frame 380 grab " + (dir / "levels.png").string() + "\n";
  s += Click(390, 100, 93);              // level 1
  s += Click(410, 360, 564);             // Play
  TRun r = Run(s, 700);
  EXPECT_EQ(Screen(r, 690), "game");
  EXPECT_EQ(ReadAll(dir / "user" / "Ann.dat"), before);
}

}  // namespace
}  // namespace velmora
