// The world's running shakes: sources add impulses on channels, listeners read their sum; finished ones drop out.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/World.h"
#include "engine/vcam/ImpulseDefinition.h"

namespace engine {

class ImpulseManager final : public WorldModule {
public:
    // The current world's manager, added on first use.
    static ImpulseManager& Get();

    // Starts an impulse now (game time) on the channels, scaled by force; seed picks its noise signal.
    void Generate(const ImpulseDefinition& definition, float force, uint32_t channels, uint32_t seed);
    // Sum of the running impulses on any of the channels, camera space; exactly zero when none runs.
    glm::vec3 OffsetAt(uint32_t channelMask) const;
    bool HasActiveImpulses() const { return !_events.empty(); }
    void Clear() { _events.clear(); }

    void EndFrame() override;

private:
    struct Event {
        ImpulseDefinition definition;
        double startTime;
        float force;
        uint32_t channels;
        uint32_t seed;
    };
    std::vector<Event> _events;
};

}  // namespace engine
