/*
 * Supplies the effects' random numbers from a xoshiro256** stream, or from an injected source when
 * one is set. FxRnd and FxRand build on FxUnit.
 */
#include "effects/fx_random.h"

#include <cmath>
#include <utility>

namespace velmora {
namespace {

// xoshiro256** seeded by splitmix64.
struct TStream256 {
  uint64_t s[4];
  void Seed(uint64_t seed) {
    for (auto& v : s) {
      // Each state word takes one splitmix64 step, so even a seed of 0 gives a usable, non-zero
      // state.
      uint64_t z = (seed += 0x9E3779B97F4A7C15ull);
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      v = z ^ (z >> 31);
    }
  }
  static uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  uint64_t Next() {
    uint64_t r = Rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return r;
  }
};

TStream256& Stream() {
  // Seeding with 1 at first use keeps the sequence repeatable even if SeedEffectsRandom is never
  // called.
  static TStream256 st = [] {
    TStream256 x;
    x.Seed(1);
    return x;
  }();
  return st;
}
std::function<double()>& Source() {
  static std::function<double()> src;
  return src;
}

}  // namespace

void SeedEffectsRandom(uint64_t seed) { Stream().Seed(seed); }
void SetEffectsRandomSource(std::function<double()> source) { Source() = std::move(source); }

double FxUnit() {
  if (Source()) {
    double u = Source()();
    // The negated test also catches NaN, which fails every comparison.
    if (!(u >= 0.0)) u = 0.0;
    // A value of 1 or more is clamped to the largest double below 1, keeping the range half-open.
    if (u >= 1.0) u = std::nextafter(1.0, 0.0);
    return u;
  }
  // The top 53 bits times 2⁻⁵³ give an evenly spaced double in [0, 1).
  return static_cast<double>(Stream().Next() >> 11) * (1.0 / 9007199254740992.0);
}

float FxRnd(float a, float b) { return static_cast<float>(a + (static_cast<double>(b) - a) * FxUnit()); }

int FxRand(int a, int b) {
  if (a > b) std::swap(a, b);
  // The span is computed in 64 bits, so a range of INT_MIN to INT_MAX does not overflow. For
  // FxRand(1, 3) with u = 0.5, floor(1.5) = 1 gives 2.
  int64_t span = static_cast<int64_t>(b) - a + 1;
  int64_t v = a + static_cast<int64_t>(std::floor(FxUnit() * static_cast<double>(span)));
  // Guards against rounding producing b + 1.
  return static_cast<int>(v > b ? b : v);
}

}  // namespace velmora
