#include "engine/core/Random.h"

namespace engine {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine(0x71e7fa11ULL);
    return engine;
}

namespace {
// Identifiers come from their own stream, so drawing one does not shift the game's numbers.
std::mt19937& IdEngine() {
    static std::mt19937 ids(0x5eed1du);
    return ids;
}
}  // namespace

void Random::InitState(uint64_t seed) {
    Engine().seed(seed);
    IdEngine().seed(static_cast<uint32_t>(seed ^ (seed >> 32) ^ 0x9e3779b9u));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Drawn by hand so the sequence is the same with every standard library.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Engine()() % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

float Random::Value() {
    return static_cast<float>(static_cast<double>(Engine()() >> 11) / static_cast<double>((1ull << 53) - 1));
}

int Random::NewGuidHash() {
    return static_cast<int>(IdEngine()());
}

}  // namespace engine
