// Starts camera shakes: each call adds one impulse of its definition, with a fresh noise seed from Random.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/vcam/ImpulseDefinition.h"

namespace engine {

class ImpulseSource final : public Component {
public:
    ImpulseDefinition& Definition() { return _definition; }
    const ImpulseDefinition& Definition() const { return _definition; }
    void SetDefinition(const ImpulseDefinition& definition) { _definition = definition; }
    uint32_t Channels() const { return _channels; }
    void SetChannels(uint32_t channels) { _channels = channels; }

    void GenerateImpulse(float force = 1.0f);
    // A one-off shake with another signal or length (a merge step's own settings).
    void GenerateImpulseWith(const ImpulseDefinition& definition, float force = 1.0f);

private:
    ImpulseDefinition _definition;
    uint32_t _channels = 1;
};

}  // namespace engine
