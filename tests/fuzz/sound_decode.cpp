// Fuzz target: the WAV and Ogg Vorbis decoders, and music streamed through
// the mixer.
#include <cstddef>
#include <cstdint>

#include "core/stream.h"
#include "platform/audio.h"
#include "platform/system.h"
#include "platform/services.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Logging goes to an empty handler on each call.
  SetServices({.Log = [](const std::string&) {}});
  // The buffer holds 512 frames of two samples each.
  int16_t out[2 * 512];
  // The parity of the input size picks the flag, so both settings get covered. The size modulo 3
  // does the same for the music flag below.
  if (auto snd = TSound::LoadMemory(data, size, size % 2 == 0)) {
    TChannel ch = PlaySound(snd);
    SetChannelRate(ch, 1.5f);
    Mix(out, 512);
    StopChannel(ch);
  }
  TChannel music = PlayMusicStream(std::make_shared<TMemoryStream>(data, size), size % 3 == 0);
  if (music) {
    // Mixing runs at most eight blocks of 512 frames and stops early once the channel is no longer
    // active.
    for (int i = 0; i < 8 && ChannelActive(music); ++i) Mix(out, 512);
    StopChannel(music);
  }
  return 0;
}
