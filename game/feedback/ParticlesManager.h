// Keeps the particle-effect templates by kind, warms a pool for each, and spawns pooled copies at a place or
// under a parent, tinted with a ball's colours and handed back to the pool after a delay.
#pragma once

#include <array>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ObjRef.h"
#include "game/base/ParticleTypes.h"
#include "game/frame/System.h"

namespace engine {
class Material;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace Ostrel {
class PoolSystem;
}

namespace Tierfall {

class ParticlesManager : public Ostrel::System {
public:
    // The kinds live in the base layer, where the tuning records name them too.
    using EParticleType = Tierfall::EParticleType;
    using EMergeType = Tierfall::EMergeType;
    using ECheeringType = Tierfall::ECheeringType;

    struct ParticleSystemEntry {
        engine::ObjRef<engine::GameObject> particleObj;  // the effect's template
        int poolNumberElements = 10;
        bool preloadParticle = false;
    };
    struct FxSystemEntry {
        EParticleType type = EParticleType::DESTROY_PIECE;
        ParticleSystemEntry particleSystemEntry;
    };
    struct MergeSystemEntry {
        EMergeType type = EMergeType::MERGE_1;
        ParticleSystemEntry particleSystemEntry;
    };
    struct CheeringSystemEntry {
        ECheeringType type = ECheeringType::CHEERING_1;
        ParticleSystemEntry particleSystemEntry;
    };

    /// Entries typed in order, without templates.
    ParticlesManager();
    ParticlesManager(const ParticlesManager&) = delete;

    /// Stores the pool system and warms a pool per entry that has a template, with the entry's own values.
    void CreatePoolParticles(Ostrel::PoolSystem* poolSystem, engine::Transform* poolParent);

    // Spawning: a pooled copy of the kind's template, released again after removeDelay seconds when above 0.
    // Each returns null (with a log line) when the kind has no template or there is no pool system.
    engine::GameObject* SpawnParticle(EParticleType type, engine::Transform* parent, float removeDelay);
    engine::GameObject* SpawnParticle(EParticleType type, const glm::vec3& position, const glm::quat& rotation,
                                      float removeDelay);
    engine::GameObject* SpawnParticle(EParticleType type, const glm::vec3& position, float removeDelay);
    engine::GameObject* SpawnParticle(EParticleType type, float removeDelay);
    engine::GameObject* SpawnColorParticle(EParticleType type, const std::shared_ptr<engine::Material>& pieceMaterial,
                                           engine::Transform* parent, const glm::vec4& pieceColor,
                                           const glm::vec4& particlesColor, float removeDelay);
    engine::GameObject* SpawnColorParticle(EParticleType type, const std::shared_ptr<engine::Material>& pieceMaterial,
                                           const glm::vec3& position, const glm::quat& rotation,
                                           const glm::vec4& pieceColor, const glm::vec4& particlesColor,
                                           float removeDelay);
    engine::GameObject* SpawnColorParticle(EParticleType type, const std::shared_ptr<engine::Material>& pieceMaterial,
                                           const glm::vec3& position, const glm::vec4& pieceColor,
                                           const glm::vec4& particlesColor, float removeDelay);
    engine::GameObject* SpawnColorParticle(EParticleType type, const std::shared_ptr<engine::Material>& pieceMaterial,
                                           const glm::vec4& pieceColor, const glm::vec4& particlesColor,
                                           float removeDelay);
    engine::GameObject* SpawnMergeParticle(EMergeType type, const std::shared_ptr<engine::Material>& pieceMaterial,
                                           const glm::vec4& pieceColor, const glm::vec4& particlesColor,
                                           const glm::vec3& position, float removeDelay);
    /// Nothing at all when the kind has no template.
    void SpawnCheeringFx(ECheeringType cheeringType, const glm::vec3& position, float removeDelay);

    engine::GameObject* GetParticleFx(EParticleType type) const;
    engine::GameObject* GetMergeFx(EMergeType type) const;

    /// Hands the copy back to its pool after `delay` seconds (at once when 0 or less).
    void RemoveParticle(engine::GameObject* particle, float delay);
    /// Tints and plays the copy through its ParticleColorFx, if it has one.
    static void PlayColor(engine::GameObject* particle, const std::shared_ptr<engine::Material>& pieceMaterial, const glm::vec4& pieceColor,
                          const glm::vec4& particlesColor);

    // Editor-set lists.
    std::array<FxSystemEntry, static_cast<size_t>(EParticleType::COUNT)> _fxEntry;
    std::array<MergeSystemEntry, static_cast<size_t>(EMergeType::COUNT)> _mergeEntry;
    std::array<CheeringSystemEntry, static_cast<size_t>(ECheeringType::COUNT)> _cheeringEntry;

private:
    engine::GameObject* Spawn(engine::GameObject* templateObject, const char* kind, int index,
                              engine::Transform* parent, const glm::vec3& position, const glm::quat& rotation,
                              float removeDelay);

    Ostrel::PoolSystem* PoolSystem() const;
    engine::ObjRef<Ostrel::PoolSystem> _poolSystem;
};

namespace ParticlesExtensions {
/// The system's start colour becomes this one colour.
void SetColor(engine::ParticleSystem& particleSystem, const glm::vec4& color);
}

}  // namespace Tierfall
