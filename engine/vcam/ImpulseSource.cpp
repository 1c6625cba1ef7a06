#include "engine/vcam/ImpulseSource.h"

#include "engine/core/Random.h"
#include "engine/vcam/ImpulseManager.h"

namespace engine {

void ImpulseSource::GenerateImpulse(float force) { GenerateImpulseWith(_definition, force); }

void ImpulseSource::GenerateImpulseWith(const ImpulseDefinition& definition, float force) {
    // Seeded from the game's random stream, so a seeded run shakes the same way every time.
    const auto seed = static_cast<uint32_t>(Random::Range(0, 0x7fffffff));
    ImpulseManager::Get().Generate(definition, force, _channels, seed);
}

}  // namespace engine
