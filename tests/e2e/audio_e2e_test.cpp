// What the real program plays, taken from its offline capture (--audio-out):
// a first start with the name box up, sixteen effects started in one frame
// over the music, and a busy level played by the automatic player. Nothing
// may reach full scale, and the music must keep its volume under the box.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/datagen/audio/loudness.h"
#include "platform/audio.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

std::string DataDir() {
  if (const char* e = std::getenv("VELMORA_DATA_ROOT")) return e;
  return std::string(VELMORA_BINARY_DIR) + "/data";
}

std::string ReadAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// A 16-bit stereo capture read back: the samples and its figures.
struct TCapture {
  std::vector<int16_t> samples;  // L, R, ...
  int peak = 0;
  size_t fullScale = 0;  // samples at +-32767 or beyond
  double Seconds() const { return samples.size() / 2.0 / MIX_RATE; }
  // Integrated loudness (LUFS) of the stretch [from, to) seconds.
  double Loudness(double from, double to) const {
    size_t a = (size_t)(from * MIX_RATE) * 2, b = std::min(samples.size(), (size_t)(to * MIX_RATE) * 2);
    std::vector<float> f;
    for (size_t i = a; i < b; ++i) f.push_back(samples[i] / 32768.0f);
    return datagen::synth::IntegratedLoudness(f, 2, MIX_RATE);
  }
};

bool ReadCapture(const fs::path& p, TCapture& c, std::string& why) {
  std::string d = ReadAll(p);
  if (d.size() < 44 || d.compare(0, 4, "RIFF") != 0 || d.compare(36, 4, "data") != 0) return why = "no WAV", false;
  auto le32 = [&](size_t at) {
    return (uint32_t)(uint8_t)d[at] | (uint32_t)(uint8_t)d[at + 1] << 8 | (uint32_t)(uint8_t)d[at + 2] << 16 |
           (uint32_t)(uint8_t)d[at + 3] << 24;
  };
  if (le32(40) != d.size() - 44) return why = "the header's data size is not the file's", false;
  c.samples.resize((d.size() - 44) / 2);
  std::memcpy(c.samples.data(), d.data() + 44, c.samples.size() * 2);
  for (int16_t s : c.samples) {
    int a = std::abs((int)s);
    c.peak = std::max(c.peak, a);
    if (a >= 32767) ++c.fullScale;
  }
  return true;
}

class AudioE2E : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    if (!fs::exists(fs::path(DataDir()) / "res.xml")) GTEST_SKIP() << "no data set at " << DataDir();
    char tmpl[] = "/tmp/velmora-audio-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir.empty() && !HasFailure()) fs::remove_all(dir, ec);
  }
  // Runs the program with a capture to dir/out.wav; returns its status.
  int Run(const std::string& options, const std::string& script = "") {
    std::ofstream(dir / "s.txt") << script;
    std::string cmd = "SDL_VIDEODRIVER=dummy timeout 300 " + std::string(VELMORA_EXE) +
                      " --headless --fixed-dt --no-draw --seed 3 --data-dir " + DataDir() + " --user-dir " +
                      (dir / "user").string() + " --script " + (dir / "s.txt").string() + " --probe " +
                      (dir / "p.jsonl").string() + " --audio-out " + (dir / "out.wav").string() + " " + options +
                      " > " + (dir / "stdout.txt").string() + " 2>&1";
    int st = std::system(cmd.c_str());
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  // A numeric or string field of a probe line ("" when missing).
  static std::string Field(const std::string& line, const std::string& name) {
    size_t i = line.find("\"" + name + "\":");
    if (i == std::string::npos) return "";
    i += name.size() + 3;
    size_t e = line[i] == '"' ? line.find('"', i + 1) + 1 : line.find_first_of(",}", i);
    return line.substr(i, e - i);
  }
  std::vector<std::string> ProbeLines() {
    std::vector<std::string> out;
    std::istringstream in(ReadAll(dir / "p.jsonl"));
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
};

const int kCeiling = (int)std::lround(MIX_LIMIT_CEILING * 32768);

// A first start: the name box opens at once and stays; the menu theme fades
// in to the music volume (0.5) and holds there while the box is up, at the
// loudness of the theme (-14 LUFS) scaled by the volume and the master gain.
TEST_F(AudioE2E, MenuMusicReachesAndHoldsItsVolumeUnderTheNameBox) {
  ASSERT_EQ(Run("--frames 420"), 0) << ReadAll(dir / "stdout.txt");
  int boxFrom = -1;
  for (const std::string& l : ProbeLines()) {
    if (Field(l, "event") != "") continue;
    int frame = std::atoi(Field(l, "frame").c_str());
    if (Field(l, "modal") == "1" && boxFrom < 0) boxFrom = frame;
    if (boxFrom < 0) continue;
    ASSERT_EQ(Field(l, "modal"), "1") << "frame " << frame << ": the name box closed";
    EXPECT_EQ(Field(l, "music"), "\"data/music/menu.ogg\"") << frame;
    // The fade-in takes 100 frames from the first and is not held back by the box.
    double vol = std::atof(Field(l, "music_volume").c_str());
    if (frame >= 101) EXPECT_NEAR(vol, 0.5, 1e-4) << "frame " << frame;
    else EXPECT_NEAR(vol, 0.005 * frame, 1e-3) << "frame " << frame;
  }
  ASSERT_GE(boxFrom, 1);
  EXPECT_LE(boxFrom, 60) << "the name box is late";
  TCapture c;
  std::string why;
  ASSERT_TRUE(ReadCapture(dir / "out.wav", c, why)) << why;
  // The capture covers the game's clock: 420 frames of 1000/60 ms, and the exit fade after them.
  EXPECT_GE(c.Seconds(), 7.0);
  EXPECT_LE(c.Seconds(), 12.0);
  const double expected = -14.0 + 20 * std::log10(0.5 * MIX_MASTER_GAIN);
  EXPECT_NEAR(c.Loudness(2.0, 6.9), expected, 3.0);
  std::string cues = ReadAll(dir / "out.wav.cues");
  EXPECT_EQ(cues.rfind("0 0.000 music data/music/menu.ogg\n", 0), 0u) << cues;
}

// Sixteen of the loudest effects started in one frame over the menu theme:
// the limiter holds the sum under the ceiling.
TEST_F(AudioE2E, SixteenEffectsInOneFrameDoNotClip) {
  const char* ids[] = {"SOUND_BOSS", "SOUND_BONUS_EXPLOSION", "SOUND_BRICK_EXPLOSION", "SOUND_COMICS_EXPLOSION",
                       "SOUND_BONUS_PARABOMB", "SOUND_PORTAL", "SOUND_TROPHY", "SOUND_COMPLETE_STARS"};
  std::string script;
  for (int i = 0; i < 16; ++i) script += std::string("frame 150 sound ") + ids[i % 8] + "\n";
  ASSERT_EQ(Run("--frames 260", script), 0) << ReadAll(dir / "stdout.txt");
  TCapture c;
  std::string why;
  ASSERT_TRUE(ReadCapture(dir / "out.wav", c, why)) << why;
  EXPECT_EQ(c.fullScale, 0u);
  EXPECT_LE(c.peak, kCeiling);
  EXPECT_GT(c.peak, (int)(MIX_LIMIT_KNEE * 32768)) << "the burst was not loud: were the sounds played?";
  std::string cues = ReadAll(dir / "out.wav.cues");
  size_t n = 0;
  for (size_t i = 0; (i = cues.find(" sound SOUND_", i)) != std::string::npos; ++i) ++n;
  EXPECT_EQ(n, 16u) << cues;
}

// Level 50 played through by the automatic player: matches, trolleys, the
// floor, the music. Nothing reaches full scale.
TEST_F(AudioE2E, ABusyLevelNeverClips) {
  ASSERT_EQ(Run("--bot win --level 50"), 0) << ReadAll(dir / "stdout.txt");
  TCapture c;
  std::string why;
  ASSERT_TRUE(ReadCapture(dir / "out.wav", c, why)) << why;
  EXPECT_GT(c.Seconds(), 20.0);
  EXPECT_EQ(c.fullScale, 0u);
  EXPECT_LE(c.peak, kCeiling);
  std::string cues = ReadAll(dir / "out.wav.cues");
  EXPECT_NE(cues.find("music data/music/game.ogg"), std::string::npos);
  size_t removes = 0;
  for (size_t i = 0; (i = cues.find("SOUND_BLOCK_REMOVE", i)) != std::string::npos; ++i) ++removes;
  EXPECT_GE(removes, 10u) << "not a busy stretch";
}

}  // namespace
}  // namespace velmora
