// Seedable random numbers with the conventions the game relies on.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    // Integers: min inclusive, max exclusive; answers min when max <= min.
    static int Range(int minInclusive, int maxExclusive);
    // Floats: both ends inclusive.
    static float Range(float minInclusive, float maxInclusive);
    static float Value();  // 0..1 inclusive
    // A fresh identifier's hash code, as a new GUID's would be.
    static int NewGuidHash();

private:
    static std::mt19937_64& Engine();
};

}  // namespace engine
