// The game's music: every MUSIC_ identifier composed from chord
// progressions and generated melodies, played by simple additive, FM and
// plucked-string instruments, mixed to about -14 LUFS and encoded to Ogg
// Vorbis.
#pragma once

#include <string>
#include <vector>

namespace velmora::datagen {

struct MusicDef {
  std::string id;     // identifier without the "MUSIC_" prefix, e.g. "MENU"
  bool loop = true;   // a seamless loop (the fanfare is not)
};

const std::vector<MusicDef>& MusicList();

// Renders a track as interleaved stereo samples at 44.1 kHz. A looping track
// is exactly one loop long and its end leads into its start. Empty for an
// unknown id.
std::vector<float> RenderMusic(const std::string& id);

// Encodes interleaved stereo samples as Ogg Vorbis (fixed stream serial, so
// the bytes are the same on every run). Returns false and sets `error`.
bool EncodeOggVorbis(const std::vector<float>& stereo, float quality, std::vector<unsigned char>& out,
                     std::string& error);

// The file name of a track under data/music/, lower case.
std::string MusicFileName(const std::string& id);

}  // namespace velmora::datagen
