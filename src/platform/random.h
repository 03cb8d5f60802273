// Random numbers from our own generator (xoshiro128** seeded by splitmix64),
// so a seed replays exactly on every machine and library. Every draw goes
// through the random stream of the services (services.h); unless another is
// installed, that is this generator.
#pragma once

#include <cstdint>

namespace velmora {

void SeedRnd(uint64_t seed);
uint64_t RndSeed();
// A random integer in [a, b]; either order of a and b is accepted.
int Rand(int a, int b);
// A random float in [a, b) (either order).
float RndF(float a, float b);
// The same under its short name, used all over the game.
inline float Rnd(float a, float b) { return RndF(a, b); }
// 32 raw bits from the random stream.
uint32_t RandU32();

}  // namespace velmora
