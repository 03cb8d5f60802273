// The mixer: sound voices and streamed music, the WAV and Ogg Vorbis
// decoders and the SDL audio device.
#include "platform/audio.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/graphics.h"
#include "platform/system.h"

namespace velmora {

namespace {

// Longest sound decoded into memory: ten minutes.
constexpr int64_t kMaxSoundFrames = (int64_t)MIX_RATE * 600;

// ---- Ogg Vorbis over a TStream ----------------------------------------------

size_t OvRead(void* ptr, size_t size, size_t nmemb, void* ds) {
  auto* s = (TStream*)ds;
  if (size == 0 || nmemb == 0) return 0;
  // The callback returns whole items. It asks for size·nmemb bytes, and a trailing partial item is
  // not counted.
  return s->Read(ptr, size * nmemb) / size;
}
int OvSeek(void* ds, ogg_int64_t off, int whence) {
  auto* s = (TStream*)ds;
  // whence is mapped to an absolute target, and targets outside [0, Size] are refused. With
  // SEEK_END and off = -10 on a 100-byte stream, the seek goes to 90.
  int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? s->Pos() : s->Size();
  int64_t to = base + off;
  if (to < 0 || to > s->Size()) return -1;
  return s->Seek(to) ? 0 : -1;
}
long OvTell(void* ds) { return (long)((TStream*)ds)->Pos(); }
// There is no close callback, so the decoder never closes the stream; the caller's stream object
// keeps ownership.
const ov_callbacks kOvCallbacks = {OvRead, OvSeek, nullptr, OvTell};

// Converts interleaved frames of `channels` channels at `rate` to stereo at
// MIX_RATE with linear interpolation.
std::vector<int16_t> ToMixFormat(const std::vector<int16_t>& in, int channels, int rate) {
  std::vector<int16_t> out;
  if (channels < 1 || rate <= 0) return out;
  int64_t frames = (int64_t)in.size() / channels;
  auto L = [&](int64_t f) { return (int)in[(size_t)(f * channels)]; };
  // R reads channel 1 when there is one, and otherwise channel 0 again, so mono becomes equal left
  // and right.
  auto R = [&](int64_t f) { return (int)in[(size_t)(f * channels + (channels > 1 ? 1 : 0))]; };
  if (rate == MIX_RATE) {
    out.resize((size_t)frames * 2);
    for (int64_t f = 0; f < frames; ++f) {
      out[(size_t)(2 * f)] = (int16_t)L(f);
      out[(size_t)(2 * f + 1)] = (int16_t)R(f);
    }
    return out;
  }
  // The output length scales by MIX_RATE/rate and is capped at kMaxSoundFrames, so an over-long
  // input is cut off rather than rejected here.
  int64_t outFrames = frames * MIX_RATE / rate;
  if (outFrames > kMaxSoundFrames) outFrames = kMaxSoundFrames;
  out.resize((size_t)outFrames * 2);
  // For a source at half MIX_RATE, step is 0.5, so output frame 3 reads halfway between input
  // frames 1 and 2.
  double step = (double)rate / MIX_RATE;
  for (int64_t o = 0; o < outFrames; ++o) {
    double p = o * step;
    int64_t i = (int64_t)p;
    double t = p - (double)i;
    // j is clamped to the last input frame, so the final output frames never read past the input.
    int64_t j = std::min(i + 1, frames - 1);
    out[(size_t)(2 * o)] = (int16_t)std::lround(L(i) + (L(j) - L(i)) * t);
    out[(size_t)(2 * o + 1)] = (int16_t)std::lround(R(i) + (R(j) - R(i)) * t);
  }
  return out;
}

// The top byte is cast to uint32_t before shifting, so bit 31 cannot overflow an int.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24); }
uint16_t Le16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }

bool DecodeWav(const uint8_t* d, size_t n, std::vector<int16_t>& out, std::string& why) {
  if (n < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0) {
    why = "not a WAVE file";
    return false;
  }
  int channels = 0, rate = 0, bits = 0;
  bool haveFmt = false;
  size_t pos = 12;
  // The loop walks RIFF chunks: a 4-byte id, a 4-byte little-endian size, then the body, padded to
  // an even length.
  while (pos + 8 <= n) {
    uint32_t size = Le32(d + pos + 4);
    const uint8_t* body = d + pos + 8;
    size_t avail = n - pos - 8;
    if (std::memcmp(d + pos, "fmt ", 4) == 0) {
      if (size < 16 || size > avail) {
        why = "bad format chunk";
        return false;
      }
      uint16_t tag = Le16(body);
      channels = Le16(body + 2);
      rate = (int)Le32(body + 4);
      bits = Le16(body + 14);
      // With the extensible format, the real format tag is the first field of the sub-format, 24
      // bytes into the chunk body.
      if (tag == 0xFFFE && size >= 40) tag = Le16(body + 24);  // extensible: sub-format
      if (tag != 1) {
        why = "only PCM sound data is supported";
        return false;
      }
      if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate < 1000 ||
          rate > 192000) {
        why = "unsupported sound layout";
        return false;
      }
      haveFmt = true;
    } else if (std::memcmp(d + pos, "data", 4) == 0) {
      if (!haveFmt) {
        why = "sound data before its format";
        return false;
      }
      if (size > avail) {
        why = "the file ends early";
        return false;
      }
      // 16-bit stereo is 4 bytes per frame, so a 1000-byte data chunk holds 250 frames; a trailing
      // partial frame is ignored.
      size_t bytesPerFrame = (size_t)channels * (bits / 8);
      size_t frames = size / bytesPerFrame;
      // The length limit is checked on the resampled length, so it matches what ToMixFormat would
      // produce.
      if ((int64_t)frames * MIX_RATE / rate > kMaxSoundFrames) {
        why = "sound too long";
        return false;
      }
      std::vector<int16_t> pcm(frames * channels);
      for (size_t i = 0; i < pcm.size(); ++i) {
        // 8-bit WAV samples are unsigned around 128. Subtracting 128 and shifting left by 8 gives
        // the 16-bit range: 255 becomes 32512 and 0 becomes -32768.
        if (bits == 8)
          pcm[i] = (int16_t)(((int)body[i] - 128) << 8);
        else
          pcm[i] = (int16_t)Le16(body + 2 * i);
      }
      out = ToMixFormat(pcm, channels, rate);
      return true;
    }
    // An odd-sized chunk is followed by one pad byte. A chunk that claims more bytes than remain
    // ends the walk.
    size_t adv = 8 + (size_t)size + (size & 1);
    if (adv > n - pos) break;
    pos += adv;
  }
  why = haveFmt ? "no sound data" : "no format chunk";
  return false;
}

// Walks the Ogg pages of a whole file: each must be complete with a correct
// checksum, and the last must end its stream. A truncated or damaged file
// fails here instead of playing a shortened or patched sound.
bool OggPagesIntact(const uint8_t* d, size_t n, std::string& why) {
  static uint32_t table[256];
  static bool init = false;
  // The checksum lookup table is filled once, on the first call, processing bits most significant
  // first.
  if (!init) {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      table[i] = r;
    }
    init = true;
  }
  size_t pos = 0;
  bool lastEos = false;
  while (pos < n) {
    // Each page starts with the "OggS" capture pattern and a 27-byte header; byte 26 of the header
    // counts the segment table entries.
    if (n - pos < 27 || std::memcmp(d + pos, "OggS", 4) != 0) {
      why = "the file ends early or is damaged";
      return false;
    }
    size_t segs = d[pos + 26];
    if (n - pos < 27 + segs) {
      why = "the file ends early";
      return false;
    }
    size_t body = 0;
    // The body length is the sum of the segment sizes, each from 0 to 255.
    for (size_t i = 0; i < segs; ++i) body += d[pos + 27 + i];
    size_t len = 27 + segs + body;
    if (n - pos < len) {
      why = "the file ends early";
      return false;
    }
    uint32_t stored = Le32(d + pos + 22), crc = 0;
    for (size_t i = 0; i < len; ++i) {
      // The stored checksum (header bytes 22 to 25) is read as zero while the checksum is
      // computed.
      uint8_t b = (i >= 22 && i < 26) ? 0 : d[pos + i];
      crc = (crc << 8) ^ table[((crc >> 24) & 0xFF) ^ b];
    }
    if (crc != stored) {
      why = "damaged Ogg page";
      return false;
    }
    // Bit 2 of the header-type byte marks end of stream; only the last page's flag decides the
    // result.
    lastEos = (d[pos + 5] & 4) != 0;
    pos += len;
  }
  if (!lastEos) {
    why = "the file ends early";
    return false;
  }
  return true;
}

bool DecodeOgg(TStream& s, std::vector<int16_t>& out, std::string& why) {
  OggVorbis_File vf;
  if (ov_open_callbacks(&s, &vf, nullptr, 0, kOvCallbacks) != 0) {
    why = "not an Ogg Vorbis stream";
    return false;
  }
  vorbis_info* vi = ov_info(&vf, -1);
  if (!vi || vi->channels < 1 || vi->channels > 8 || vi->rate < 1000 || vi->rate > 192000) {
    ov_clear(&vf);
    why = "unsupported sound layout";
    return false;
  }
  int channels = vi->channels;
  long rate = vi->rate;
  std::vector<int16_t> pcm;
  char buf[8192];
  int section = 0;
  bool ok = true;
  // The sample cap is converted to source samples. At half MIX_RATE with 2 channels, it comes to
  // kMaxSoundFrames/2·2 samples.
  int64_t maxSamples = kMaxSoundFrames * rate / MIX_RATE * channels;
  for (;;) {
    // Samples are requested as little-endian (0), 16-bit (2) and signed (1).
    long got = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section);
    if (got == 0) break;
    // A hole, which is a gap in the data, is skipped and reading continues.
    if (got == OV_HOLE) continue;
    if (got < 0) {
      ok = false;
      why = "damaged Ogg Vorbis data";
      break;
    }
    // A chained stream may change its layout; only the first one is kept.
    vorbis_info* cur = ov_info(&vf, section);
    if (!cur || cur->channels != channels || cur->rate != rate) break;
    // got counts bytes, and each sample is two bytes.
    size_t cnt = (size_t)got / 2;
    size_t at = pcm.size();
    pcm.resize(at + cnt);
    std::memcpy(pcm.data() + at, buf, cnt * 2);
    if ((int64_t)pcm.size() > maxSamples) {
      ok = false;
      why = "sound too long";
      break;
    }
  }
  ov_clear(&vf);
  if (!ok) return false;
  // A trailing partial frame is dropped so that the channel interleave stays aligned.
  pcm.resize(pcm.size() - pcm.size() % channels);
  if (channels > 2) {
    // Keep the front pair.
    std::vector<int16_t> two(pcm.size() / channels * 2);
    // For more than two channels, only channels 0 and 1 are kept in each frame.
    for (size_t f = 0; f < two.size() / 2; ++f) {
      two[2 * f] = pcm[f * channels];
      two[2 * f + 1] = pcm[f * channels + 1];
    }
    pcm.swap(two);
    channels = 2;
  }
  out = ToMixFormat(pcm, channels, (int)rate);
  return true;
}

// ---- voices -------------------------------------------------------------------

struct TMusicDecoder {
  TStreamRef stream;
  OggVorbis_File vf;
  bool open = false;
  int channels = 2;
  long rate = MIX_RATE;
  std::vector<int16_t> buf;  // decoded stereo frames at the stream's rate
  size_t frames = 0;         // frames held in buf
  double pos = 0;            // read position in buf (frames)
  bool ended = false;
  ~TMusicDecoder() {
    // vf is cleared only once it was opened successfully, so an early failure in PlayMusicStream
    // frees nothing twice.
    if (open) ov_clear(&vf);
  }
  // Refills buf with the next decoded block, keeping the last frame for
  // interpolation. Returns false at the end.
  bool Refill(bool loop) {
    char raw[4096 * 2];
    // Up to 64 reads may produce no frames (holes, loop restarts) before giving up, so a stream of
    // nothing but holes cannot spin forever.
    for (int attempt = 0; attempt < 64; ++attempt) {
      int section = 0;
      long got = ov_read(&vf, raw, sizeof raw, 0, 2, 1, &section);
      if (got == OV_HOLE) continue;
      if (got < 0) return false;
      if (got == 0) {
        // At the end of the stream, a looping decoder seeks back to sample 0 and reads again;
        // otherwise the music ends.
        if (!loop || ov_pcm_seek(&vf, 0) != 0) return false;
        continue;
      }
      vorbis_info* vi = ov_info(&vf, section);
      int ch = vi ? vi->channels : channels;
      if (ch < 1) return false;
      // Any channel count is folded to stereo by keeping channels 0 and 1, with mono duplicated. n
      // is bytes / 2 / channels.
      size_t n = (size_t)got / 2 / ch;
      const int16_t* s = (const int16_t*)raw;
      buf.resize(n * 2);
      for (size_t f = 0; f < n; ++f) {
        buf[2 * f] = s[f * ch];
        buf[2 * f + 1] = s[f * ch + (ch > 1 ? 1 : 0)];
      }
      frames = n;
      if (n > 0) return true;
    }
    return false;
  }
};

struct TVoice {
  bool active = false;
  bool paused = false;
  // gen is part of the handle and changes on every claim, so handles from an earlier use of the
  // slot stop matching.
  uint32_t gen = 0;
  TSoundRef sound;
  std::unique_ptr<TMusicDecoder> music;
  bool loop = false;
  // The upper 32 bits are the frame index and the lower 32 bits the fraction; 1.5 frames is
  // 0x1'8000'0000.
  uint64_t pos = 0;  // 32.32 fixed-point frame position
  float volume = 1, pan = 0, rate = 1;
};

// Sound voices use slots [0, MIX_VOICES) and music voices use the rest. The handle's 8-bit slot
// field limits kSlots to 255.
constexpr int kSlots = MIX_VOICES + MIX_MUSIC_VOICES;
// g_mutex guards the voices, the master gain and the limiter state, which the game thread and the
// audio callback share.
std::mutex g_mutex;
TVoice g_voices[kSlots];
uint32_t g_genCounter = 0;
SDL_AudioDeviceID g_device = 0;
// The float accumulator is reused across Mix calls and grows to the largest block seen.
std::vector<float> g_acc;
float g_masterGain = MIX_MASTER_GAIN;
float g_limiterEnv = 0;  // the limiter's peak follower (linear)

// The capture: the file, the frames written so far.
FILE* g_capture = nullptr;
FILE* g_cues = nullptr;
int64_t g_captureFrames = 0;

// A handle packs slot + 1 into the low 8 bits and the generation above them. Slot 2 with gen 5
// gives 0x503, and handle 0 never names a voice.
TChannel MakeHandle(int slot, uint32_t gen) { return (gen << 8) | (uint32_t)(slot + 1); }

// The voice of a handle, or null when the handle is none or stale.
TVoice* Find(TChannel ch) {
  if (ch == 0) return nullptr;
  int slot = (int)(ch & 255) - 1;
  if (slot < 0 || slot >= kSlots) return nullptr;
  TVoice& v = g_voices[slot];
  if (!v.active || v.gen != (ch >> 8)) return nullptr;
  return &v;
}

uint32_t NextGen() {
  // Generations wrap within 24 bits and skip 0, so a claimed voice never has gen 0.
  g_genCounter = (g_genCounter + 1) & 0xFFFFFF;
  if (g_genCounter == 0) g_genCounter = 1;
  return g_genCounter;
}

// Starts a sound or a music decoder on the first free voice of the slots
// [first, last), from the beginning at full volume, centred; 0 when all are
// busy. The caller holds g_mutex.
TChannel ClaimVoice(int first, int last, TSoundRef sound, std::unique_ptr<TMusicDecoder> music, bool loop,
                    bool paused) {
  for (int i = first; i < last; ++i) {
    TVoice& v = g_voices[i];
    if (v.active) continue;
    v.sound = std::move(sound);
    v.music = std::move(music);
    v.loop = loop;
    v.pos = 0;
    v.volume = 1;
    v.pan = 0;
    v.rate = 1;
    v.paused = paused;
    v.gen = NextGen();
    v.active = true;
    return MakeHandle(i, v.gen);
  }
  return 0;
}

TChannel StartVoice(const TSoundRef& sound, bool paused) {
  if (!sound) return 0;
  std::lock_guard<std::mutex> lock(g_mutex);
  // A sound voice loops when the sound itself is marked as looping.
  return ClaimVoice(0, MIX_VOICES, sound, nullptr, sound->loop, paused);
}

inline void Gains(const TVoice& v, float& gl, float& gr) {
  float vol = std::clamp(v.volume, 0.0f, 1.0f);
  float pan = std::clamp(v.pan, -1.0f, 1.0f);
  // Pan lowers only the opposite side, linearly. Pan 0.5 gives gl = 0.5·vol and gr = vol.
  gl = vol * (pan > 0 ? 1 - pan : 1);
  gr = vol * (pan < 0 ? 1 + pan : 1);
}

constexpr float kFromS16 = 1.0f / 32768.0f;

void MixSound(TVoice& v, float* acc, int frames) {
  const int16_t* s = v.sound->samples.data();
  uint64_t total = (uint64_t)v.sound->Frames();
  if (total == 0) {
    v.active = false;
    return;
  }
  float gl, gr;
  Gains(v, gl, gr);
  gl *= kFromS16;
  gr *= kFromS16;
  // The rate becomes a 32.32 step of at least 0.001 frames per output frame. Rate 1 is exactly
  // 1<<32, which skips interpolation.
  uint64_t step = (uint64_t)(std::max(v.rate, 0.001f) * 4294967296.0);
  uint64_t end = total << 32;
  for (int i = 0; i < frames; ++i) {
    if (v.pos >= end) {
      if (!v.loop) {
        v.active = false;
        return;
      }
      // When looping, the position wraps modulo the length and keeps its fraction.
      v.pos %= end;
    }
    uint64_t f = v.pos >> 32;
    float l = s[2 * f], r = s[2 * f + 1];
    if (step != (1ull << 32)) {
      // The blend partner is the next frame; at the end it is frame 0 when looping, or the same
      // frame otherwise.
      uint64_t g = f + 1 < total ? f + 1 : (v.loop ? 0 : f);
      float t = (float)(v.pos & 0xFFFFFFFFu) / 4294967296.0f;
      l += (s[2 * g] - l) * t;
      r += (s[2 * g + 1] - r) * t;
    }
    acc[2 * i] += l * gl;
    acc[2 * i + 1] += r * gr;
    v.pos += step;
  }
}

void MixMusic(TVoice& v, float* acc, int frames) {
  TMusicDecoder& m = *v.music;
  float gl, gr;
  Gains(v, gl, gr);
  gl *= kFromS16;
  gr *= kFromS16;
  // step converts stream frames to output frames and applies the playback rate. Music at half
  // MIX_RATE played at rate 1 advances 0.5 buffer frames per output frame.
  double step = (double)m.rate / MIX_RATE * std::max(v.rate, 0.001f);
  for (int i = 0; i < frames; ++i) {
    // The position's excess carries into the next decoded block. A failed refill ends the voice
    // and frees its decoder.
    while (m.pos >= (double)m.frames) {
      m.pos -= (double)m.frames;
      if (!m.Refill(v.loop)) {
        v.active = false;
        v.music.reset();
        return;
      }
    }
    // Music is read at the floor of the position, without interpolation.
    size_t f = (size_t)m.pos;
    acc[2 * i] += m.buf[2 * f] * gl;
    acc[2 * i + 1] += m.buf[2 * f + 1] * gr;
    m.pos += step;
  }
}

// The master stage over `frames` stereo frames of the float sum: gain, soft
// limiter, conversion to 16 bit. Below the knee a sample passes unchanged;
// above it the level of the loudest recent peak (both sides linked) is
// bent under the ceiling, so the output stays below full scale whatever the
// voices add up to. The caller holds g_mutex.
void MasterStage(const float* acc, int16_t* out, int frames) {
  // This is the per-sample decay factor of the envelope: an unrefreshed peak falls by a factor of
  // e every MIX_LIMIT_RELEASE_S seconds.
  const float release = std::exp(-1.0f / (MIX_LIMIT_RELEASE_S * MIX_RATE));
  const float room = MIX_LIMIT_CEILING - MIX_LIMIT_KNEE;
  for (int i = 0; i < frames; ++i) {
    float l = acc[2 * i] * g_masterGain, r = acc[2 * i + 1] * g_masterGain;
    if (!std::isfinite(l)) l = 0;
    if (!std::isfinite(r)) r = 0;
    float a = std::max(std::fabs(l), std::fabs(r));
    // The attack is instant: the envelope jumps to any higher peak and otherwise relaxes towards
    // the current level.
    g_limiterEnv = a >= g_limiterEnv ? a : a + (g_limiterEnv - a) * release;
    if (g_limiterEnv > MIX_LIMIT_KNEE) {
      // tanh maps the excess over the knee into less than room, so level stays below
      // MIX_LIMIT_CEILING. The same gain is applied to both sides, which keeps the stereo image.
      float level = MIX_LIMIT_KNEE + room * std::tanh((g_limiterEnv - MIX_LIMIT_KNEE) / room);
      float g = level / g_limiterEnv;
      l *= g;
      r *= g;
    }
    // The clamp covers rounding at exactly full scale: +1.0 would give 32768.
    out[2 * i] = (int16_t)std::clamp(std::lround(l * 32768.0f), -32768L, 32767L);
    out[2 * i + 1] = (int16_t)std::clamp(std::lround(r * 32768.0f), -32768L, 32767L);
  }
}

// SDL gives len in bytes, and a 16-bit stereo frame is four bytes.
void AudioCallback(void*, Uint8* stream, int len) { Mix((int16_t*)stream, len / 4); }

void PutLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = (uint8_t)(v >> (8 * i));
}

// The 44-byte header of a 16-bit stereo WAV file holding `frames` frames.
void WavHeader(uint8_t h[44], int64_t frames) {
  // The data size is capped so that the RIFF size field, 36 + data, fits in 32 bits.
  uint32_t data = (uint32_t)std::min<int64_t>(frames * 4, 0xFFFFFFF0ll - 36);
  std::memcpy(h, "RIFF", 4);
  PutLe32(h + 4, 36 + data);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  PutLe32(h + 16, 16);
  h[20] = 1, h[21] = 0;  // PCM
  h[22] = 2, h[23] = 0;  // stereo
  PutLe32(h + 24, MIX_RATE);
  // The byte rate is four bytes per frame, followed by a block alignment of 4 and 16 bits per
  // sample.
  PutLe32(h + 28, MIX_RATE * 4);
  h[32] = 4, h[33] = 0;
  h[34] = 16, h[35] = 0;
  std::memcpy(h + 36, "data", 4);
  PutLe32(h + 40, data);
}

}  // namespace

// ---- TSound -------------------------------------------------------------------

TSoundRef TSound::FromSamples(std::vector<int16_t> stereo, bool loop) {
  auto s = std::make_shared<TSound>();
  // An odd trailing sample is dropped so that samples hold only whole stereo frames.
  stereo.resize(stereo.size() & ~(size_t)1);
  s->samples = std::move(stereo);
  s->loop = loop;
  return s;
}

TSoundRef TSound::LoadMemory(const uint8_t* data, size_t size, bool loop) {
  std::vector<int16_t> pcm;
  std::string why;
  bool ok = false;
  // The decoder is chosen by the first four bytes, not by a file extension.
  if (data && size >= 4 && std::memcmp(data, "RIFF", 4) == 0) {
    ok = DecodeWav(data, size, pcm, why);
  } else if (data && size >= 4 && std::memcmp(data, "OggS", 4) == 0) {
    TMemoryStream ms(data, size);
    ok = OggPagesIntact(data, size, why) && DecodeOgg(ms, pcm, why);
  } else {
    why = "not a WAVE or Ogg Vorbis file";
  }
  if (!ok) {
    PlatformLog("Sound could not be read: " + why);
    return nullptr;
  }
  return FromSamples(std::move(pcm), loop);
}

TSoundRef TSound::Load(TStream& stream, bool loop) {
  auto bytes = stream.ReadAll();
  return LoadMemory(bytes.data(), bytes.size(), loop);
}

TSoundRef TSound::Load(const std::string& path, bool loop) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, bytes)) {
    PlatformLog("Sound not found: " + path);
    return nullptr;
  }
  auto s = LoadMemory(bytes.data(), bytes.size(), loop);
  // LoadMemory has already logged the reason; this line adds the path.
  if (!s) PlatformLog("Sound could not be read: " + path);
  return s;
}

// ---- device -------------------------------------------------------------------

bool OpenAudio(const std::string& driverName) {
  (void)driverName;
  // Opening a second time reports success without reopening.
  if (g_device) return true;
  if (IsHeadless()) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    PlatformLog(std::string("Audio could not start: ") + SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = MIX_RATE;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  // Each callback asks for 1024 frames.
  want.samples = 1024;
  want.callback = AudioCallback;
  g_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!g_device) {
    PlatformLog(std::string("No audio device: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // Unpausing the device starts AudioCallback running on SDL's audio thread.
  SDL_PauseAudioDevice(g_device, 0);
  return true;
}

void CloseAudio() {
  if (!g_device) return;
  SDL_CloseAudioDevice(g_device);
  g_device = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioOpen() { return g_device != 0 || g_capture != nullptr; }

// ---- channels -------------------------------------------------------------------

TChannel PlaySound(const TSoundRef& sound) { return StartVoice(sound, false); }
TChannel CueSound(const TSoundRef& sound) { return StartVoice(sound, true); }

void StopChannel(TChannel ch) {
  // The decoder and the sound are moved out under the lock and destroyed at the end of the
  // function, after the lock is released.
  std::unique_ptr<TMusicDecoder> drop;
  TSoundRef dropSound;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (TVoice* v = Find(ch)) {
      v->active = false;
      drop = std::move(v->music);
      dropSound = std::move(v->sound);
    }
  }
}

void PauseChannel(TChannel ch) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (TVoice* v = Find(ch)) v->paused = true;
}

void ResumeChannel(TChannel ch) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (TVoice* v = Find(ch)) v->paused = false;
}

void SetChannelVolume(TChannel ch, float volume) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (TVoice* v = Find(ch)) v->volume = std::isnan(volume) ? 0 : std::clamp(volume, 0.0f, 1.0f);
}

void SetChannelPan(TChannel ch, float pan) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (TVoice* v = Find(ch)) v->pan = std::isnan(pan) ? 0 : std::clamp(pan, -1.0f, 1.0f);
}

void SetChannelDepth(TChannel ch, float depth) { (void)ch, (void)depth; }

void SetChannelRate(TChannel ch, float rate) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Rates that are not positive or not finite are ignored, and higher rates are capped at 16.
  if (TVoice* v = Find(ch))
    if (rate > 0 && std::isfinite(rate)) v->rate = std::min(rate, 16.0f);
}

bool ChannelPlaying(TChannel ch) {
  std::lock_guard<std::mutex> lock(g_mutex);
  TVoice* v = Find(ch);
  // A paused voice is still active, but it does not count as playing.
  return v && !v->paused;
}

bool ChannelActive(TChannel ch) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return Find(ch) != nullptr;
}

void StopAllChannels() {
  std::lock_guard<std::mutex> lock(g_mutex);
  for (auto& v : g_voices) {
    v.active = false;
    v.music.reset();
    v.sound.reset();
  }
}

TChannel PlayMusicStream(TStreamRef stream, bool loop, bool paused) {
  if (!stream) return 0;
  // The decoder is opened and primed with a first block before the lock is taken, so decoding
  // stays outside g_mutex. On every early return, the unique_ptr frees the decoder.
  auto dec = std::make_unique<TMusicDecoder>();
  dec->stream = stream;
  if (ov_open_callbacks(stream.get(), &dec->vf, nullptr, 0, kOvCallbacks) != 0) {
    PlatformLog("Music could not be read: not an Ogg Vorbis stream");
    return 0;
  }
  dec->open = true;
  vorbis_info* vi = ov_info(&dec->vf, -1);
  if (!vi || vi->channels < 1 || vi->rate < 1000 || vi->rate > 192000) {
    PlatformLog("Music could not be read: unsupported layout");
    return 0;
  }
  dec->channels = vi->channels;
  dec->rate = vi->rate;
  if (!dec->Refill(loop)) {
    PlatformLog("Music could not be read: no sound data");
    return 0;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  // Music claims only the slots after the sound voices. When all of them are busy, this returns 0
  // and the decoder is freed.
  return ClaimVoice(MIX_VOICES, kSlots, nullptr, std::move(dec), loop, paused);
}

TChannel PlayMusicFile(const std::string& path, bool loop, bool paused) {
  auto fs = TFileStream::Open(path, TFileStream::READ);
  if (!fs) {
    PlatformLog("Music not found: " + path);
    return 0;
  }
  return PlayMusicStream(fs, loop, paused);
}

void Mix(int16_t* out, int frames) {
  if (!out || frames <= 0) return;
  std::lock_guard<std::mutex> lock(g_mutex);
  // The accumulator only grows, so callbacks of a steady size do not allocate.
  if (g_acc.size() < (size_t)frames * 2) g_acc.resize((size_t)frames * 2);
  float* acc = g_acc.data();
  std::fill(acc, acc + (size_t)frames * 2, 0.0f);
  for (auto& v : g_voices) {
    // Paused voices are skipped and keep their position.
    if (!v.active || v.paused) continue;
    if (v.music)
      MixMusic(v, acc, frames);
    else if (v.sound)
      MixSound(v, acc, frames);
    else
      v.active = false;
  }
  MasterStage(acc, out, frames);
}

void SetMasterGain(float gain) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_masterGain = std::isnan(gain) ? 0 : std::clamp(gain, 0.0f, 1.0f);
}

float MasterGain() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_masterGain;
}

float LimiterReductionDb() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Below the knee this reports 0 dB. Above it, it reports the gain MasterStage would apply at the
  // current envelope, in (negative) dB.
  if (g_limiterEnv <= MIX_LIMIT_KNEE) return 0;
  const float room = MIX_LIMIT_CEILING - MIX_LIMIT_KNEE;
  float level = MIX_LIMIT_KNEE + room * std::tanh((g_limiterEnv - MIX_LIMIT_KNEE) / room);
  return 20 * std::log10(level / g_limiterEnv);
}

bool StartAudioCapture(const std::string& path) {
  // Any capture already in progress is finished first.
  StopAudioCapture();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  uint8_t h[44];
  // A header for zero frames is written now; StopAudioCapture rewrites it with the real size.
  WavHeader(h, 0);
  if (std::fwrite(h, 1, sizeof h, f) != sizeof h) {
    std::fclose(f);
    return false;
  }
  g_capture = f;
  g_captureFrames = 0;
  // The cue file is optional: if it cannot be opened, CaptureCue does nothing.
  g_cues = std::fopen((path + ".cues").c_str(), "wb");
  return true;
}

void CaptureCue(const std::string& text) {
  if (!g_capture || !g_cues) return;
  // Each cue line holds the captured frame count, the same point in seconds, and the text.
  std::fprintf(g_cues, "%lld %.3f %s\n", (long long)g_captureFrames, (double)g_captureFrames / MIX_RATE,
               text.c_str());
}

void CaptureAudioUntil(int64_t ms) {
  if (!g_capture) return;
  // The frame a device would have reached at `ms`: 44.1 per millisecond.
  int64_t due = std::max<int64_t>(0, ms) * MIX_RATE / 1000;
  int16_t buf[2 * 1024];
  // The capture is mixed in blocks of up to 1024 frames until it holds ms worth of audio, so a
  // capture advances only when this is called.
  while (g_captureFrames < due) {
    int n = (int)std::min<int64_t>(1024, due - g_captureFrames);
    Mix(buf, n);
    std::fwrite(buf, 4, (size_t)n, g_capture);
    g_captureFrames += n;
  }
}

void StopAudioCapture() {
  if (!g_capture) return;
  uint8_t h[44];
  WavHeader(h, g_captureFrames);
  std::fflush(g_capture);
  // The header is rewritten in place with the final frame count.
  if (std::fseek(g_capture, 0, SEEK_SET) == 0) std::fwrite(h, 1, sizeof h, g_capture);
  std::fclose(g_capture);
  g_capture = nullptr;
  g_captureFrames = 0;
  if (g_cues) std::fclose(g_cues);
  g_cues = nullptr;
}

bool AudioCapturing() { return g_capture != nullptr; }

void ResetAudio() {
  StopAllChannels();
  std::lock_guard<std::mutex> lock(g_mutex);
  // Clearing the limiter means the next sound starts without leftover gain reduction.
  g_limiterEnv = 0;
}

}  // namespace velmora
