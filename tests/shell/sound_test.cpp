// Sound effects and music by identifier, on the mixer without a device.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/stream.h"
#include "platform/audio.h"
#include "shell/globals.h"
#include "shell/sound.h"

namespace velmora {
namespace {

class SoundTest : public ::testing::Test {
 protected:
  // Effects by identifier, served by the lookup hook; an unknown identifier gets nullptr.
  std::map<std::string, TSoundRef> sounds;
  TSoundRef musicLoop;
  // Every path the music open hook was asked for, in order, so tests can see whether a track was
  // opened again.
  std::vector<std::string> opened;

  void SetUp() override {
    ResetAudio();
    ResetSound();
    ResetShellGlobals();
    G_SoundOn = 1;
    // Two samples per frame, as in MixFrames. SOUND_LONG and SOUND_OTHER hold 44100 frames, while
    // SOUND_CLICK holds only 64.
    sounds["SOUND_LONG"] = TSound::FromSamples(std::vector<int16_t>(2 * 44100, 1000));
    sounds["SOUND_CLICK"] = TSound::FromSamples(std::vector<int16_t>(2 * 64, 1000));
    sounds["SOUND_OTHER"] = TSound::FromSamples(std::vector<int16_t>(2 * 44100, 500));
    G_SoundLookupHook = [this](const std::string& id) -> TSoundRef {
      auto it = sounds.find(id);
      return it == sounds.end() ? nullptr : it->second;
    };
    // Music tracks: identifier -> path; the "stream" is a looping sound.
    musicLoop = TSound::FromSamples(std::vector<int16_t>(2 * 4410, 300), true);
    // An unknown identifier maps to an empty path.
    G_MusicLookupHook = [](const std::string& id) -> std::string {
      if (id == "MUSIC_A") return "music/a.ogg";
      if (id == "MUSIC_B") return "music/b.ogg";
      return "";
    };
    G_MusicOpenHook = [this](const std::string& path) -> TStreamRef {
      opened.push_back(path);
      // The stream is empty; playback comes from the start hook, so only the recorded path
      // matters.
      return std::make_shared<TMemoryStream>();
    };
    // A start that is asked to be paused only cues the looping sound; otherwise the sound plays at
    // once.
    G_MusicStartHook = [this](const TStreamRef&, bool, bool paused) {
      return paused ? CueSound(musicLoop) : PlaySound(musicLoop);
    };
  }
  void TearDown() override {
    ResetSound();
    ResetAudio();
    // Sound is switched off again so that later tests start silent.
    G_SoundOn = 0;
  }
  // Runs UpdateMusic until `done` or a bound; returns the frames used.
  int UpdateUntil(const std::function<bool()>& done, int bound = 1000) {
    for (int i = 1; i <= bound; ++i) {
      UpdateMusic(1);
      // The count is 1-based, and -1 means done never held within the bound.
      if (done()) return i;
    }
    return -1;
  }
  void MixFrames(int n) {
    std::vector<int16_t> buf(2 * n);
    Mix(buf.data(), n);
  }
};

TEST_F(SoundTest, EffectsAreCappedAndOverlapIsOptional) {
  // Twenty starts with the last argument 1 stop at the cap, and stopping by identifier ends every
  // copy.
  for (int i = 0; i < 20; ++i) PlaySound("SOUND_LONG", 0, 1);
  EXPECT_EQ(PlayingSoundCount(), MAX_PLAYING_SOUNDS);
  StopSound("SOUND_LONG");
  EXPECT_EQ(PlayingSoundCount(), 0);

  // With the last argument 0, a sound that is already playing is not started again.
  for (int i = 0; i < 5; ++i) PlaySound("SOUND_OTHER", 0, 0);
  EXPECT_EQ(PlayingSoundCount(), 1);  // never doubled
  PlaySound("SOUND_UNKNOWN", 0, 1);   // ignored silently
  StopSound("SOUND_UNKNOWN");
  EXPECT_EQ(PlayingSoundCount(), 1);
}

TEST_F(SoundTest, NothingHappensWithoutSound) {
  G_SoundOn = 0;
  PlaySound("SOUND_LONG", 0, 1);
  PlayMusic("MUSIC_A", 1);
  EXPECT_EQ(PlayingSoundCount(), 0);
  EXPECT_EQ(MusicState().channel, 0u);
  EXPECT_TRUE(opened.empty());
}

TEST_F(SoundTest, PauseAndResumeKeepFinishedSoundsFinished) {
  PlaySound("SOUND_CLICK", 0, 1);
  PlaySound("SOUND_LONG", 0, 1);
  PlayMusic("MUSIC_A", 1);
  // 256 frames outlast the 64-frame click but not the long effect, which leaves one effect
  // playing.
  MixFrames(256);  // the click finishes
  EXPECT_EQ(PlayingSoundCount(), 1);
  PauseAll(1);
  EXPECT_FALSE(ChannelPlaying(MusicState().channel));
  EXPECT_EQ(PlayingSoundCount(), 1) << "a paused effect is not finished";
  // Mixing 1024 frames while paused must not run the long effect to its end.
  MixFrames(1024);
  ResumeAll(1);
  EXPECT_TRUE(ChannelPlaying(MusicState().channel));
  EXPECT_EQ(PlayingSoundCount(), 1);
}

TEST_F(SoundTest, MusicFadesInAndIgnoresRepeatsAndUnknowns) {
  PlayMusic("MUSIC_A", 1);
  ASSERT_NE(MusicState().channel, 0u);
  EXPECT_EQ(MusicState().fadeVolume, 0);
  UpdateMusic(1);
  // Each update raises the fade by 1% of the music volume, here 0.5 * 0.01 = 0.005, so about 100
  // frames reach 0.5.
  EXPECT_NEAR(MusicState().fadeVolume, 0.5f * 0.01f, 1e-6);
  TChannel ch = MusicState().channel;
  PlayMusic("MUSIC_A", 1);  // already playing: no restart, no fade
  PlayMusic("MUSIC_NONE", 1);  // unknown: the current track keeps playing
  EXPECT_EQ(MusicState().channel, ch);
  EXPECT_EQ(MusicState().pending, 0);
  // Only one path was opened: neither the repeat nor the unknown track reached the open hook.
  EXPECT_EQ(opened.size(), 1u);
  // About 100 frames to reach the music volume, then it stays there.
  EXPECT_NEAR(UpdateUntil([] { return MusicState().fadeVolume >= 0.5f; }), 100, 2);
  for (int i = 0; i < 4; ++i) {  // steady: no flutter above the volume
    UpdateMusic(1);
    EXPECT_EQ(MusicState().fadeVolume, 0.5f) << "frame " << i;
  }
}

TEST_F(SoundTest, TrackChangesCompleteInEveryCase) {
  struct Case {
    const char* what;
    float musicVolume;
    int framesBeforeChange;
    bool stopFirst;
    const char* next;
    const char* expectPath;
  };
  std::vector<Case> cases = {
      {"B while A fades in", 0.5f, 30, false, "MUSIC_B", "music/b.ogg"},
      {"a change 10 frames into the fade-in", 0.5f, 10, false, "MUSIC_B", "music/b.ogg"},
      {"a change in the frame the track started", 0.5f, 0, false, "MUSIC_B", "music/b.ogg"},
      {"music volume 0", 0.0f, 20, false, "MUSIC_B", "music/b.ogg"},
      {"stop then the same track restarts it", 0.5f, 40, true, "MUSIC_A", "music/a.ogg"},
      {"stop at music volume 0", 0.0f, 5, true, nullptr, ""},
  };
  // Each case starts from reset sound and mixer state and an empty open list, sets the music
  // volume, starts track A and lets some frames pass before stopping or switching.
  for (const Case& c : cases) {
    ResetSound();
    ResetAudio();
    opened.clear();
    G_MusicVolume = c.musicVolume;
    PlayMusic("MUSIC_A", 1);
    for (int i = 0; i < c.framesBeforeChange; ++i) UpdateMusic(1);
    if (c.stopFirst) StopMusic();
    if (c.next) PlayMusic(c.next, 1);
    // Done once nothing is pending or stopping. If that does not happen within 500 frames, frames
    // is -1 and the next check fails.
    int frames = UpdateUntil([] { return !MusicState().pending && !MusicState().stopping; }, 500);
    EXPECT_GE(frames, 1) << c.what << ": the fade-out never completed";
    EXPECT_EQ(MusicState().path, c.expectPath) << c.what;
    // A channel remains only when a next track was asked for; a plain stop leaves none and an
    // empty path.
    EXPECT_EQ(MusicState().channel != 0, c.next != nullptr) << c.what;
    if (c.next) {
      EXPECT_EQ(opened.back(), c.expectPath) << c.what;
    }
    EXPECT_LE(MusicState().fadeVolume, 0.01f) << c.what << ": the new track starts from silence";
  }
}

}  // namespace
}  // namespace velmora
