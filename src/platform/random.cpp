/*
 * Keeps a 128-bit xoshiro128** state seeded through splitmix64 and maps its 32-bit draws onto
 * integer and float ranges. Rand and RndF draw through the installed random service, so
 * BuiltInRandom only advances this state while it is the installed generator.
 */
#include "platform/random.h"

#include "platform/services.h"

namespace velmora {

namespace {
uint32_t g_s[4];
uint64_t g_seed = 0;

// Each call advances x by the golden-ratio step and mixes the result, so two calls in a row yield
// two unrelated 64-bit words.
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

inline uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

struct TSeedInit {
  // Runs during static initialisation, so draws made before any SeedRnd call follow a fixed
  // sequence; ResetPlatform reseeds with the same value.
  TSeedInit() { SeedRnd(0x56656C6Dull); }
} g_seedInit;
}  // namespace

void SeedRnd(uint64_t seed) {
  g_seed = seed;
  uint64_t x = seed;
  uint64_t a = SplitMix(x), b = SplitMix(x);
  g_s[0] = (uint32_t)a;
  g_s[1] = (uint32_t)(a >> 32);
  g_s[2] = (uint32_t)b;
  g_s[3] = (uint32_t)(b >> 32);
  // An all-zero xoshiro state would only ever produce zeros, so one bit is forced on.
  if ((g_s[0] | g_s[1] | g_s[2] | g_s[3]) == 0) g_s[0] = 1;
}

uint64_t RndSeed() { return g_seed; }

uint32_t BuiltInRandom() {
  // xoshiro128**
  uint32_t result = Rotl(g_s[1] * 5, 7) * 9;
  uint32_t t = g_s[1] << 9;
  g_s[2] ^= g_s[0];
  g_s[3] ^= g_s[1];
  g_s[1] ^= g_s[2];
  g_s[0] ^= g_s[3];
  g_s[2] ^= t;
  g_s[3] = Rotl(g_s[3], 11);
  return result;
}

uint32_t RandU32() { return Services().Random(); }

int Rand(int a, int b) {
  if (a > b) {
    int t = a;
    a = b;
    b = t;
  }
  // For a=1 and b=6 the span is 6, and (u*6)>>32 always falls in 0..5.
  uint64_t span = (uint64_t)((int64_t)b - (int64_t)a) + 1;  // 1 .. 2^32
  // Multiply-shift range mapping: the same on every platform.
  uint64_t r = ((uint64_t)RandU32() * span) >> 32;
  return (int)((int64_t)a + (int64_t)r);
}

float RndF(float a, float b) {
  if (a > b) {
    float t = a;
    a = b;
    b = t;
  }
  // 24 random bits give a float in [0, 1).
  double u = (double)(RandU32() >> 8) / 16777216.0;
  float v = (float)(a + (b - a) * u);
  // For a == b the result is a.
  if (v >= b && b > a) v = a;  // round-off must not reach b
  return v;
}

}  // namespace velmora
