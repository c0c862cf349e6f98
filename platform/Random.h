#pragma once
// One random generator for the whole program: std::mt19937, seeded once per run from the clock, or
// from QELBRIX_SEED so runs repeat. Never re-seeded in a loop.
#include <cstdint>

namespace plat {

// Seeds once (first call, or first draw); later calls do nothing.
void Randomize();
// Single-precision draw in [0, 1) made from the engine's raw bits (the same on every library).
float Rnd();
// Re-seed explicitly (tests), or from the environment/clock again.
void SeedRandom(std::uint32_t seed);
void ReseedFromEnvironment();
std::uint32_t CurrentSeed();

} // namespace plat
