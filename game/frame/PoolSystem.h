// Keeps one pool of pre-made copies per template object: Spawn hands out an inactive copy, Release parks it.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ObjRef.h"
#include "engine/core/Routine.h"
#include "game/frame/SceneObjectPool.h"
#include "game/frame/System.h"

namespace Ostrel {

class PoolSystem : public System {
public:
    // Where parked copies wait, out of every camera's sight.
    static constexpr glm::vec3 PARKED_POSITION{-1000.0f, -1000.0f, -1000.0f};
    // How long an effect template plays off-screen when warmed with preloadParticle.
    static constexpr float PRELOAD_PARTICLE_DELAY = 0.5f;

    // Set in the editor: log the pools' use after changes.
    bool logStatus = false;

    PoolSystem() = default;
    PoolSystem(const PoolSystem&) = delete;  // owns its pools

    // Creates the template's pool of `size` inactive copies under parent, unless it has one already.
    void WarmPool(engine::GameObject* templateObject, int size, engine::Transform* parent);
    void WarmPool(engine::GameObject* templateObject, int size, engine::Transform* parent, bool preloadParticle);

    // A copy at the world origin with identity rotation, parent unchanged.
    engine::GameObject* Spawn(engine::GameObject* templateObject);
    engine::GameObject* Spawn(engine::GameObject* templateObject, const glm::vec3& position,
                              const glm::quat& rotation);
    // Re-parented first (keeping its world placement) when parent is given.
    engine::GameObject* Spawn(engine::GameObject* templateObject, const glm::vec3& position,
                              const glm::quat& rotation, engine::Transform* parent);
    // Under parent at local position zero, identity world rotation.
    engine::GameObject* Spawn(engine::GameObject* templateObject, engine::Transform* parent);

    void Release(engine::GameObject* clone);
    // Leaves the copy out until delay seconds of game time have passed.
    void Release(engine::GameObject* clone, float delay);

    bool IsPoolCreated(const engine::GameObject* templateObject) const;
    // The template's pool, or null.
    const SceneObjectPool* PoolOf(const engine::GameObject* templateObject) const;
    // Items held by every pool, in use or parked: what a long run watches for unbounded growth.
    int TotalItems() const;

    void OnUpdate() override;

private:
    engine::GameObject* SpawnPlaced(engine::GameObject* templateObject, engine::Transform* parent,
                                    bool atParentOrigin, const glm::vec3& position, const glm::quat& rotation);
    engine::Routine PreloadParticle(engine::ObjRef<engine::GameObject> templateObject, float delay);
    engine::Routine ReleaseLater(engine::ObjRef<engine::GameObject> clone, float delay);

    std::unordered_map<uint64_t, std::unique_ptr<SceneObjectPool>> templateLookup;  // template -> its pool
    std::unordered_map<uint64_t, SceneObjectPool*> instanceLookup;                // handed-out copy -> its pool
    std::vector<SceneObjectPool*> _poolsInOrder;                                  // for the status log
    bool dirty = false;
};

}  // namespace Ostrel
