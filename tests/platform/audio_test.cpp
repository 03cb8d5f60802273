#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/stream.h"
#include "platform/audio.h"
#include "platform/system.h"
#include "platform_fixture.h"

namespace velmora {
namespace {

const std::string kCorpus = std::string(VELMORA_SOURCE_DIR) + "/tests/fuzz/corpus/sound_decode/";

// The mixer at unity master gain, so that levels below the limiter's knee
// come out exactly as they went in.
class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAudio();
    SetMasterGain(1);
  }
  void TearDown() override {
    ResetAudio();
    SetMasterGain(MIX_MASTER_GAIN);
  }

  // A sound whose left and right samples are given per frame.
  static TSoundRef Constant(int frames, int16_t l, int16_t r, bool loop = false) {
    std::vector<int16_t> s;
    for (int i = 0; i < frames; ++i) {
      s.push_back(l);
      s.push_back(r);
    }
    return TSound::FromSamples(s, loop);
  }
  // Left channel = frame index, right = -frame index.
  static TSoundRef Ramp(int frames, bool loop = false) {
    std::vector<int16_t> s;
    for (int i = 0; i < frames; ++i) {
      s.push_back((int16_t)i);
      s.push_back((int16_t)-i);
    }
    return TSound::FromSamples(s, loop);
  }
  std::vector<int16_t> MixFrames(int frames) {
    std::vector<int16_t> out(frames * 2, 12345);
    Mix(out.data(), frames);
    return out;
  }
};

TEST_F(MixerTest, VolumeAndPan) {
  struct {
    float volume, pan;
    int l, r;
  } cases[] = {
      {1, 0, 10000, 10000}, {0.5f, 0, 5000, 5000}, {0, 0, 0, 0},        {2, 0, 10000, 10000},
      {1, -1, 10000, 0},    {1, 1, 0, 10000},      {1, 0.5f, 5000, 10000}, {0.5f, -0.5f, 5000, 2500},
  };
  for (auto c : cases) {
    ResetAudio();
    TChannel ch = PlaySound(Constant(100, 10000, 10000));
    SetChannelVolume(ch, c.volume);
    SetChannelPan(ch, c.pan);
    auto out = MixFrames(10);
    EXPECT_NEAR(out[10], c.l, 1) << c.volume << " " << c.pan;
    EXPECT_NEAR(out[11], c.r, 1) << c.volume << " " << c.pan;
  }
}

TEST_F(MixerTest, CuePauseAndResumeKeepThePosition) {
  TChannel ch = CueSound(Ramp(100));
  ASSERT_NE(ch, 0u);
  EXPECT_FALSE(ChannelPlaying(ch));
  EXPECT_TRUE(ChannelActive(ch));
  auto out = MixFrames(10);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[18], 0);  // silent while cued
  ResumeChannel(ch);
  EXPECT_TRUE(ChannelPlaying(ch));
  out = MixFrames(10);
  EXPECT_EQ(out[2 * 9], 9);
  PauseChannel(ch);
  out = MixFrames(10);
  EXPECT_EQ(out[2 * 9], 0);
  ResumeChannel(ch);
  out = MixFrames(10);
  EXPECT_EQ(out[0], 10);  // continues where it paused
  EXPECT_EQ(out[1], -10);
}

TEST_F(MixerTest, LoopingAndEnding) {
  TChannel once = PlaySound(Ramp(100));
  TChannel loop = PlaySound(Constant(30, 1000, 1000, true));
  auto out = MixFrames(250);
  EXPECT_EQ(out[2 * 99], 99 + 1000);
  EXPECT_EQ(out[2 * 100], 1000);  // the one-shot ended, the loop goes on
  EXPECT_EQ(out[2 * 249], 1000);
  EXPECT_FALSE(ChannelPlaying(once));
  EXPECT_FALSE(ChannelActive(once));
  EXPECT_TRUE(ChannelPlaying(loop));

  // A looping ramp wraps to its start.
  ResetAudio();
  PlaySound(Ramp(100, true));
  out = MixFrames(250);
  EXPECT_EQ(out[2 * 100], 0);
  EXPECT_EQ(out[2 * 249], 49);
}

// Every voice at full scale: the limiter holds the sum under its ceiling
// with the signs kept, then lets go, so a quiet sound afterwards plays at
// its own level again.
TEST_F(MixerTest, FullScaleVoicesStayUnderTheCeilingAndTheLimiterRecovers) {
  for (int i = 0; i < MIX_VOICES; ++i) ASSERT_NE(PlaySound(Constant(2000, 32767, -32768)), 0u);
  EXPECT_EQ(PlaySound(Constant(64, 1, 1)), 0u);  // no voice left
  const int ceiling = (int)std::lround(MIX_LIMIT_CEILING * 32768);
  auto out = MixFrames(2000);
  for (int i = 0; i < 2000; ++i) {
    ASSERT_GT(out[2 * i], 0) << i;
    ASSERT_LE(out[2 * i], ceiling) << i;
    ASSERT_LT(out[2 * i + 1], 0) << i;
    ASSERT_GE(out[2 * i + 1], -ceiling) << i;
  }
  EXPECT_NEAR(out[2 * 1999], ceiling, 2);
  EXPECT_LT(LimiterReductionDb(), -20);
  // A second of silence releases the limiter.
  MixFrames(MIX_RATE);
  PlaySound(Constant(100, 10000, -10000));
  out = MixFrames(10);
  EXPECT_EQ(out[0], 10000);
  EXPECT_EQ(out[1], -10000);
  EXPECT_EQ(LimiterReductionDb(), 0);
}

// A burst of loud voices over a quiet bed: no sample anywhere reaches full
// scale, and what is under the knee is not touched.
TEST_F(MixerTest, TheSumOfLoudBurstsNeverClips) {
  SetMasterGain(MIX_MASTER_GAIN);
  std::vector<int16_t> burst;
  for (int i = 0; i < 4000; ++i) {
    int16_t v = (int16_t)std::lround(29000 * std::sin(i * 0.07) * std::exp(-i / 1500.0));
    burst.push_back(v);
    burst.push_back((int16_t)-v);
  }
  TSoundRef loud = TSound::FromSamples(burst);
  PlaySound(Constant(20000, 3000, 3000, true));
  for (int i = 0; i < 16; ++i) PlaySound(loud);
  auto out = MixFrames(8000);
  int peak = 0;
  for (int16_t v : out) peak = std::max(peak, std::abs((int)v));
  EXPECT_LT(peak, 32767);
  EXPECT_LE(peak, (int)std::lround(MIX_LIMIT_CEILING * 32768));
  EXPECT_GT(peak, (int)(MIX_LIMIT_KNEE * 32768));  // it was loud: the limiter worked for it
}

TEST_F(MixerTest, MasterGainScalesTheSum) {
  SetMasterGain(0.5f);
  PlaySound(Constant(100, 10000, -8000));
  auto out = MixFrames(4);
  EXPECT_EQ(out[0], 5000);
  EXPECT_EQ(out[1], -4000);
  for (float bad : {-1.0f, NAN}) {
    SetMasterGain(bad);
    EXPECT_EQ(MasterGain(), 0);
  }
  SetMasterGain(3);
  EXPECT_EQ(MasterGain(), 1);
}

// The capture writes exactly what Mix() gives, as many frames as the clock
// has reached (44.1 per millisecond), into a WAV whose header is complete
// once it stops; cues carry the frame they happened at.
TEST_F(MixerTest, CaptureWritesTheMixInStepWithTheClock) {
  std::string path = ::testing::TempDir() + "velmora_capture.wav";
  EXPECT_FALSE(StartAudioCapture("/nonexistent/folder/x.wav"));
  ASSERT_TRUE(StartAudioCapture(path));
  EXPECT_TRUE(AudioCapturing());
  EXPECT_TRUE(AudioOpen());
  PlaySound(Ramp(3000));
  CaptureAudioUntil(16);  // the first frame of the fixed clock
  CaptureCue("sound SOUND_X");
  CaptureAudioUntil(16);  // nothing new
  CaptureAudioUntil(50);  // three frames
  StopAudioCapture();
  EXPECT_FALSE(AudioCapturing());
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadFileBytes(path, bytes));
  ASSERT_EQ(bytes.size(), 44u + 2205u * 4);
  EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
  auto le32 = [&](size_t at) { return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24; };
  EXPECT_EQ(le32(4), 36 + 2205 * 4);
  EXPECT_EQ(le32(24), MIX_RATE);
  EXPECT_EQ(le32(40), 2205 * 4);
  // The game's own loader reads it back: the ramp, scaled by the master gain.
  TSoundRef back = TSound::LoadMemory(bytes.data(), bytes.size());
  ASSERT_TRUE(back);
  ASSERT_EQ(back->Frames(), 2205);
  for (int f : {0, 1, 704, 705, 2204}) {
    EXPECT_EQ(back->samples[2 * f], f) << f;
    EXPECT_EQ(back->samples[2 * f + 1], -f) << f;
  }
  std::vector<uint8_t> cues;
  ASSERT_TRUE(ReadFileBytes(path + ".cues", cues));
  EXPECT_EQ(std::string(cues.begin(), cues.end()), "705 0.016 sound SOUND_X\n");
  std::remove(path.c_str());
  std::remove((path + ".cues").c_str());
}

TEST_F(MixerTest, StaleHandlesDoNothing) {
  TChannel a = PlaySound(Constant(100, 1000, 1000));
  StopChannel(a);
  TChannel b = PlaySound(Constant(100, 1000, 1000));  // may reuse the voice
  ASSERT_NE(a, b);
  SetChannelVolume(a, 0);
  PauseChannel(a);
  StopChannel(a);
  EXPECT_FALSE(ChannelActive(a));
  EXPECT_TRUE(ChannelPlaying(b));
  EXPECT_EQ(MixFrames(4)[0], 1000);
  for (TChannel none : {0u, 0xFFFFFFFFu, 0x12345600u}) {
    SetChannelVolume(none, 1);
    EXPECT_FALSE(ChannelPlaying(none));
  }
  EXPECT_EQ(PlaySound(nullptr), 0u);
}

TEST_F(MixerTest, RateChangesSpeed) {
  TChannel ch = PlaySound(Ramp(100));
  SetChannelRate(ch, 2);
  auto out = MixFrames(60);
  EXPECT_EQ(out[2 * 10], 20);
  EXPECT_EQ(out[2 * 55], 0);  // ended after 50 frames
  EXPECT_FALSE(ChannelActive(ch));
}

TEST_F(MixerTest, WaveAndOggFilesDecodeToTheMixFormat) {
  // 200 frames of 8-bit mono at 11025 Hz become 800 stereo frames.
  auto wav8 = TSound::Load(kCorpus + "mono8_11k.wav");
  ASSERT_TRUE(wav8);
  EXPECT_NEAR(wav8->Frames(), 800, 4);
  bool sameSides = true;
  int peak = 0;
  for (int i = 0; i < wav8->Frames(); ++i) {
    sameSides &= wav8->samples[2 * i] == wav8->samples[2 * i + 1];
    peak = std::max(peak, std::abs((int)wav8->samples[2 * i]));
  }
  EXPECT_TRUE(sameSides);
  EXPECT_NEAR(peak, 127 * 128, 400);  // half scale sine, 8 bits widened

  auto wav16 = TSound::Load(kCorpus + "stereo16_44k.wav");
  ASSERT_TRUE(wav16);
  EXPECT_EQ(wav16->Frames(), 300);

  auto oggMono = TSound::Load(kCorpus + "tone_mono_22k.ogg");
  ASSERT_TRUE(oggMono);
  EXPECT_NEAR(oggMono->Frames(), 4410, 8);
  auto oggStereo = TSound::Load(kCorpus + "tone_stereo_44k.ogg", true);
  ASSERT_TRUE(oggStereo);
  EXPECT_NEAR(oggStereo->Frames(), 4410, 8);
  EXPECT_TRUE(oggStereo->Loop());
}

TEST_F(MixerTest, BadSoundFilesGiveNone) {
  std::vector<uint8_t> wav, ogg;
  ASSERT_TRUE(ReadFileBytes(kCorpus + "stereo16_44k.wav", wav));
  ASSERT_TRUE(ReadFileBytes(kCorpus + "tone_stereo_44k.ogg", ogg));
  auto cut = [](std::vector<uint8_t> v, size_t n) {
    v.resize(std::min(n, v.size()));
    return v;
  };
  auto set = [](std::vector<uint8_t> v, size_t at, uint8_t b) {
    v[at] = b;
    return v;
  };
  struct {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"garbage", {'R', 'I', 'F', 'X', 1, 2, 3}},
      {"wav header only", cut(wav, 12)},
      {"wav half", cut(wav, wav.size() / 2)},
      {"wav 24-bit", set(wav, 34, 24)},
      {"wav compressed", set(wav, 20, 2)},
      {"wav no channels", set(wav, 22, 0)},
      {"ogg first page", cut(ogg, 58)},
      {"ogg half", cut(ogg, ogg.size() / 2)},
      {"ogg last byte missing", cut(ogg, ogg.size() - 1)},
      {"ogg damaged", set(ogg, ogg.size() / 2, ogg[ogg.size() / 2] ^ 0xFF)},
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_FALSE(TSound::LoadMemory(c.bytes.data(), c.bytes.size())) << c.name;
    EXPECT_FALSE(log.lines.empty()) << c.name;
  }
  LogCapture log;
  EXPECT_FALSE(TSound::Load("/nonexistent/sound.wav"));
  EXPECT_FALSE(log.lines.empty());
  EXPECT_EQ(PlayMusicFile("/nonexistent/music.ogg", true), 0u);
  EXPECT_EQ(PlayMusicStream(std::make_shared<TMemoryStream>(wav), true), 0u);
}

TEST_F(MixerTest, MusicStreamsOnceOrLooping) {
  TChannel once = PlayMusicFile(kCorpus + "tone_stereo_44k.ogg", false);
  ASSERT_NE(once, 0u);
  auto out = MixFrames(1000);
  int peak = 0;
  for (int v : out) peak = std::max(peak, std::abs(v));
  EXPECT_GT(peak, 10000);  // a half-scale tone
  MixFrames(4000);
  EXPECT_FALSE(ChannelActive(once));  // 4410 frames, then it ends

  // Through an archive-like bounded view, looping, volume and pause apply.
  std::vector<uint8_t> ogg;
  ASSERT_TRUE(ReadFileBytes(kCorpus + "tone_mono_22k.ogg", ogg));
  std::vector<uint8_t> padded(9, 0);
  padded.insert(padded.end(), ogg.begin(), ogg.end());
  padded.insert(padded.end(), 100, 0xAB);
  auto sub = std::make_shared<TSubStream>(std::make_shared<TMemoryStream>(padded), 9, (int64_t)ogg.size());
  TChannel loop = PlayMusicStream(sub, true, true);
  ASSERT_NE(loop, 0u);
  EXPECT_FALSE(ChannelPlaying(loop));  // opened paused
  SetChannelVolume(loop, 0);
  ResumeChannel(loop);
  out = MixFrames(20000);
  EXPECT_TRUE(ChannelPlaying(loop));  // still going after four lengths
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t v) { return v == 0; }));
  StopChannel(loop);
  EXPECT_FALSE(ChannelActive(loop));
}

TEST(AudioDevice, HeadlessStaysSilentAndWorks) {
  SetHeadless(true);
  EXPECT_FALSE(OpenAudio("DirectSound"));
  EXPECT_FALSE(AudioOpen());
  TChannel ch = PlaySound(TSound::FromSamples({1, 1, 2, 2}));
  EXPECT_NE(ch, 0u);  // mixing still works offline
  ResetAudio();
}

}  // namespace
}  // namespace velmora
