// The effects' own random stream. Particle spawns depend on the frame timing
// (how many particles an update catches up on), so effects draw from a
// stream of their own and never disturb the gameplay's random sequence.
#pragma once

#include <cstdint>
#include <functional>

namespace velmora {

// Seeds the effects stream (ResetEffects seeds it with 1).
void SeedEffectsRandom(uint64_t seed);
// Replaces the stream by a source of numbers in [0, 1) (tests); none
// returns to the seeded stream.
void SetEffectsRandomSource(std::function<double()> source);
// A uniform number in [0, 1).
double FxUnit();
// A uniform float between a and b (either order): a + (b - a) * u.
float FxRnd(float a, float b);
// A uniform integer from a to b inclusive (either order).
int FxRand(int a, int b);

}  // namespace velmora
