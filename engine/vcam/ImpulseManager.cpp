/*
 * Keeps running shakes in one list stamped with game time: Generate appends, OffsetAt evaluates
 * each matching one at its age, and EndFrame erases those past their duration.
 */
#include "engine/vcam/ImpulseManager.h"

#include <cmath>

#include "engine/core/Time.h"

namespace engine {

ImpulseManager& ImpulseManager::Get() { return World::Current().GetOrAddModule<ImpulseManager>(); }

void ImpulseManager::Generate(const ImpulseDefinition& definition, float force, uint32_t channels, uint32_t seed) {
    // A NaN or infinite force would spoil the whole sum; the other cases could never move a view.
    if (!std::isfinite(force) || force == 0.0f || channels == 0 || definition.Duration() <= 0.0f) return;
    _events.push_back({definition, Time::CurrentTime(), force, channels, seed});
}

glm::vec3 ImpulseManager::OffsetAt(uint32_t channelMask) const {
    glm::vec3 sum(0.0f);
    const double now = Time::CurrentTime();
    for (const Event& e : _events)
        if (e.channels & channelMask)
            sum += e.definition.Evaluate(static_cast<float>(now - e.startTime), e.seed) * e.force;
    return sum;
}

void ImpulseManager::EndFrame() {
    const double now = Time::CurrentTime();
    std::erase_if(_events, [now](const Event& e) { return now - e.startTime >= e.definition.Duration(); });
}

}  // namespace engine
