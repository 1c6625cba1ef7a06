// What the physics scene's sources share: the Bullet objects of one scene and the callbacks Bullet calls (which
// read, never change, the world), the records of touching pairs and pending events, and the small lookups
// from Bullet objects to our colliders that all of them use.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/ObjRef.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerTable.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsProxy.h"
#include "engine/physics/detail/TriggerOverlap.h"

namespace engine::detail {

// Points closer than this count as touching (a contact offset); Bullet keeps points a little further apart.
constexpr float kTouchDistance = 0.01f;
// Overlap that resting contacts may keep: far below what shows, and enough to keep piles still.
constexpr float kContactSlop = 0.003f;

inline PhysicsProxy* ProxyOf(const btCollisionObject* object) {
    return object ? static_cast<PhysicsProxy*>(object->getUserPointer()) : nullptr;
}

inline PhysicsProxy* ProxyOf(const btBroadphaseProxy* proxy) {
    return proxy ? ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)) : nullptr;
}

inline bool ShouldPair(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
    const PhysicsProxy* pa = ProxyOf(a);
    const PhysicsProxy* pb = ProxyOf(b);
    return pa && pb && detail::ShouldPair(*pa, *pb);
}

struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return ShouldPair(a, b);
    }
};

// The collider of a compound child, a direct shape or a triangle of a mesh: the nearest shape with an owner.
inline Collider* ColliderOfWrapper(const btCollisionObjectWrapper* wrapper) {
    for (; wrapper; wrapper = wrapper->m_parent)
        if (void* owner = wrapper->getCollisionShape()->getUserPointer()) return static_cast<Collider*>(owner);
    return nullptr;
}

// The collider that a contact point or query hit on `object` belongs to; `child` is a compound child index.
inline Collider* ColliderOfHit(const btCollisionObject* object, int child) {
    const PhysicsProxy* proxy = ProxyOf(object);
    if (!proxy) return nullptr;
    if (proxy->collider) return proxy->collider;
    const btCollisionShape* shape = object->getCollisionShape();
    if (!shape->isCompound()) return nullptr;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (child < 0 || child >= compound->getNumChildShapes()) return nullptr;
    return static_cast<Collider*>(compound->getChildShape(child)->getUserPointer());
}

inline int LayerOf(const Collider& collider) { return LayerTable::Clamp(collider.GetGameObject().Layer()); }

inline bool SameObject(const Collider& collider, const Rigidbody& body) {
    return &collider.GetGameObject() == &body.GetGameObject();
}

template <class T>
void EraseValue(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Collects the collision objects whose broadphase boxes overlap a box.
struct AabbCollector final : btBroadphaseAabbCallback {
    std::vector<btCollisionObject*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// A closest-points pass between two shapes that only records whether they overlap.
struct OverlapResult final : btManifoldResult {
    bool hit = false;
    OverlapResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) : btManifoldResult(a, b) {}
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        if (depth <= 0.0f) hit = true;
    }
};

}  // namespace engine::detail

namespace engine {

template <class T>
void PhysicsScene::ListAdd(std::vector<T*>& list, T& item) {
    item._listIndex = static_cast<int>(list.size());
    list.push_back(&item);
}

template <class T>
void PhysicsScene::ListRemove(std::vector<T*>& list, T& item) {
    int i = item._listIndex;
    if (i < 0 || i >= static_cast<int>(list.size()) || list[static_cast<size_t>(i)] != &item) {
        auto it = std::find(list.begin(), list.end(), &item);
        if (it == list.end()) return;
        i = static_cast<int>(it - list.begin());
    }
    list[static_cast<size_t>(i)] = list.back();
    list[static_cast<size_t>(i)]->_listIndex = i;
    list.pop_back();
    item._listIndex = -1;
}

// Bullet objects of one scene, and the callbacks Bullet calls (which read, never change, the world).
struct PhysicsScene::Bullet {
    // Bullet updates the box of every awake object every substep, and a trigger stays awake (a ball's trigger
    // follows the ball, an area sees what sleeps in it). For a trigger that has not moved since its last box
    // update the new box is the old one, and the broadphase's update then only moves the proxy to the current
    // stage's list (keeping it in the tree of moving proxies) and counts the call: this world does just that,
    // so the tree, the pairs and their order stay what Bullet's own update leaves.
    struct World final : btDiscreteDynamicsWorld {
        using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
        static inline bool reuseBoxes = true;  // off only to compare against Bullet's own update
        void updateAabbs() override;

        // Each substep makes a contact ahead of every fast body about to hit something and lets go of it only
        // at the start of the next, so between steps such a contact may name a body that has left the world,
        // and been freed, since.
        bool IsPredicted(const btPersistentManifold* manifold) const {
            return m_predictiveManifolds.findLinearSearch(const_cast<btPersistentManifold*>(manifold)) !=
                   m_predictiveManifolds.size();
        }
    };

    btDefaultCollisionConfiguration config;
    detail::TriggerOverlapFuncs triggerOverlap;  // before the dispatcher that points at it
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btEmptyShape empty;
    detail::PairFilter filter;
    World world{&dispatcher, &broadphase, &solver, &config};
    btCollisionObject probe;  // carries query shapes through Bullet's pair tests

    // Material mixing for each new contact point, and which compound children touched.
    static bool ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) {
        const detail::PhysicsProxy* p0 = detail::ProxyOf(w0->getCollisionObject());
        const detail::PhysicsProxy* p1 = detail::ProxyOf(w1->getCollisionObject());
        if (!p0 || !p1) return false;
        Collider* c0 = p0->collider ? p0->collider : detail::ColliderOfWrapper(w0);
        Collider* c1 = p1->collider ? p1->collider : detail::ColliderOfWrapper(w1);
        if (!c0 || !c1) return false;
        if (!p0->collider) point.m_index0 = c0->_childIndex;
        if (!p1->collider) point.m_index1 = c1->_childIndex;
        Mix(point, *c0, *c1, p0->scene->_settings.rollingFriction);
        return false;
    }

    static void Mix(btManifoldPoint& point, const Collider& a, const Collider& b, float rolling) {
        const PhysicMaterial& ma = a.EffectiveMaterial();
        const PhysicMaterial& mb = b.EffectiveMaterial();
        point.m_combinedFriction =
            PhysicMaterial::Combine(ma.DynamicFriction(), ma.FrictionCombine(), mb.DynamicFriction(), mb.FrictionCombine());
        point.m_combinedRestitution =
            PhysicMaterial::Combine(ma.Bounciness(), ma.BounceCombine(), mb.Bounciness(), mb.BounceCombine());
        point.m_combinedRollingFriction = rolling;
        point.m_combinedSpinningFriction = rolling;
    }

    // Object filter for queries: what a caller's mask and trigger choice let through.
    struct QueryFilter {
        uint32_t mask;
        bool triggers;
        bool Accept(const Collider& c) const {
            return c._scene && ((mask >> detail::LayerOf(c)) & 1u) && (triggers || !c._isTrigger);
        }
        bool AcceptObject(const btCollisionObject* object) const {
            const detail::PhysicsProxy* p = detail::ProxyOf(object);
            if (!p) return false;
            if (p->collider) return Accept(*p->collider);
            return p->occupied != 0;  // a compound body: its children are tested one by one
        }
    };

    struct ClosestRay final : btCollisionWorld::RayResultCallback {
        QueryFilter filter;
        Collider* collider = nullptr;
        btVector3 normal{0, 0, 0};
        explicit ClosestRay(QueryFilter f) : filter(f) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return filter.AcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = detail::ColliderOfHit(r.m_collisionObject, child);
            if (!c || !filter.Accept(*c) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            collider = c;
            normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
    };

    struct ClosestSweep final : btCollisionWorld::ConvexResultCallback {
        QueryFilter filter;
        const std::vector<Collider*>* excluded = nullptr;  // sorted: what the sphere overlaps at its start
        Collider* collider = nullptr;
        btVector3 point{0, 0, 0};
        btVector3 normal{0, 0, 0};
        explicit ClosestSweep(QueryFilter f) : filter(f) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return filter.AcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            Collider* c = detail::ColliderOfHit(r.m_hitCollisionObject, child);
            if (!c || !filter.Accept(*c) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
            if (excluded && std::binary_search(excluded->begin(), excluded->end(), c)) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            collider = c;
            point = r.m_hitPointLocal;  // Bullet reports it in world space despite the name
            normal = normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return r.m_hitFraction;
        }
    };

    // A pair of two objects that have both rested since before the last substep already holds what its test
    // gives for their poses: a trigger's test is a function of the two poses and shapes, and a pair of two
    // solids at rest is one of two sleeping or static objects, which Bullet skips anyway. Bullet cannot skip
    // what it thinks awake, and a trigger on a body stays awake so that it sees bodies that sleep inside it:
    // without this, every resting ball's trigger is tested against its neighbours and the areas every substep.
    // A pair without an algorithm yet has never been tested, so it is.
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
        if (pair.m_algorithm) {
            const detail::PhysicsProxy* p0 = detail::ProxyOf(pair.m_pProxy0);
            const detail::PhysicsProxy* p1 = detail::ProxyOf(pair.m_pProxy1);
            if (p0 && p1 && p0->scene && p0->scene == p1->scene) {
                const uint32_t now = p0->scene->_substep;
                if (p0->movedAt + 2 <= now && p1->movedAt + 2 <= now) return;
            }
        }
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    }

    Bullet() {
        detail::InstallTriggerOverlap(dispatcher, config, triggerOverlap);
        dispatcher.setNearCallback(&Bullet::NearCallback);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // Sleeping and static objects keep their boxes; the scene updates them when it moves such an object.
        world.setForceUpdateAllAabbs(false);
        world.getDispatchInfo().m_allowedCcdPenetration = 0.0f;
        // Contacts count as closed a hair before the shapes meet. Without it, the position correction pushes
        // apart every resting contact a little each substep, and a pile keeps trembling and never sleeps.
        world.getSolverInfo().m_linearSlop = detail::kContactSlop;
        gContactAddedCallback = &Bullet::ContactAdded;  // process-wide, only called for our objects
    }

    // Closest-points test of the probe's shape at `probeTransform` against one shape of `owner`.
    bool Overlaps(const btCollisionShape& probeShape, const btTransform& probeTransform, const btCollisionShape& shape,
                  const btTransform& shapeTransform, const btCollisionObject& owner) {
        probe.setCollisionShape(const_cast<btCollisionShape*>(&probeShape));
        probe.setWorldTransform(probeTransform);
        btCollisionObjectWrapper wa(nullptr, &probeShape, &probe, probeTransform, -1, -1);
        btCollisionObjectWrapper wb(nullptr, &shape, &owner, shapeTransform, -1, -1);
        btCollisionAlgorithm* algorithm = dispatcher.findAlgorithm(&wa, &wb, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
        if (!algorithm) return false;
        detail::OverlapResult result(&wa, &wb);
        result.m_closestPointDistanceThreshold = 0.0f;
        algorithm->processCollision(&wa, &wb, world.getDispatchInfo(), &result);
        algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(algorithm);
        return result.hit;
    }
};

// A touching pair of colliders; a and b are ordered by serial.
struct PhysicsScene::Pair {
    uint64_t key = 0;
    Collider* a = nullptr;  // valid while the list is the one being built
    Collider* b = nullptr;
    ObjRef<Collider> refA;
    ObjRef<Collider> refB;
    ObjRef<GameObject> bodyObjectA;  // the body's object when it is not the collider's own
    ObjRef<GameObject> bodyObjectB;
    const btPersistentManifold* manifold = nullptr;
    bool aIsBody0 = true;
    bool trigger = false;
};

struct PhysicsScene::PendingEvent {
    enum class Type : uint8_t { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit, TriggerStay };
    struct Point {
        glm::vec3 position;
        glm::vec3 normalToA;  // from b towards a
        float separation;
    };
    Type type = Type::CollisionEnter;
    ObjRef<Collider> a;
    ObjRef<Collider> b;
    ObjRef<GameObject> bodyObjectA;
    ObjRef<GameObject> bodyObjectB;
    int contactCount = 0;
    std::array<Point, Collision::kMaxContacts> points{};
    glm::vec3 velocityA{0.0f};
    glm::vec3 velocityB{0.0f};
    glm::vec3 impulseOnA{0.0f};
};

}  // namespace engine
