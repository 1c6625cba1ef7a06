/*
 * Lends out copies of template objects and takes them back. WarmPool must have built a template's
 * pool before Spawn is called for it, or Spawn logs an error and returns null. The Spawn overloads
 * all go through SpawnPlaced, which takes a copy from the pool, places it, switches it on and
 * records its pool in instanceLookup; Release needs that record to find the way back. Both maps
 * are keyed by PoolKeyOf, so an object that reuses a destroyed one's slot is not mistaken for it.
 */
#include "game/frame/PoolSystem.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Ostrel {

void PoolSystem::WarmPool(engine::GameObject* templateObject, int size, engine::Transform* parent) {
    WarmPool(templateObject, size, parent, false);
}

void PoolSystem::WarmPool(engine::GameObject* templateObject, int size, engine::Transform* parent,
                          bool preloadParticle) {
    if (!templateObject) {
        engine::Debug::LogError("PoolSystem: WarmPool was given no template");
        return;
    }
    // A second warm of the same template changes nothing: the first call's size and parent stay in
    // force.
    if (IsPoolCreated(templateObject)) return;
    auto pool = std::make_unique<SceneObjectPool>(templateObject, parent, size);
    // The raw pointer is taken before the move empties `pool`. It stays valid because the map owns
    // the pool through a unique_ptr, so a rehash does not move the pool itself.
    _poolsInOrder.push_back(pool.get());
    templateLookup.emplace(PoolKeyOf(*templateObject), std::move(pool));
    if (preloadParticle) StartCoroutine(PreloadParticle(templateObject, PRELOAD_PARTICLE_DELAY));
    dirty = true;
}

// Plays the effect once far away, so that its first real use does not stall on loading.
engine::Routine PoolSystem::PreloadParticle(engine::ObjRef<engine::GameObject> templateObject, float delay) {
    if (!templateObject) co_return;
    templateObject->GetTransform().SetLocalPosition(PARKED_POSITION);
    templateObject->SetActive(true);
    co_await engine::WaitForSeconds{delay};
    // The template may have been destroyed during the wait, so the handle is tested again before
    // use.
    if (!templateObject) co_return;
    templateObject->SetActive(false);
    templateObject->GetTransform().SetLocalPosition(glm::vec3(0.0f));
}

engine::GameObject* PoolSystem::Spawn(engine::GameObject* templateObject) {
    return SpawnPlaced(templateObject, nullptr, false, glm::vec3(0.0f), engine::kNoRotation);
}

engine::GameObject* PoolSystem::Spawn(engine::GameObject* templateObject, const glm::vec3& position,
                                      const glm::quat& rotation) {
    return SpawnPlaced(templateObject, nullptr, false, position, rotation);
}

engine::GameObject* PoolSystem::Spawn(engine::GameObject* templateObject, const glm::vec3& position,
                                      const glm::quat& rotation, engine::Transform* parent) {
    return SpawnPlaced(templateObject, parent, false, position, rotation);
}

engine::GameObject* PoolSystem::Spawn(engine::GameObject* templateObject, engine::Transform* parent) {
    return SpawnPlaced(templateObject, parent, true, glm::vec3(0.0f), engine::kNoRotation);
}

engine::GameObject* PoolSystem::SpawnPlaced(engine::GameObject* templateObject, engine::Transform* parent,
                                            bool atParentOrigin, const glm::vec3& position,
                                            const glm::quat& rotation) {
    // A null template gives the same end() as an unknown one, so a single error path serves both.
    auto found = templateObject ? templateLookup.find(PoolKeyOf(*templateObject)) : templateLookup.end();
    if (found == templateLookup.end()) {
        engine::Debug::LogError("PoolSystem: no pool was warmed for the template " +
                                (templateObject ? templateObject->Name() : std::string("null")));
        return nullptr;
    }
    SceneObjectPool* pool = found->second.get();
    // With two copies and lastIndex 0, the first call hands out index 1, the second index 0; a
    // third, with both still out, creates index 2 and hands that out.
    engine::GameObject* copy = pool->GetItem().Get();
    if (!copy) {
        engine::Debug::LogError("PoolSystem: a pooled copy of " + templateObject->Name() + " was destroyed");
        return nullptr;
    }
    engine::Transform& transform = copy->GetTransform();
    // Parenting comes before placement, since the local position set below is relative to the new
    // parent. Without a parent argument the copy stays where the pool keeps it.
    if (parent) transform.SetParent(parent, true);
    if (atParentOrigin) {
        transform.SetLocalPosition(glm::vec3(0.0f));
        transform.SetRotation(engine::kNoRotation);
    } else {
        transform.SetPositionAndRotation(position, rotation);
    }
    // Switched on only after it is placed, so the copy does not become active at its parked
    // position.
    copy->SetActive(true);
    instanceLookup[PoolKeyOf(*copy)] = pool;
    dirty = true;
    return copy;
}

void PoolSystem::Release(engine::GameObject* clone) {
    if (!clone) {
        engine::Debug::LogWarning("No pool contains the object: null");
        return;
    }
    clone->SetActive(false);
    const uint64_t key = PoolKeyOf(*clone);
    auto found = instanceLookup.find(key);
    if (found == instanceLookup.end()) {
        engine::Debug::LogWarning("No pool contains the object: " + clone->Name());
        return;
    }
    SceneObjectPool* pool = found->second;
    clone->GetTransform().SetPosition(PARKED_POSITION);
    // Frees the copy's container and then, through ItemReleased, moves the copy back under the
    // pool's parent.
    pool->ReleaseItem(clone);
    instanceLookup.erase(key);  // by key: the release may have run callbacks that changed the map
    dirty = true;
}

// The pointer becomes an ObjRef parameter held by the coroutine, so a copy destroyed during the
// delay reads as null and is skipped.
void PoolSystem::Release(engine::GameObject* clone, float delay) { StartCoroutine(ReleaseLater(clone, delay)); }

engine::Routine PoolSystem::ReleaseLater(engine::ObjRef<engine::GameObject> clone, float delay) {
    co_await engine::WaitForSeconds{delay};
    if (engine::GameObject* copy = clone.Get()) Release(copy);
}

bool PoolSystem::IsPoolCreated(const engine::GameObject* templateObject) const {
    return PoolOf(templateObject) != nullptr;
}

const SceneObjectPool* PoolSystem::PoolOf(const engine::GameObject* templateObject) const {
    if (!templateObject) return nullptr;
    auto found = templateLookup.find(PoolKeyOf(*templateObject));
    return found == templateLookup.end() ? nullptr : found->second.get();
}

int PoolSystem::TotalItems() const {
    int total = 0;
    for (const SceneObjectPool* pool : _poolsInOrder) total += pool->Count();
    return total;
}

void PoolSystem::OnUpdate() {
    // While logStatus is off, dirty stays set, so switching it on later logs the current state at
    // the next update.
    if (!logStatus || !dirty) return;
    for (const SceneObjectPool* pool : _poolsInOrder) {
        const engine::GameObject* templ = pool->Template();
        engine::Debug::Log("[Pool] " + (templ ? templ->Name() : std::string("null")) + ": " +
                           std::to_string(pool->CountUsedItems()) + " in use of " + std::to_string(pool->Count()));
    }
    dirty = false;
}

}  // namespace Ostrel
