// Sound: our own mixer. Sounds are decoded at load into 16-bit stereo at the
// mixing rate; each play takes a voice of a fixed table and is reached
// through a channel handle (index + generation, so a stale handle does
// nothing). Music streams Ogg Vorbis from a TStream on a channel of its own
// kind, with the same channel operations. The mixing core Mix() is free of
// SDL, so tests call it offline with no device; without a device the game is
// silent and every call still works.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/stream.h"

namespace velmora {

constexpr int MIX_RATE = 44100;      // frames per second of the mix
constexpr int MIX_VOICES = 32;       // sound-effect voices
constexpr int MIX_MUSIC_VOICES = 4;  // music streams that can play at once

class TSound;
using TSoundRef = std::shared_ptr<TSound>;

// Decoded sound data: interleaved stereo int16 at MIX_RATE.
class TSound {
 public:
  // Loads a WAV (PCM 8 or 16 bit, mono or stereo, any rate) or Ogg Vorbis
  // file. None (and a line through the platform log hook) when it cannot be
  // read. `loop` makes every play of it loop.
  static TSoundRef Load(const std::string& path, bool loop = false);
  static TSoundRef Load(TStream& stream, bool loop = false);
  static TSoundRef LoadMemory(const uint8_t* data, size_t size, bool loop = false);
  // A sound from stereo samples already at MIX_RATE (tests, generated sounds).
  static TSoundRef FromSamples(std::vector<int16_t> stereo, bool loop = false);

  int Frames() const { return (int)(samples.size() / 2); }
  bool Loop() const { return loop; }

  std::vector<int16_t> samples;  // L, R, L, R ...
  bool loop = false;
};

// A channel handle; 0 is none.
using TChannel = uint32_t;

// Opens the audio device (44.1 kHz, 16-bit stereo). The driver name is
// accepted and ignored. False (and the game stays silent) when no device
// opens or when headless.
bool OpenAudio(const std::string& driverName = "");
void CloseAudio();
bool AudioOpen();

// Starts a sound on a free voice; 0 when none is free or the sound is none.
TChannel PlaySound(const TSoundRef& sound);
// As PlaySound, but the voice starts paused (so volume can be set first).
TChannel CueSound(const TSoundRef& sound);

// Channel operations; every one accepts 0 and stale handles.
void StopChannel(TChannel ch);
void PauseChannel(TChannel ch);
void ResumeChannel(TChannel ch);
// Volume 0..1 (clamped).
void SetChannelVolume(TChannel ch, float volume);
// Pan -1 (left) .. 1 (right), clamped; 0 plays both sides at full level.
void SetChannelPan(TChannel ch, float pan);
// Accepted and ignored.
void SetChannelDepth(TChannel ch, float depth);
// Playback speed factor (> 0; 1 is normal).
void SetChannelRate(TChannel ch, float rate);
// True while the channel is active and not paused.
bool ChannelPlaying(TChannel ch);
// True while the channel is active (paused or not).
bool ChannelActive(TChannel ch);
void StopAllChannels();

// Music: decodes Ogg Vorbis from the stream while it plays. Returns the
// channel, 0 when the stream is none or not Ogg Vorbis (logged).
TChannel PlayMusicStream(TStreamRef stream, bool loop, bool paused = false);
// Opens a loose file (backslashes become slashes) and plays it.
TChannel PlayMusicFile(const std::string& path, bool loop, bool paused = false);

// The mixing core: mixes every playing voice in float into `frames` stereo
// frames of `out` (2 * frames int16 values), then the master stage: the
// master gain and a soft limiter, so that no sum of voices reaches full
// scale. Called by the device callback and by the capture; tests call it
// directly when no device is open.
void Mix(int16_t* out, int frames);

// The master stage. The gain (0..1, default MIX_MASTER_GAIN) scales the sum
// of all voices; the limiter leaves everything below MIX_LIMIT_KNEE alone
// and bends louder peaks smoothly under MIX_LIMIT_CEILING (instant attack,
// release MIX_LIMIT_RELEASE_S), so the output never passes the ceiling.
constexpr float MIX_MASTER_GAIN = 0.7f;      // -3 dB of headroom for the sum
constexpr float MIX_LIMIT_KNEE = 0.7f;       // -3.1 dBFS
constexpr float MIX_LIMIT_CEILING = 0.891f;  // -1 dBFS
constexpr float MIX_LIMIT_RELEASE_S = 0.15f;
void SetMasterGain(float gain);
float MasterGain();
// How far the limiter pulls the output down at the moment (0 dB: not at all).
float LimiterReductionDb();

// Offline capture (test mode): the output goes to a 16-bit stereo WAV file
// at MIX_RATE instead of a device. StartAudioCapture opens the file (false
// when it cannot be written); CaptureAudioUntil mixes and writes the frames
// up to the clock time `ms` since the start (what a device would have played
// by then: 44.1 frames per millisecond of the clock, so under the fixed
// frame time 2205 frames every three frames of the game); StopAudioCapture writes the rest of the header and closes it. While
// a capture runs, AudioOpen() is true.
bool StartAudioCapture(const std::string& path);
void CaptureAudioUntil(int64_t ms);
void StopAudioCapture();
bool AudioCapturing();
// Notes a line ("sound SOUND_ID", "music data/music/menu.ogg") in the
// capture's cue file (FILE.wav.cues) at the frame the capture has reached:
// "<frame> <seconds> <text>". Nothing without a capture.
void CaptureCue(const std::string& text);

// Stops everything, forgets all voices and resets the limiter (tests); the
// master gain is kept.
void ResetAudio();

}  // namespace velmora
