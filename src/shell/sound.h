// Sound effects and music by resource identifier, on the platform mixer.
//
// Effects: at most 16 at a time, optionally never two copies of one sound.
// Music: one track at a time with a fade-in; a change of track fades the old
// one out before the new one starts. Everything does nothing while
// G_SoundOn is 0 (no audio device). Unknown identifiers are ignored.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/list.h"
#include "core/stream.h"
#include "platform/audio.h"
#include "shell/shell_hooks.h"

namespace velmora {

// One playing sound effect.
class TMySound {
 public:
  TSoundRef Sound;
  TChannel Channel = 0;
  // Cues `sound` paused, sets its volume to G_SoundVolume + offset (0..1) and
  // starts it.
  static std::shared_ptr<TMySound> Create(const TSoundRef& sound, float volumeOffset);
};

// Most effects playing at once.
constexpr int MAX_PLAYING_SOUNDS = 16;

// Starts the effect `id` at G_SoundVolume + offset. With overlap 0 nothing
// happens while a copy of the same sound still plays.
void PlaySound(const std::string& id, float offset = 0, int overlap = 1);
// Stops every playing copy of the effect.
void StopSound(const std::string& id);
// Switches to the track `id` (nothing when it is current or unknown).
void PlayMusic(const std::string& id, int loop = 1);
// Advances the fades; the frame loop calls it once per frame, whatever
// screen or dialog is up.
void UpdateMusic(float dt);
// Fades the current track out and forgets it.
void StopMusic();
void ApplyMusicVolume();
void ApplySoundVolume();
// Pauses every playing effect (and the music with `includeMusic`).
void PauseAll(int includeMusic);
void ResumeAll(int includeMusic);

// Sounds and music are looked up, opened and started through the hooks of
// shell_hooks.h.

// Read-only views of the module state (tests, probe).
struct TMusicState {
  TChannel channel = 0;
  std::string path;
  float fadeVolume = 0;
  float fadeSpeed = 0.01f;
  int stopping = 0;
  int pending = 0;
  std::string pendingPath;
  int pendingLoop = 0;
};
const TMusicState& MusicState();
int PlayingSoundCount();

// Forgets every sound and the music (tests).
void ResetSound();

}  // namespace velmora
