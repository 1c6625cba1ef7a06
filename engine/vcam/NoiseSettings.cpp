/*
 * Makes repeatable noise without stored state: Lattice hashes a seed and a whole number to a
 * value, SmoothNoise fades between neighbours, and Sample sums octaves per axis.
 */
#include "engine/vcam/NoiseSettings.h"

#include <cmath>

namespace engine {

namespace {
// A 32-bit integer mix (lowbias32): well spread, cheap, and the same on every platform.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

float Lattice(uint32_t seed, int64_t index) {
    const uint32_t h = Hash(seed ^ Hash(static_cast<uint32_t>(index) ^ static_cast<uint32_t>(index >> 32)));
    // Maps the hash range onto -1..1: 0 gives -1 and the largest hash gives 1.
    return static_cast<float>(h) / 2147483647.5f - 1.0f;
}
}  // namespace

float SmoothNoise(uint32_t seed, float time) {
    // Rounding down keeps the fraction in range for negative times: -0.25 gives index -1 and
    // fraction 0.75.
    const double floor = std::floor(static_cast<double>(time));
    const int64_t i = static_cast<int64_t>(floor);
    const float f = static_cast<float>(static_cast<double>(time) - floor);
    // The slope is zero at both ends, so neighbouring segments join without a kink.
    const float fade = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    const float a = Lattice(seed, i), b = Lattice(seed, i + 1);
    return a + (b - a) * fade;
}

glm::vec3 NoiseSettings::Sample(float time, uint32_t seed, float frequencyGain) const {
    glm::vec3 out(0.0f);
    uint32_t octaveSeed = seed;
    for (const Octave& octave : octaves) {
        const float t = time * octave.frequency * frequencyGain;
        for (int axis = 0; axis < 3; ++axis) {
            if (octave.amplitude[axis] == 0.0f) continue;
            out[axis] += octave.amplitude[axis] * SmoothNoise(Hash(octaveSeed + static_cast<uint32_t>(axis) * 0x9e3779b9U), t);
        }
        // Each octave gets a new seed, so octaves do not repeat one another's pattern.
        octaveSeed = Hash(octaveSeed + 0x632be5abU);
    }
    return out;
}

}  // namespace engine
