/*
 * Keeps one engine together with the seed that started it. Rnd and CurrentSeed both pass through
 * Randomize first, so the first of them on an unseeded engine seeds it, and CurrentSeed reports
 * the seed the draws come from.
 */
#include "platform/Random.h"

#include <chrono>
#include <cstdlib>
#include <random>

namespace plat {

namespace {
std::mt19937 g_engine;
bool g_seeded = false;
std::uint32_t g_seed = 0;

std::uint32_t SeedFromEnvironment()
{
    if (const char* s = std::getenv("QELBRIX_SEED"); s && *s) {
        char* end = nullptr;
        const unsigned long v = std::strtoul(s, &end, 10);
        // Only text read to its end counts: "12x" stops at the x and the clock decides instead.
        if (end && *end == '\0') return static_cast<std::uint32_t>(v);
    }
    return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                                      std::chrono::system_clock::now().time_since_epoch().count());
}
} // namespace

void SeedRandom(std::uint32_t seed)
{
    g_seed = seed;
    g_engine.seed(seed);
    g_seeded = true;
}

void ReseedFromEnvironment() { SeedRandom(SeedFromEnvironment()); }

void Randomize()
{
    if (!g_seeded) ReseedFromEnvironment();
}

float Rnd()
{
    Randomize();
    // 24 raw bits give every float of the form k / 2^24 exactly, the same on every library.
    return static_cast<float>(g_engine() >> 8) * (1.0f / 16777216.0f);
}

std::uint32_t CurrentSeed()
{
    Randomize();
    return g_seed;
}

} // namespace plat
