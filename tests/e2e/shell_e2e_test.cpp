// End-to-end runs of the real program in its test mode: the suspended clock,
// F12 screenshots, the exit sequence and its log, running without audio, and
// the command line.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/system.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// One probe line reduced to its numeric fields.
std::map<std::string, double> ParseProbe(const std::string& line) {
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

// Checks that a document is well-formed XML in the sense the log needs:
// declarations, balanced elements, and text without raw '<' or bad entities.
bool WellFormed(const std::string& doc, std::string& why) {
  std::vector<std::string> stack;
  bool rootSeen = false;
  for (size_t i = 0; i < doc.size();) {
    if (doc[i] == '<') {
      size_t e = doc.find('>', i);
      if (e == std::string::npos) return why = "unclosed tag", false;
      std::string tag = doc.substr(i + 1, e - i - 1);
      if (tag.find('<') != std::string::npos) return why = "'<' inside a tag", false;
      if (tag[0] == '?') {
        if (tag.back() != '?') return why = "bad declaration", false;
      } else if (tag[0] == '/') {
        if (stack.empty() || stack.back() != tag.substr(1)) return why = "mismatched </" + tag.substr(1) + ">", false;
        stack.pop_back();
      } else {
        if (stack.empty() && rootSeen) return why = "second root", false;
        rootSeen = true;
        if (tag.back() != '/') stack.push_back(tag);
      }
      i = e + 1;
    } else {
      if (doc[i] == '&') {
        size_t e = doc.find(';', i);
        std::string ent = e == std::string::npos ? "" : doc.substr(i, e - i + 1);
        if (ent != "&amp;" && ent != "&lt;" && ent != "&gt;" && ent != "&quot;" && ent != "&apos;")
          return why = "bad entity", false;
      } else if (doc[i] == '>') {
        return why = "raw '>' in text", false;
      } else if (stack.empty() && !isspace((unsigned char)doc[i])) {
        return why = "text outside the root", false;
      }
      ++i;
    }
  }
  if (!stack.empty()) return why = "unclosed <" + stack.back() + ">", false;
  if (!rootSeen) return why = "no root", false;
  return true;
}

class ShellE2E : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("velmora_e2e_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The shell runs without the data set: a resource list naming one sound
    // that is not there is enough for start-up to go on (it logs the gap).
    std::ofstream(dir / "res.xml") << "<root><resources id=\"Init\"><sound id=\"SOUND_NONE\" "
                                      "path=\"data/sfx/none.wav\"/></resources></root>\n";
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the program in `dir` with the given options; returns its status.
  int Run(const std::string& options, const std::string& env = "SDL_AUDIODRIVER=dummy") {
    std::string cmd = "cd '" + dir.string() + "' && SDL_VIDEODRIVER=dummy " + env + " '" + VELMORA_EXE + "' " +
                      options + " > out.txt 2> err.txt";
    int st = std::system(cmd.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  int RunScript(const std::string& script, const std::string& extra) {
    std::ofstream(dir / "script.txt") << script;
    return Run("--headless --fixed-dt --user-dir user --data-dir . --script script.txt --probe probe.jsonl " + extra);
  }
  std::vector<std::map<std::string, double>> Probe() {
    std::vector<std::map<std::string, double>> out;
    std::istringstream in(ReadAll(dir / "probe.jsonl"));
    std::string line;
    while (std::getline(in, line))
      if (line.find("\"event\"") == std::string::npos) out.push_back(ParseProbe(line));
    return out;
  }
  std::string Err() { return ReadAll(dir / "err.txt"); }
};

TEST_F(ShellE2E, SuspendedTimeDoesNotCount) {
  ASSERT_EQ(RunScript("frame 10 focus 0\nframe 40 focus 1\n", "--frames 70"), 0) << Err();
  auto p = Probe();
  ASSERT_GE(p.size(), 70u);
  auto frame = [&](int n) { return p[n - 1]; };  // lines are frames 1, 2, ...
  EXPECT_EQ(frame(5)["suspended"], 0);
  for (int n = 11; n <= 40; ++n) {
    EXPECT_EQ(frame(n)["suspended"], 1) << n;
    EXPECT_EQ(frame(n)["now"], frame(11)["now"]) << "G_Now moves while suspended at frame " << n;
  }
  EXPECT_EQ(frame(41)["suspended"], 0);
  // The veil over the paused picture rests at 0.7.
  EXPECT_NEAR(frame(20)["pause_veil"], 0.7, 1e-6);
  EXPECT_EQ(frame(41)["pause_veil"], 0);
  // 30 suspended frames (500 ms), the darkening fade and the fade back are
  // not counted: game time resumes where it stood.
  double gap = frame(41)["now"] - frame(11)["now"];
  EXPECT_GE(gap, 0);
  EXPECT_LT(gap, 2 * 1000.0 / 60 + 1);
  EXPECT_NEAR(frame(70)["now"] - frame(41)["now"], 29 * 1000.0 / 60, 2);
}

TEST_F(ShellE2E, MinimisingSuspendsWithoutOverlay) {
  ASSERT_EQ(RunScript("frame 10 minimise 1\nframe 30 minimise 0\n", "--frames 40"), 0) << Err();
  auto p = Probe();
  ASSERT_GE(p.size(), 40u);
  EXPECT_EQ(p[19]["suspended"], 1);
  EXPECT_EQ(p[19]["now"], p[10]["now"]);
  // No fade at either end: the resumed clock carries straight on.
  EXPECT_LT(p[30]["now"] - p[10]["now"], 40);
}

TEST_F(ShellE2E, TwoF12PressesWriteNumberedBitmaps) {
  ASSERT_EQ(RunScript("frame 5 key 123\nframe 10 key 123\n", "--frames 15"), 0) << Err();
  for (const char* name : {"0.bmp", "1.bmp"}) {
    fs::path f = dir / "user" / "Screenshots" / name;
    ASSERT_TRUE(fs::exists(f)) << name;
    std::string b = ReadAll(f);
    ASSERT_GE(b.size(), 54u);
    auto u32 = [&](size_t o) { return uint32_t((uint8_t)b[o]) | uint32_t((uint8_t)b[o + 1]) << 8 |
                                      uint32_t((uint8_t)b[o + 2]) << 16 | uint32_t((uint8_t)b[o + 3]) << 24; };
    auto u16 = [&](size_t o) { return uint32_t((uint8_t)b[o]) | uint32_t((uint8_t)b[o + 1]) << 8; };
    EXPECT_EQ(b.substr(0, 2), "BM");
    EXPECT_EQ(u32(2), 1440054u) << "file size in the header";
    EXPECT_EQ(b.size(), 1440054u);
    EXPECT_EQ(u32(10), 54u);   // pixel data offset
    EXPECT_EQ(u32(14), 40u);   // information header size
    EXPECT_EQ(u32(18), 800u);  // width
    EXPECT_EQ(u32(22), 600u);  // height (bottom-up)
    EXPECT_EQ(u16(28), 24u);   // bits per pixel
    EXPECT_EQ(u32(30), 0u);    // no compression
    EXPECT_EQ(u32(38), 2834u);
    EXPECT_EQ(u32(42), 2834u);
  }
  EXPECT_FALSE(fs::exists(dir / "user" / "Screenshots" / "2.bmp"));
  // With 0.bmp deleted the next screenshot takes number 0 again.
  fs::remove(dir / "user" / "Screenshots" / "0.bmp");
  ASSERT_EQ(RunScript("frame 3 key 123\n", "--frames 5"), 0) << Err();
  EXPECT_TRUE(fs::exists(dir / "user" / "Screenshots" / "0.bmp"));
  EXPECT_FALSE(fs::exists(dir / "user" / "Screenshots" / "2.bmp"));
}

TEST_F(ShellE2E, ClosingTheWindowWritesTheClosingLines) {
  ASSERT_EQ(RunScript("frame 20 close\n", ""), 0) << Err();
  std::string log = ReadAll(dir / "user" / "data" / "log.xml");
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.find("\t\t<divider>Total play time: 0 min 0 sec</divider>\r\n\t</resources>\r\n"),
            std::string::npos)
      << log;
  ASSERT_GE(log.size(), 8u);
  EXPECT_EQ(log.substr(log.size() - 8), "</log>\r\n");
  std::string why;
  EXPECT_TRUE(WellFormed(log, why)) << why;
  // The exit sequence ran after frame 20: the close request ended the loop.
  auto p = Probe();
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p.back()["frame"], 20);
}

TEST_F(ShellE2E, FramesLimitEndsThroughTheExitSequence) {
  ASSERT_EQ(RunScript("", "--frames 12 --probe-every 4"), 0) << Err();
  std::string probe = ReadAll(dir / "probe.jsonl");
  auto p = Probe();
  ASSERT_EQ(p.size(), 3u);  // frames 4, 8, 12
  EXPECT_EQ(p[2]["frame"], 12);
  EXPECT_EQ(p[0]["dt"], 1);
  EXPECT_NEAR(p[1]["now"] - p[0]["now"], 4000.0 / 60, 1);
  EXPECT_NE(probe.find("\"event\":\"exit\""), std::string::npos);
  EXPECT_NE(ReadAll(dir / "user" / "data" / "log.xml").find("</log>"), std::string::npos);
}

TEST_F(ShellE2E, NoAudioDeviceRunsSilently) {
  // Not headless: the program tries a real audio device and finds none.
  std::ofstream(dir / "script.txt") << "frame 5 key 123\n";
  int rc = Run("--fixed-dt --user-dir user --data-dir . --script script.txt --probe probe.jsonl --frames 10",
               "SDL_AUDIODRIVER=no_such_driver");
  ASSERT_EQ(rc, 0) << Err();
  auto p = Probe();
  ASSERT_EQ(p.size(), 10u);
  EXPECT_EQ(p.back()["sound_on"], 0);
  EXPECT_NE(ReadAll(dir / "user" / "data" / "log.xml").find("no audio device"), std::string::npos);
}

TEST_F(ShellE2E, SecondCopyEndsQuietly) {
  fs::create_directories(dir / "user");
  ASSERT_TRUE(AcquireInstanceLock((dir / "user").string(), "velmora"));
  int rc = Run("--fixed-dt --user-dir user --data-dir . --frames 5");
  ReleaseInstanceLock();
  EXPECT_EQ(rc, 0);
  EXPECT_NE(Err().find("already running"), std::string::npos) << Err();
  EXPECT_FALSE(fs::exists(dir / "user" / "data" / "log.xml"));
}

TEST_F(ShellE2E, CommandLineTable) {
  struct Case {
    std::string options;
    int status;
    std::string inOut, inErr;
  };
  std::ofstream(dir / "bad.txt") << "frame 1 move 10 10\nframe 2 jump 3\n";
  std::vector<Case> cases = {
      {"--help", 0, "--script FILE", ""},
      {"--version", 0, "Velmora ", ""},
      {"--no-such-option", 2, "", "unknown option --no-such-option"},
      {"--frames", 2, "", "needs a value"},
      {"--frames -3", 2, "", "bad number"},
      {"--desktop 1280by800", 2, "", "WIDTHxHEIGHT"},
      {"--headless --script bad.txt", 2, "", "line 2: unknown command"},
      {"--headless --script missing.txt", 2, "", "cannot read the script"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.options), c.status) << c.options;
    if (!c.inOut.empty()) EXPECT_NE(ReadAll(dir / "out.txt").find(c.inOut), std::string::npos) << c.options;
    if (!c.inErr.empty()) {
      EXPECT_NE(Err().find(c.inErr), std::string::npos) << c.options << ": " << Err();
    }
  }
}

TEST_F(ShellE2E, GrabAndWideDesktop) {
  // A 16:9 desktop with the default options (full screen, wide modes on)
  // opens the wide mode; the grab is a PNG of the canvas.
  ASSERT_EQ(RunScript("frame 3 grab shot.png\n", "--desktop 1920x1080 --frames 4"), 0) << Err();
  std::string png = ReadAll(dir / "shot.png");
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  auto p = Probe();
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p.back()["virtual_width"], 1066);
}

}  // namespace
}  // namespace velmora
