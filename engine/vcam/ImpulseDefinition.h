// One shake: a noise signal scaled by an amplitude and an envelope (attack, sustain, decay) that ends at exactly 0.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

#include "engine/vcam/NoiseSettings.h"

namespace engine {

struct ImpulseDefinition {
    std::shared_ptr<const NoiseSettings> noise;  // null: the default NoiseSettings
    float amplitudeGain = 1.0f;  // world units at full strength
    float frequencyGain = 1.0f;
    float attackTime = 0.0f;   // seconds to rise to full strength
    float sustainTime = 0.2f;  // seconds at full strength
    float decayTime = 0.3f;    // seconds to fall back to nothing

    float Duration() const;
    // 0 before the start and from Duration() on, 1 while sustained; smooth in between.
    float Envelope(float time) const;
    // The camera-space offset at `time` seconds after the impulse began.
    glm::vec3 Evaluate(float time, uint32_t seed) const;
};

}  // namespace engine
