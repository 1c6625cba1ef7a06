/*
 * Turns a particle kind into a pooled copy of its template. The public spawn calls look up the
 * template in one of three tables and go through the private Spawn, which takes a copy from the
 * pool and books its return; the colour variants then tint and restart that copy. Templates must
 * be in the tables before CreatePoolParticles warms the pools, and that call must come before any
 * spawn, since it stores the pool system.
 */
#include "game/feedback/ParticlesManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/feedback/ParticleColorFx.h"
#include "game/frame/PoolSystem.h"

namespace Tierfall {

// Gives each entry the kind equal to its index. The lookups index by enum value and do not read
// `type`, so reordering a table would hand out the wrong effect.
ParticlesManager::ParticlesManager() {
    for (size_t i = 0; i < _fxEntry.size(); ++i) _fxEntry[i].type = static_cast<EParticleType>(i);
    for (size_t i = 0; i < _mergeEntry.size(); ++i) _mergeEntry[i].type = static_cast<EMergeType>(i);
    for (size_t i = 0; i < _cheeringEntry.size(); ++i) _cheeringEntry[i].type = static_cast<ECheeringType>(i);
}

void ParticlesManager::CreatePoolParticles(Ostrel::PoolSystem* poolSystem, engine::Transform* poolParent) {
    // Stored before the null check, so a null here also replaces an earlier pool system, and later
    // spawns warn and return null.
    _poolSystem = poolSystem;
    if (!poolSystem) {
        engine::Debug::LogError("ParticlesManager: no pool system; effects will not play");
        return;
    }
    // Entries without a template are passed over, so a template assigned after this call has not
    // been warmed.
    auto warm = [&](const ParticleSystemEntry& e) {
        if (engine::GameObject* t = e.particleObj.Get())
            poolSystem->WarmPool(t, e.poolNumberElements, poolParent, e.preloadParticle);
    };
    for (const FxSystemEntry& e : _fxEntry) warm(e.particleSystemEntry);
    for (const MergeSystemEntry& e : _mergeEntry) warm(e.particleSystemEntry);
    for (const CheeringSystemEntry& e : _cheeringEntry) warm(e.particleSystemEntry);
}

Ostrel::PoolSystem* ParticlesManager::PoolSystem() const { return _poolSystem.Get(); }

// Shared end of the spawn calls. A parent takes precedence: position and rotation are then
// ignored. `kind` and `index` serve only the warning text.
engine::GameObject* ParticlesManager::Spawn(engine::GameObject* templateObject, const char* kind, int index,
                                            engine::Transform* parent, const glm::vec3& position,
                                            const glm::quat& rotation, float removeDelay) {
    Ostrel::PoolSystem* pool = PoolSystem();
    if (!templateObject || !pool) {
        // When both are missing, the pool is the one named.
        engine::Debug::LogWarning(std::string("ParticlesManager: no ") + (pool ? "template" : "pool") + " for " +
                                  kind + " " + std::to_string(index));
        return nullptr;
    }
    engine::GameObject* copy = parent ? pool->Spawn(templateObject, parent) : pool->Spawn(templateObject, position, rotation);
    // The return is booked at spawn time, so a caller must not hold on to the pointer past
    // removeDelay: the pool may hand the same object out again. With a delay of 0 or less the copy
    // stays out until it is released, for example through RemoveParticle.
    if (copy && removeDelay > 0.0f) pool->Release(copy, removeDelay);
    return copy;
}

engine::GameObject* ParticlesManager::SpawnParticle(EParticleType type, engine::Transform* parent, float removeDelay) {
    // The zero position and the rotation are fillers; Spawn uses them just when parent is null,
    // and the copy then lands at the origin.
    return Spawn(GetParticleFx(type), "effect", static_cast<int>(type), parent, glm::vec3(0.0f), engine::kNoRotation,
                 removeDelay);
}
engine::GameObject* ParticlesManager::SpawnParticle(EParticleType type, const glm::vec3& position,
                                                    const glm::quat& rotation, float removeDelay) {
    return Spawn(GetParticleFx(type), "effect", static_cast<int>(type), nullptr, position, rotation, removeDelay);
}
engine::GameObject* ParticlesManager::SpawnParticle(EParticleType type, const glm::vec3& position, float removeDelay) {
    return SpawnParticle(type, position, engine::kNoRotation, removeDelay);
}
// Without a place or parent the copy appears at the origin, for callers that position it
// themselves.
engine::GameObject* ParticlesManager::SpawnParticle(EParticleType type, float removeDelay) {
    return SpawnParticle(type, glm::vec3(0.0f), engine::kNoRotation, removeDelay);
}

engine::GameObject* ParticlesManager::SpawnColorParticle(EParticleType type,
                                                         const std::shared_ptr<engine::Material>& pieceMaterial,
                                                         engine::Transform* parent, const glm::vec4& pieceColor,
                                                         const glm::vec4& particlesColor, float removeDelay) {
    // Spawning comes first because the tint belongs to the copy, not the template. The systems may
    // already be playing in the template's colours at that point; PlayColor clears and restarts
    // them. A failed spawn needs no check here, as PlayColor ignores null.
    engine::GameObject* copy = SpawnParticle(type, parent, removeDelay);
    PlayColor(copy, pieceMaterial, pieceColor, particlesColor);
    return copy;
}
engine::GameObject* ParticlesManager::SpawnColorParticle(EParticleType type,
                                                         const std::shared_ptr<engine::Material>& pieceMaterial,
                                                         const glm::vec3& position, const glm::quat& rotation,
                                                         const glm::vec4& pieceColor, const glm::vec4& particlesColor,
                                                         float removeDelay) {
    engine::GameObject* copy = SpawnParticle(type, position, rotation, removeDelay);
    PlayColor(copy, pieceMaterial, pieceColor, particlesColor);
    return copy;
}
engine::GameObject* ParticlesManager::SpawnColorParticle(EParticleType type,
                                                         const std::shared_ptr<engine::Material>& pieceMaterial,
                                                         const glm::vec3& position, const glm::vec4& pieceColor,
                                                         const glm::vec4& particlesColor, float removeDelay) {
    return SpawnColorParticle(type, pieceMaterial, position, engine::kNoRotation, pieceColor, particlesColor, removeDelay);
}
engine::GameObject* ParticlesManager::SpawnColorParticle(EParticleType type,
                                                         const std::shared_ptr<engine::Material>& pieceMaterial,
                                                         const glm::vec4& pieceColor, const glm::vec4& particlesColor,
                                                         float removeDelay) {
    return SpawnColorParticle(type, pieceMaterial, glm::vec3(0.0f), engine::kNoRotation, pieceColor, particlesColor,
                              removeDelay);
}

// Same steps as SpawnColorParticle, but the template comes from the merge table, and the warning
// says "merge effect" so that its index is not mistaken for an effect kind.
engine::GameObject* ParticlesManager::SpawnMergeParticle(EMergeType type,
                                                         const std::shared_ptr<engine::Material>& pieceMaterial,
                                                         const glm::vec4& pieceColor, const glm::vec4& particlesColor,
                                                         const glm::vec3& position, float removeDelay) {
    engine::GameObject* copy =
        Spawn(GetMergeFx(type), "merge effect", static_cast<int>(type), nullptr, position, engine::kNoRotation, removeDelay);
    PlayColor(copy, pieceMaterial, pieceColor, particlesColor);
    return copy;
}

// No tint is applied and no copy is returned, so removeDelay should be above 0: the caller has no
// pointer with which to release the copy later.
void ParticlesManager::SpawnCheeringFx(ECheeringType cheeringType, const glm::vec3& position, float removeDelay) {
    const size_t i = static_cast<size_t>(cheeringType);
    if (i >= _cheeringEntry.size()) return;
    engine::GameObject* templateObject = _cheeringEntry[i].particleSystemEntry.particleObj.Get();
    // Tested here as well as in Spawn to keep a cheering kind without a template quiet. A missing
    // pool system still logs the warning.
    if (!templateObject) return;
    Spawn(templateObject, "cheering effect", static_cast<int>(i), nullptr, position, engine::kNoRotation, removeDelay);
}

engine::GameObject* ParticlesManager::GetParticleFx(EParticleType type) const {
    // The cast to an unsigned type lets one comparison reject both ends: a negative value becomes
    // huge, and COUNT equals the table size. Either gives null, which Spawn reports as a missing
    // template.
    const size_t i = static_cast<size_t>(type);
    return i < _fxEntry.size() ? _fxEntry[i].particleSystemEntry.particleObj.Get() : nullptr;
}

engine::GameObject* ParticlesManager::GetMergeFx(EMergeType type) const {
    const size_t i = static_cast<size_t>(type);
    return i < _mergeEntry.size() ? _mergeEntry[i].particleSystemEntry.particleObj.Get() : nullptr;
}

// For copies spawned without a delay, or to be taken back by hand. Does nothing for a null
// particle or before a pool system is set.
void ParticlesManager::RemoveParticle(engine::GameObject* particle, float delay) {
    Ostrel::PoolSystem* pool = PoolSystem();
    if (!pool || !particle) return;
    if (delay > 0.0f) pool->Release(particle, delay);
    else pool->Release(particle);
}

void ParticlesManager::PlayColor(engine::GameObject* particle, const std::shared_ptr<engine::Material>& pieceMaterial,
                                 const glm::vec4& pieceColor, const glm::vec4& particlesColor) {
    if (!particle) return;
    // A copy without the component is left alone and keeps the template's colours. The pieces
    // colour and material go to one set of systems, the particles colour to the other; then all of
    // the copy's systems restart.
    if (auto* fx = particle->GetComponent<ParticleColorFx>()) fx->Play(pieceMaterial, pieceColor, particlesColor);
}

namespace ParticlesExtensions {
void SetColor(engine::ParticleSystem& particleSystem, const glm::vec4& color) { particleSystem.SetStartColor(color); }
}  // namespace ParticlesExtensions

}  // namespace Tierfall
