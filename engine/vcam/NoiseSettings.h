// A smooth, deterministic shake signal: octaves of value noise, each with a frequency and a per-axis amplitude.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

// Value noise in [-1, 1] over time: random values at whole numbers (a hash of seed and index), joined by a
// quintic curve, so the signal and its slope are continuous. The same seed always gives the same signal.
float SmoothNoise(uint32_t seed, float time);

struct NoiseSettings {
    struct Octave {
        float frequency = 1.0f;          // cycles per second
        glm::vec3 amplitude{1.0f, 1.0f, 0.0f};  // camera-space x (right), y (up), z (forward)
    };
    // Empty: no movement.
    std::vector<Octave> octaves{{8.0f, {1.0f, 1.0f, 0.0f}}, {21.0f, {0.35f, 0.35f, 0.0f}}};

    // The signal at `time` seconds, with frequencies scaled by frequencyGain.
    glm::vec3 Sample(float time, uint32_t seed, float frequencyGain = 1.0f) const;
};

}  // namespace engine
