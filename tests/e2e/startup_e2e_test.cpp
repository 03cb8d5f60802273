// The real program from launch to its first screen: a fresh user folder,
// a new player typed into the name box, "debug N" on an empty folder, odd
// files in the profile folder, the display table with --desktop, a display
// that cannot open, and a data set with a file missing.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;

const char* DataDir() {
  const char* d = std::getenv("VELMORA_DATA_ROOT");
  return d ? d : "/work/main/build/data";
}

std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

struct TRun {
  int status = -1;
  std::string out, log, lastProbe;
};

class StartupE2E : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    if (!fs::exists(fs::path(DataDir()) / "res.xml")) GTEST_SKIP() << "no data set at " << DataDir();
    char tmpl[] = "/tmp/velmora-startup-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
  // Runs the program headless with a script (one "frame N ..." per line).
  TRun Run(const std::string& args, const std::string& script, int frames, const std::string& env = "",
           bool headless = true) {
    std::ofstream(dir / "s.txt") << script;
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + env + " timeout 120 " + std::string(VELMORA_EXE) +
                      (headless ? " --headless" : "") + " --fixed-dt --user-dir " + (dir / "user").string() +
                      " --script " + (dir / "s.txt").string() + " --probe " + (dir / "p.jsonl").string() +
                      " --frames " + std::to_string(frames) + " " + args + " > " + (dir / "out.txt").string() +
                      " 2>&1";
    TRun r;
    int st = std::system(cmd.c_str());
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.out = ReadAll(dir / "out.txt");
    r.log = ReadAll(dir / "user/data/log.xml");
    std::istringstream probe(ReadAll(dir / "p.jsonl"));
    for (std::string line; std::getline(probe, line);)
      if (line.find("\"screen\"") != std::string::npos && line.find("\"event\"") == std::string::npos)
        r.lastProbe = line;
    return r;
  }
  std::string Data() { return std::string(" --data-dir ") + DataDir(); }
};

bool PngSize(const fs::path& p, int& w, int& h) {
  FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) return false;
  unsigned char head[24];
  bool ok = std::fread(head, 1, 24, f) == 24;
  std::fclose(f);
  if (!ok) return false;
  w = head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19];
  h = head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23];
  return true;
}

TEST_F(StartupE2E, FreshUserFolderReachesTheMainMenu) {
  TRun r = Run(Data(), "", 60);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.lastProbe.find("\"screen\":\"main_menu\""), std::string::npos) << r.lastProbe;
  EXPECT_NE(r.lastProbe.find("\"players\":0"), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(dir / "user/data/log.xml"));
  EXPECT_TRUE(fs::is_regular_file(dir / "user/data/log.xsl"));
  std::string opts = ReadAll(dir / "user/data/options.dat");
  EXPECT_EQ(opts, std::string("\xCD\xCC\x4C\x3F\x00\x00\x00\x3F\x00\x00\x00\x3F\x01\x01\x00", 15));
  EXPECT_NE(r.log.find("startup: "), std::string::npos);
  EXPECT_NE(r.log.find("to the first frame"), std::string::npos);
}

TEST_F(StartupE2E, XdgDataHomeIsTheDefaultUserFolder) {
  std::string cmd = "XDG_DATA_HOME=" + (dir / "xdg").string() +
                    " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 " + std::string(VELMORA_EXE) +
                    " --headless --fixed-dt --frames 5" + Data() + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_TRUE(fs::is_regular_file(dir / "xdg/Velmora/data/options.dat"));
  EXPECT_TRUE(fs::is_regular_file(dir / "xdg/Velmora/data/log.xml"));
}

TEST_F(StartupE2E, ANameTypedInTheBoxBecomesThePlayer) {
  // The name box opens on its own; type "ann", Enter.
  TRun r = Run(Data(), "frame 150 key 65\nframe 152 key 78\nframe 154 key 78\nframe 170 key 13\n", 320);
  ASSERT_EQ(r.status, 0) << r.out;
  std::string file;
  for (auto& e : fs::directory_iterator(dir / "user"))
    if (e.path().extension() == ".dat") file = e.path().filename();
  ASSERT_FALSE(file.empty()) << r.log;
  EXPECT_TRUE(file == "ann.dat" || file == "ANN.dat") << file;
  std::string user = ReadAll(dir / "user/data/user.dat");
  ASSERT_EQ(user.size(), 4u);
  EXPECT_EQ(user[0], 3);
  // The next start selects that player.
  TRun again = Run(Data(), "", 30);
  EXPECT_NE(again.lastProbe.find("\"players\":1"), std::string::npos) << again.lastProbe;
  EXPECT_EQ(again.lastProbe.find("\"profile\":null"), std::string::npos) << again.lastProbe;
}

// A left click at (x, y) at frame f (pointer moved two frames before).
std::string ClickAt(int f, int x, int y) {
  return "frame " + std::to_string(f - 2) + " move " + std::to_string(x) + " " + std::to_string(y) + "\nframe " +
         std::to_string(f) + " click 1\n";
}

std::vector<std::string> ProfileFiles(const fs::path& folder) {
  std::vector<std::string> v;
  for (auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file() && e.path().extension() == ".dat") v.push_back(e.path().filename());
  std::sort(v.begin(), v.end());
  return v;
}

// Names the first player "ann" in the name box, then through Change player
// and New makes "bob", and opens the player list again (by frame 422).
std::string TwoPlayersThenTheList() {
  std::string s = "frame 70 key 65\nframe 72 key 78\nframe 74 key 78\nframe 80 key 13\n";  // "ann"
  s += ClickAt(152, 415, 582);                                                             // Change player
  s += ClickAt(252, 335, 375);                                                             // New
  s += "frame 330 key 66\nframe 332 key 79\nframe 334 key 66\nframe 342 key 13\n";            // "bob"
  s += ClickAt(422, 415, 582);                                                             // Change player
  return s;
}

// The player list through its real buttons: "Change player" opens it, New
// asks for a name and makes that player current, Delete asks first (No keeps
// the player, Yes removes its file only), OK closes the list.
TEST_F(StartupE2E, PlayerListNewAndDeleteWithConfirmation) {
  std::string s = TwoPlayersThenTheList();
  s += ClickAt(522, 463, 375);                                                             // Delete
  s += ClickAt(602, 463, 371);                                                             // No
  s += ClickAt(682, 463, 375);                                                             // Delete
  s += ClickAt(762, 340, 371);                                                             // Yes
  s += ClickAt(842, 340, 423);                                                             // OK
  TRun r = Run(Data(), s, 940);
  ASSERT_EQ(r.status, 0) << r.out;
  // The probe line of a frame: players and the current profile on it.
  std::istringstream probe(ReadAll(dir / "p.jsonl"));
  std::map<int, std::string> at;
  for (std::string line; std::getline(probe, line);) {
    size_t f = line.find("\"frame\":");
    if (f != std::string::npos) at[std::atoi(line.c_str() + f + 8)] = line;
  }
  auto has = [&](int frame, const std::string& what) { return at[frame].find(what) != std::string::npos; };
  EXPECT_TRUE(has(500, "\"players\":2") && has(500, "\"profile\":\"bob\"")) << at[500];
  EXPECT_TRUE(has(670, "\"players\":2")) << "No must keep the player: " << at[670];
  EXPECT_TRUE(has(830, "\"players\":1")) << at[830];
  EXPECT_TRUE(has(930, "\"modal\":0")) << "OK closes the list: " << at[930];
  // Exactly one player file is left, and it is the current player.
  std::vector<std::string> files = ProfileFiles(dir / "user");
  ASSERT_EQ(files.size(), 1u) << r.log;
  std::string left = files[0].substr(0, files[0].size() - 4);
  EXPECT_TRUE(has(930, "\"profile\":\"" + left + "\"")) << at[930];
}

// A click on a name in the player list selects that row; OK makes it the
// current player.
TEST_F(StartupE2E, PlayerListClickOnARowSelectsThatPlayer) {
  std::string s = TwoPlayersThenTheList();
  s += ClickAt(502, 400, 249);                                                             // the first row: ann
  s += ClickAt(582, 340, 423);                                                             // OK
  TRun r = Run(Data(), s, 660);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.lastProbe.find("\"profile\":\"ann\""), std::string::npos) << r.lastProbe;
  EXPECT_NE(r.lastProbe.find("\"modal\":0"), std::string::npos) << r.lastProbe;
}

// The loading screen as a player sees it (grabbed half way): the frame with
// the face and the bar is centred on the canvas.
TEST_F(StartupE2E, LoadingScreenIsCentred) {
  TRun r = Run(Data() + " --grab-loading " + (dir / "loading.png").string(), "", 2);
  ASSERT_EQ(r.status, 0) << r.out;
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&img, (dir / "loading.png").c_str())) << r.log;
  img.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> px(PNG_IMAGE_SIZE(img));
  ASSERT_TRUE(png_image_finish_read(&img, nullptr, px.data(), 0, nullptr));
  ASSERT_EQ(img.width, 800u);
  // Leftmost and rightmost lit pixel over the bar's rows (the rest is black).
  int lo = 800, hi = -1;
  for (unsigned y = 250; y < 360; ++y)
    for (unsigned x = 0; x < img.width; ++x) {
      const unsigned char* p = &px[(y * img.width + x) * 3];
      if (p[0] + p[1] + p[2] > 60) lo = std::min(lo, int(x)), hi = std::max(hi, int(x));
    }
  ASSERT_GE(hi, 0) << "nothing drawn";
  EXPECT_NEAR((lo + hi) / 2.0, 400.0, 6.0) << "frame spans " << lo << ".." << hi;
}

TEST_F(StartupE2E, DebugLevelOnAnEmptyFolderMakesAPlayerAndPlays) {
  TRun r = Run("debug 3" + Data(), "", 40);
  ASSERT_EQ(r.status, 0) << r.out;
  if (r.log.find("there is no level 3") != std::string::npos) GTEST_SKIP() << "the data set has no level 3";
  EXPECT_NE(r.lastProbe.find("\"screen\":\"game\""), std::string::npos) << r.lastProbe;
  EXPECT_NE(r.lastProbe.find("\"profile\":\"Player\""), std::string::npos) << r.lastProbe;
  EXPECT_TRUE(fs::is_regular_file(dir / "user/Player.dat"));
}

TEST_F(StartupE2E, OddFilesInTheProfileFolderChangeNothing) {
  fs::create_directories(dir / "user/data");
  std::ofstream(dir / "user/junk.dat") << "not a player at all";
  std::ofstream(dir / "user/cut.dat") << std::string("\x09ver. 1.35\x03" "cut\x01\x00\x00", 16);
  ASSERT_EQ(mkfifo((dir / "user/fifo.dat").c_str(), 0644), 0);
  fs::create_directory(dir / "user/folder.dat");
  std::string junk = ReadAll(dir / "user/junk.dat"), cut = ReadAll(dir / "user/cut.dat");
  TRun r = Run(Data(), "", 30);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.lastProbe.find("\"players\":1"), std::string::npos) << r.lastProbe;  // "cut", damaged
  EXPECT_EQ(ReadAll(dir / "user/junk.dat"), junk);
  EXPECT_EQ(ReadAll(dir / "user/cut.dat"), cut);
  EXPECT_NE(r.log.find("not a player: junk.dat"), std::string::npos);
  EXPECT_NE(r.log.find("corrupt profile cut.dat"), std::string::npos);
}

TEST_F(StartupE2E, DisplayTableWithPretendDesktops) {
  struct Case {
    const char* desktop;
    int full;
    int w;  // width of the grabbed canvas (its height is 600)
  } cases[] = {
      {"1024x768", 1, 800}, {"1440x900", 1, 960}, {"1920x1080", 1, 1066}, {"2560x1080", 1, 800}, {"1920x1080", 0, 800},
  };
  for (const Case& c : cases) {
    fs::create_directories(dir / "user/data");
    std::string o("\xCD\xCC\x4C\x3F\x00\x00\x00\x3F\x00\x00\x00\x3F\x01\x01\x00", 15);
    o[12] = char(c.full);
    std::ofstream(dir / "user/data/options.dat", std::ios::binary) << o;
    fs::remove(dir / "g.png");
    TRun r = Run(Data() + " --desktop " + c.desktop, "frame 20 grab " + (dir / "g.png").string() + "\n", 25);
    ASSERT_EQ(r.status, 0) << c.desktop << r.out;
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(dir / "g.png", w, h)) << c.desktop;
    EXPECT_EQ(w, c.w) << c.desktop << " full " << c.full;
    EXPECT_EQ(h, 600) << c.desktop;
  }
}

TEST_F(StartupE2E, ADisplayThatCannotOpenEndsWithAMessage) {
  TRun r = Run(Data(), "", 5, "SDL_VIDEODRIVER=nosuchdriver", false);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("display could not be opened"), std::string::npos) << r.out;
}

TEST_F(StartupE2E, MissingResourceListEndsWithAClearMessage) {
  fs::create_directories(dir / "game");
  for (auto& e : fs::directory_iterator(DataDir()))
    if (e.path().filename() != "res.xml")
      fs::create_symlink(e.path(), dir / "game" / e.path().filename());
  TRun r = Run(" --data-dir " + (dir / "game").string(), "", 20);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("res.xml was not found"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace velmora
