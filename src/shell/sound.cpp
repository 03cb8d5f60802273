/*
 * Plays sound effects and one music track on the platform mixer. Identifiers are resolved through
 * the lookup hooks, and music is opened and started through the open and start hooks. Effects are
 * listed in g_sounds; Prune drops finished channels before the list is counted against
 * MAX_PLAYING_SOUNDS, and PauseAll and ResumeAll walk the same list. Music lives in g_music:
 * PlayMusic either starts a track at once or records it as pending. UpdateMusic, run every frame,
 * lowers fadeVolume for a stop or a pending change and otherwise raises it toward the music
 * volume. PlaySound, StopSound, the music, pause and volume calls do nothing while G_SoundOn is 0.
 */
#include "shell/sound.h"

#include <algorithm>
#include <vector>

#include "content/data_file.h"
#include "shell/globals.h"

namespace velmora {

std::function<TSoundRef(const std::string&)> G_SoundLookupHook;
std::function<std::string(const std::string&)> G_MusicLookupHook;
// The default hooks are set at static initialisation, so they work before any wiring runs.
std::function<TStreamRef(const std::string&)> G_MusicOpenHook = [](const std::string& path) {
  return OpenDataFile(path);
};

std::function<TChannel(const TStreamRef&, bool, bool)> G_MusicStartHook =
    [](const TStreamRef& stream, bool loop, bool paused) { return PlayMusicStream(stream, loop, paused); };

namespace {

// A finished effect stays listed until the next Prune, so the raw size can count effects that have
// already ended.
std::vector<std::shared_ptr<TMySound>> g_sounds;  // in start order
// Filled by PauseAll with the channels it paused; cleared by ResumeAll and ResetSound.
std::vector<TChannel> g_paused;
TMusicState g_music;

float Clamp01(float v) {
  // Any comparison with NaN is false, so NaN becomes 0. For example, 1.4 gives 1 and -0.2 gives 0.
  if (!(v >= 0)) return 0;  // NaN too
  return v > 1 ? 1 : v;
}

TSoundRef LookupSound(const std::string& id) {
  return G_SoundLookupHook ? G_SoundLookupHook(id) : nullptr;
}

// Drops effects that have finished. A paused effect is not finished: it
// stays listed so that ResumeAll continues it.
void Prune() {
  g_sounds.erase(std::remove_if(g_sounds.begin(), g_sounds.end(),
                                [](const std::shared_ptr<TMySound>& s) { return !ChannelActive(s->Channel); }),
                 g_sounds.end());
}

void StartTrack(const std::string& path, int loop) {
  // The path is recorded before the open is tried, so a track that fails to open still counts as
  // current, and asking for it again is ignored.
  if (path == g_music.path) return;
  g_music.fadeVolume = 0;
  g_music.path = path;
  // The old channel is cut at once; any fade-out has already happened in UpdateMusic.
  if (g_music.channel) StopChannel(g_music.channel);
  g_music.channel = 0;
  TStreamRef stream = G_MusicOpenHook ? G_MusicOpenHook(path) : nullptr;
  if (!stream) return;
  // The stream starts paused and is set to volume 0 before it is resumed, so it is never heard
  // above the fade. Because fadeVolume is 0, UpdateMusic then fades it in.
  TChannel ch = G_MusicStartHook ? G_MusicStartHook(stream, loop != 0, true) : 0;
  if (!ch) return;
  SetChannelVolume(ch, 0);
  ResumeChannel(ch);
  g_music.channel = ch;
  CaptureCue("music " + path);
}

}  // namespace

std::shared_ptr<TMySound> TMySound::Create(const TSoundRef& sound, float volumeOffset) {
  auto s = std::make_shared<TMySound>();
  s->Sound = sound;
  s->Channel = CueSound(sound);
  // For example, G_SoundVolume 0.8 with offset 0.5 plays at 1, and with offset -1 it plays at 0.
  SetChannelVolume(s->Channel, Clamp01(G_SoundVolume + volumeOffset));
  ResumeChannel(s->Channel);
  return s;
}

void PlaySound(const std::string& id, float offset, int overlap) {
  if (!G_SoundOn) return;
  Prune();
  // Pruning first means only effects still active count toward the 16.
  if ((int)g_sounds.size() >= MAX_PLAYING_SOUNDS) return;
  TSoundRef sound = LookupSound(id);
  if (!sound) return;
  // Copies are matched by sound reference, not by identifier.
  if (!overlap) {
    for (const auto& s : g_sounds)
      if (s->Sound == sound) return;
  }
  Prune();
  auto rec = TMySound::Create(sound, offset);
  // A failed cue (channel 0) is not listed, so it takes no slot and does not block a later
  // non-overlapping play. It is still captured.
  if (rec->Channel) g_sounds.push_back(rec);
  CaptureCue("sound " + id);
}

void StopSound(const std::string& id) {
  if (!G_SoundOn) return;
  TSoundRef sound = LookupSound(id);
  if (!sound) return;
  // The predicate stops each matching channel as it removes it, so every listed copy ends in one
  // pass.
  g_sounds.erase(std::remove_if(g_sounds.begin(), g_sounds.end(),
                                [&](const std::shared_ptr<TMySound>& s) {
                                  if (s->Sound != sound) return false;
                                  StopChannel(s->Channel);
                                  return true;
                                }),
                 g_sounds.end());
}

void PlayMusic(const std::string& id, int loop) {
  if (!G_SoundOn) return;
  std::string path = G_MusicLookupHook ? G_MusicLookupHook(id) : std::string();
  // An unknown identifier is ignored: it must not fade the current track out.
  if (path.empty()) return;
  // While a change is pending, g_music.path still holds the old track, so asking for the pending
  // track again only restates it.
  if (path == g_music.path) return;
  // A stop in progress is replaced by a pending change, and the fade continues from the current
  // volume.
  g_music.stopping = 0;
  if (!g_music.channel) {
    g_music.pending = 0;
    StartTrack(path, loop);
  } else {
    // The change is deferred: UpdateMusic fades the old track out and then starts this one. A
    // later PlayMusic during the fade overwrites the pending path and loop.
    g_music.pending = 1;
    g_music.pendingPath = path;
    g_music.pendingLoop = loop;
  }
}

void UpdateMusic(float dt) {
  if (!G_SoundOn || !g_music.channel) return;
  float vol = Clamp01(G_MusicVolume);
  // For example, dt 1, music volume 0.5 and fadeSpeed 0.01 give a step of 0.005, so a fade from
  // 0.5 to 0 takes 100 such steps. A music volume of 0 makes the step 0, which completes any fade
  // at once.
  float step = dt * vol * g_music.fadeSpeed;
  // A fade-out completes when it reaches 0 (or cannot move any more): a
  // fade volume of exactly 0 must not hold a track change back for good.
  if (g_music.stopping) {
    if (g_music.fadeVolume <= 0 || step <= 0) {
      g_music.fadeVolume = 0;
      StopChannel(g_music.channel);
      g_music.channel = 0;
      g_music.stopping = 0;
      return;
    }
    g_music.fadeVolume -= step;
  } else if (g_music.pending) {
    if (g_music.fadeVolume <= 0 || step <= 0) {
      g_music.fadeVolume = 0;
      g_music.pending = 0;
      // StartTrack leaves the new channel at fadeVolume 0, so the code below applies volume 0 and
      // the next calls fade it in.
      StartTrack(g_music.pendingPath, g_music.pendingLoop);
    } else {
      g_music.fadeVolume -= step;
    }
  } else {
    // Fade in up to the music volume and rest exactly there.
    g_music.fadeVolume = std::min(g_music.fadeVolume + step, vol);
  }
  // After a completed stop the channel is 0 and nothing is set. Otherwise the channel is resumed
  // every frame.
  if (g_music.channel) {
    SetChannelVolume(g_music.channel, Clamp01(g_music.fadeVolume));
    ResumeChannel(g_music.channel);
  }
}

void StopMusic() {
  if (!G_SoundOn) return;
  // The channel keeps sounding until UpdateMusic has faded it to 0. Clearing the path lets the
  // same track be asked for again straight away.
  g_music.stopping = 1;
  g_music.pending = 0;
  g_music.path.clear();
}

void ApplyMusicVolume() {
  if (!G_SoundOn || !g_music.channel) return;
  // This sets the channel straight to the music volume, skipping fadeVolume; the next UpdateMusic
  // sets it back from fadeVolume.
  SetChannelVolume(g_music.channel, Clamp01(G_MusicVolume));
  ResumeChannel(g_music.channel);
}

void ApplySoundVolume() {
  if (!G_SoundOn) return;
  // Every effect gets G_SoundVolume without the offset it was started with.
  for (const auto& s : g_sounds) SetChannelVolume(s->Channel, Clamp01(G_SoundVolume));
}

void PauseAll(int includeMusic) {
  if (!G_SoundOn) return;
  g_paused.clear();
  // Only channels that are playing are paused and remembered. Paused effects count as active, so
  // Prune keeps them listed.
  for (const auto& s : g_sounds) {
    if (ChannelPlaying(s->Channel)) {
      g_paused.push_back(s->Channel);
      PauseChannel(s->Channel);
    }
  }
  if (includeMusic && g_music.channel && ChannelPlaying(g_music.channel)) PauseChannel(g_music.channel);
}

void ResumeAll(int includeMusic) {
  if (!G_SoundOn) return;
  // Every listed effect is resumed, not only the ones PauseAll recorded.
  for (const auto& s : g_sounds) ResumeChannel(s->Channel);
  g_paused.clear();
  if (includeMusic && g_music.channel && !ChannelPlaying(g_music.channel)) ResumeChannel(g_music.channel);
}

const TMusicState& MusicState() { return g_music; }
int PlayingSoundCount() {
  // Pruning first keeps finished effects out of the count.
  Prune();
  return (int)g_sounds.size();
}

// The records are forgotten without StopChannel being called on any of them.
void ResetSound() {
  g_sounds.clear();
  g_paused.clear();
  g_music = TMusicState();
}

}  // namespace velmora
