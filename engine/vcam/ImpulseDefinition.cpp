/*
 * Shapes a noise signal into a shake that ends: Evaluate multiplies the sampled noise by the gain
 * and the envelope, with negative or NaN times counted as 0.
 */
#include "engine/vcam/ImpulseDefinition.h"

#include <algorithm>

namespace engine {

namespace {
float Positive(float v) { return v > 0.0f ? v : 0.0f; }  // also turns NaN into 0
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }
}  // namespace

float ImpulseDefinition::Duration() const { return Positive(attackTime) + Positive(sustainTime) + Positive(decayTime); }

float ImpulseDefinition::Envelope(float time) const {
    const float attack = Positive(attackTime), sustain = Positive(sustainTime), decay = Positive(decayTime);
    // The negated test also catches a NaN time. With a zero decay this returns before the division
    // by decay below.
    if (!(time >= 0.0f) || time >= attack + sustain + decay) return 0.0f;
    if (time < attack) return Smooth(time / attack);
    if (time < attack + sustain) return 1.0f;
    // With the default times, 0.35 s is halfway through the decay and gives 0.5.
    return 1.0f - Smooth(std::clamp((time - attack - sustain) / decay, 0.0f, 1.0f));
}

glm::vec3 ImpulseDefinition::Evaluate(float time, uint32_t seed) const {
    const float envelope = Envelope(time);
    if (envelope == 0.0f) return glm::vec3(0.0f);
    static const NoiseSettings kDefaultNoise;
    const NoiseSettings& signal = noise ? *noise : kDefaultNoise;
    return signal.Sample(time, seed, frequencyGain) * (amplitudeGain * envelope);
}

}  // namespace engine
