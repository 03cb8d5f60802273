// The game's sound effects: every SOUND_ identifier, synthesized from
// envelopes, filtered noise and FM, written as 44.1 kHz 16-bit mono WAV.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::datagen {

struct SoundDef {
  std::string id;    // identifier without the "SOUND_" prefix, e.g. "BT_CLICK"
  bool loop = false; // declared with loop="1" in res.xml
};

// Every sound the game names, in declaration order.
const std::vector<SoundDef>& SoundList();

// Renders one sound (id without prefix) as samples in [-1, 1] at 44.1 kHz:
// its loudest 50 ms RMS at its family's target (sound_families.h),
// peaks at most -1 dBFS, 5 ms fades at both ends (looping sounds are built
// from whole cycles instead and join without a fade). Empty for an unknown
// id or an id without a family.
std::vector<float> RenderSound(const std::string& id);

// The bytes of a 16-bit mono PCM WAV file of the samples (rounded, clamped).
std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int rate);

// The file name of a sound under data/sfx/, lower case.
std::string SoundFileName(const std::string& id);

}  // namespace velmora::datagen
