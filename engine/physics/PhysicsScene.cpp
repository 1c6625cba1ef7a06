#include "engine/physics/PhysicsScene.h"

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TriggerStayListener.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/SceneAccess.h"
#include "engine/physics/detail/TriggerOverlap.h"

namespace engine {

using detail::PhysicsProxy;
using detail::ToBt;
using detail::ToGlm;
using detail::Finite;

namespace {

// Points closer than this count as touching (a contact offset); Bullet keeps points a little further apart.
constexpr float kTouchDistance = 0.01f;
constexpr int kAllGroups = -1;
// Overlap that resting contacts may keep: far below what shows, and enough to keep piles still.
constexpr float kContactSlop = 0.003f;

PhysicsProxy* ProxyOf(const btCollisionObject* object) {
    return object ? static_cast<PhysicsProxy*>(object->getUserPointer()) : nullptr;
}

PhysicsProxy* ProxyOf(const btBroadphaseProxy* proxy) {
    return proxy ? ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)) : nullptr;
}

bool ShouldPair(const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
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
Collider* ColliderOfWrapper(const btCollisionObjectWrapper* wrapper) {
    for (; wrapper; wrapper = wrapper->m_parent)
        if (void* owner = wrapper->getCollisionShape()->getUserPointer()) return static_cast<Collider*>(owner);
    return nullptr;
}

// The collider that a contact point or query hit on `object` belongs to; `child` is a compound child index.
Collider* ColliderOfHit(const btCollisionObject* object, int child) {
    const PhysicsProxy* proxy = ProxyOf(object);
    if (!proxy) return nullptr;
    if (proxy->collider) return proxy->collider;
    const btCollisionShape* shape = object->getCollisionShape();
    if (!shape->isCompound()) return nullptr;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (child < 0 || child >= compound->getNumChildShapes()) return nullptr;
    return static_cast<Collider*>(compound->getChildShape(child)->getUserPointer());
}

int LayerOf(const Collider& collider) { return LayerTable::Clamp(collider.GetGameObject().Layer()); }

bool SameObject(const Collider& collider, const Rigidbody& body) {
    return &collider.GetGameObject() == &body.GetGameObject();
}

}  // namespace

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

namespace {

template <class T>
void EraseValue(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Bullet scales velocity by (1 - d)^dt each substep; drag asks for 1 / (1 + drag * dt).
float DampingFor(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    double kept = 1.0 / (1.0 + static_cast<double>(drag) * dt);
    return static_cast<float>(std::clamp(1.0 - std::pow(kept, 1.0 / dt), 0.0, 1.0));
}


// A sphere at `centre` (in the box's own frame) touches a box of half extents `half` centred at the origin.
bool SphereTouchesBox(const btVector3& centre, const btVector3& half, float radius) {
    const btVector3 nearest(std::clamp(centre.x(), -half.x(), half.x()), std::clamp(centre.y(), -half.y(), half.y()),
                            std::clamp(centre.z(), -half.z(), half.z()));
    return (centre - nearest).length2() <= radius * radius;
}

// Overlap results go to the caller's span, or are appended when a growing list is given.
void KeepOverlap(Collider& c, std::span<Collider*> fixed, std::vector<Collider*>* growing, size_t& count) {
    if (growing) {
        growing->push_back(&c);
    } else {
        fixed[count] = &c;
    }
    ++count;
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

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Bullet objects of one scene, and the callbacks Bullet calls (which read, never change, the world).

struct PhysicsScene::Bullet {
    btDefaultCollisionConfiguration config;
    detail::TriggerOverlapFuncs triggerOverlap;  // before the dispatcher that points at it
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btEmptyShape empty;
    PairFilter filter;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btCollisionObject probe;  // carries query shapes through Bullet's pair tests

    // Material mixing for each new contact point, and which compound children touched.
    static bool ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) {
        const PhysicsProxy* p0 = ProxyOf(w0->getCollisionObject());
        const PhysicsProxy* p1 = ProxyOf(w1->getCollisionObject());
        if (!p0 || !p1) return false;
        Collider* c0 = p0->collider ? p0->collider : ColliderOfWrapper(w0);
        Collider* c1 = p1->collider ? p1->collider : ColliderOfWrapper(w1);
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
            return c._scene && ((mask >> LayerOf(c)) & 1u) && (triggers || !c._isTrigger);
        }
        bool AcceptObject(const btCollisionObject* object) const {
            const PhysicsProxy* p = ProxyOf(object);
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
            Collider* c = ColliderOfHit(r.m_collisionObject, child);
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
            Collider* c = ColliderOfHit(r.m_hitCollisionObject, child);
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

    Bullet() {
        detail::InstallTriggerOverlap(dispatcher, config, triggerOverlap);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // Sleeping and static objects keep their boxes; the scene updates them when it moves such an object.
        world.setForceUpdateAllAabbs(false);
        world.getDispatchInfo().m_allowedCcdPenetration = 0.0f;
        // Contacts count as closed a hair before the shapes meet. Without it, the position correction pushes
        // apart every resting contact a little each substep, and a pile keeps trembling and never sleeps.
        world.getSolverInfo().m_linearSlop = kContactSlop;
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
        OverlapResult result(&wa, &wb);
        result.m_closestPointDistanceThreshold = 0.0f;
        algorithm->processCollision(&wa, &wb, world.getDispatchInfo(), &result);
        algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(algorithm);
        return result.hit;
    }
};

btDiscreteDynamicsWorld& detail::SceneAccess::BulletWorld(PhysicsScene& scene) { return scene._bt->world; }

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

// ---------------------------------------------------------------------------------------------------------
// Construction and settings.

PhysicsScene::PhysicsScene(std::string name, PhysicsWorld* owner)
    : _name(std::move(name)), _owner(owner), _bt(std::make_unique<Bullet>()) {
    _layerVersion = LayerTable::Version();
    _materialVersion = PhysicMaterial::Version();
    SetSettings(_settings);
}

PhysicsScene::~PhysicsScene() { EvictAll(nullptr); }

void PhysicsScene::SetSettings(const PhysicsSettings& settings) {
    SetGravity(settings.gravity);
    SetSleepThreshold(settings.sleepThreshold);
    SetDefaultSolverIterations(settings.defaultSolverIterations);
    SetSubstep(settings.substep);
    SetRollingFriction(settings.rollingFriction);
    SetSleepTime(settings.sleepTime);
    SetBounceThreshold(settings.bounceThreshold);
    SetQueriesHitTriggers(settings.queriesHitTriggers);
}

void PhysicsScene::SetGravity(const glm::vec3& gravity) {
    if (!Finite(gravity)) {
        Debug::LogWarning("Physics: gravity is not a finite vector; keeping the current one");
        return;
    }
    _settings.gravity = gravity;
    _bt->world.setGravity(ToBt(gravity));
    for (Rigidbody* body : _bodies) ApplyBodyGravity(*body);
}

void PhysicsScene::SetSleepThreshold(float threshold) {
    if (!std::isfinite(threshold) || threshold < 0.0f) {
        Debug::LogWarning("Physics: sleep threshold " + std::to_string(threshold) + " is not valid; using 0.005");
        threshold = 0.005f;
    }
    _settings.sleepThreshold = threshold;
    for (Rigidbody* body : _bodies) ApplyBodySleeping(*body);
}

void PhysicsScene::SetDefaultSolverIterations(int iterations) {
    if (iterations < 1 || iterations > 1000) {
        int used = std::clamp(iterations, 1, 1000);
        Debug::LogWarning("Physics: solver iterations " + std::to_string(iterations) + " out of range; using " +
                          std::to_string(used));
        iterations = used;
    }
    _settings.defaultSolverIterations = iterations;
    _bt->world.getSolverInfo().m_numIterations = iterations;
}

void PhysicsScene::SetSubstep(float seconds) {
    if (!std::isfinite(seconds) || seconds < 1e-4f || seconds > 1.0f) {
        Debug::LogWarning("Physics: substep " + std::to_string(seconds) + " s is not valid; using 0.005 s");
        seconds = 0.005f;
    }
    _settings.substep = seconds;
}

void PhysicsScene::SetRollingFriction(float friction) {
    if (!std::isfinite(friction) || friction < 0.0f) {
        Debug::LogWarning("Physics: rolling friction " + std::to_string(friction) + " is not valid; using 0");
        friction = 0.0f;
    }
    _settings.rollingFriction = friction;
    _contactsStale = true;
}

void PhysicsScene::SetSleepTime(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        Debug::LogWarning("Physics: sleep time " + std::to_string(seconds) + " s is not valid; using 0.4 s");
        seconds = 0.4f;
    }
    _settings.sleepTime = seconds;
}

void PhysicsScene::SetBounceThreshold(float speed) {
    if (!std::isfinite(speed) || speed < 0.0f) {
        Debug::LogWarning("Physics: bounce threshold " + std::to_string(speed) + " is not valid; using 2");
        speed = 2.0f;
    }
    _settings.bounceThreshold = speed;
    _bt->world.getSolverInfo().m_restitutionVelocityThreshold = speed;
}

int PhysicsScene::AwakeBodyCount() const {
    int n = 0;
    for (const Rigidbody* body : _bodies)
        if (body->Dynamic() && body->_inWorld && body->_rb->isActive()) ++n;
    return n;
}

bool PhysicsScene::HitTriggers(QueryTriggerInteraction triggers) const {
    switch (triggers) {
        case QueryTriggerInteraction::Ignore: return false;
        case QueryTriggerInteraction::Collide: return true;
        case QueryTriggerInteraction::UseGlobal: break;
    }
    return _settings.queriesHitTriggers;
}

PhysicsScene& PhysicsScene::HomeOf(const GameObject& object) { return _owner ? _owner->SceneFor(object) : *this; }

// ---------------------------------------------------------------------------------------------------------
// Membership.

void PhysicsScene::AddBody(Rigidbody& body) {
    const Transform& t = body.GetTransform();
    body._scene = this;
    btRigidBody::btRigidBodyConstructionInfo info(body._mass, nullptr, &_bt->empty, btVector3(0, 0, 0));
    body._rb = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *body._rb;
    body._proxy = PhysicsProxy{};
    body._proxy.scene = this;
    body._proxy.body = &body;
    body._proxy.dynamic = !body._isKinematic;
    rb.setUserPointer(&body._proxy);
    rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    body._syncedPosition = t.Position();
    body._syncedRotation = t.Rotation();
    body._syncedScale = t.LossyScale();
    body._syncedLayer = body.GetGameObject().Layer();
    btTransform pose = ToBt(body._syncedPosition, body._syncedRotation);
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    UpdateMassProps(body);
    ApplyBodyDamping(body);
    ApplyBodyFactors(body);
    ListAdd(_bodies, body);

    // Colliders in its hierarchy that were static or parts of a body further up now belong to this one.
    _scratchColliders.clear();
    body.GetGameObject().GetComponentsInChildren<Collider>(_scratchColliders, false);
    for (Collider* c : _scratchColliders) {
        if (c->_scene != this || c->_placement == Collider::Placement::Pending) continue;
        if (c->_placement == Collider::Placement::None || c->_body == &body) continue;
        if (NearestBody(*c) != &body) continue;
        UnplaceCollider(*c, true);
        c->_placement = Collider::Placement::Pending;
        _pending.push_back(c);
    }
    body._shapeDirty = true;
    _dirtyBodies.push_back(&body);

    for (size_t i = 0; i < _waitingJoints.size();) {
        ConfigurableJoint* joint = _waitingJoints[i];
        if (&joint->GetGameObject() == &body.GetGameObject()) {
            _waitingJoints.erase(_waitingJoints.begin() + static_cast<long>(i));
            AddJoint(*joint);
        } else {
            ++i;
        }
    }
}

void PhysicsScene::RemoveBody(Rigidbody& body) {
    if (body._scene != this) return;
    for (ConfigurableJoint* joint : std::vector<ConfigurableJoint*>(body._joints)) {
        RemoveJoint(*joint);
        joint->_scene = this;
        _waitingJoints.push_back(joint);
    }
    if (body._inWorld) RemoveBodyFromWorld(body);
    for (Collider* c : std::vector<Collider*>(body._triggers)) {
        UnplaceCollider(*c, false);
        c->_placement = Collider::Placement::Pending;
        _pending.push_back(c);
    }
    // The body's shape refers to its colliders' shapes: let go of it before they do.
    body._rb->setCollisionShape(&_bt->empty);
    for (Collider* c : body._colliders) {
        c->_shape.reset();
        c->_body = nullptr;
        c->_childIndex = -1;
        c->_placement = Collider::Placement::Pending;
        _pending.push_back(c);
    }
    body._colliders.clear();
    body._triggers.clear();
    ListRemove(_bodies, body);
    EraseValue(_dirtyBodies, &body);
    EraseValue(_forceBodies, &body);
    EraseValue(_kinematicMovers, &body);
    body._rb.reset();
    body._compound.reset();
    body._scene = nullptr;
    body._shapeDirty = false;
    body._hasPendingForce = false;
    body._hasKinematicTarget = false;
    body._pendingForce = body._pendingTorque = glm::vec3(0.0f);
}

void PhysicsScene::AddCollider(Collider& collider) {
    collider._scene = this;
    collider._placement = Collider::Placement::Pending;
    _pending.push_back(&collider);
}

void PhysicsScene::RemoveCollider(Collider& collider) {
    if (collider._scene != this) return;
    UnplaceCollider(collider, true);
    collider._scene = nullptr;
}

void PhysicsScene::AddJoint(ConfigurableJoint& joint) {
    joint._scene = this;
    Rigidbody* body = joint.GetGameObject().GetComponent<Rigidbody>();
    if (!body || body->_scene != this) {
        _waitingJoints.push_back(&joint);
        return;
    }
    joint._body = body;
    joint._constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*body->_rb, btTransform::getIdentity());
    joint.Apply();
    body->_joints.push_back(&joint);
    if (body->_inWorld) {
        _bt->world.addConstraint(joint._constraint.get(), true);
        joint._inWorld = true;
    }
}

void PhysicsScene::RemoveJoint(ConfigurableJoint& joint) {
    EraseValue(_waitingJoints, &joint);
    if (Rigidbody* body = joint._body) {
        if (joint._inWorld) _bt->world.removeConstraint(joint._constraint.get());
        EraseValue(body->_joints, &joint);
        if (body->_rb) body->_rb->activate(true);
    }
    joint._inWorld = false;
    joint._constraint.reset();
    joint._body = nullptr;
    joint._scene = nullptr;
}

void PhysicsScene::EvictAll(PhysicsScene* target) {
    std::vector<Rigidbody*> bodies = _bodies;
    for (Rigidbody* body : bodies) RemoveBody(*body);
    for (Collider* c : std::vector<Collider*>(_statics)) {
        UnplaceCollider(*c, false);
        c->_placement = Collider::Placement::Pending;
        _pending.push_back(c);
    }
    std::vector<Collider*> pending;
    pending.swap(_pending);
    std::vector<ConfigurableJoint*> joints;
    joints.swap(_waitingJoints);
    for (Collider* c : pending) {
        c->_scene = nullptr;
        c->_placement = Collider::Placement::None;
        if (target) target->AddCollider(*c);
    }
    for (ConfigurableJoint* joint : joints) {
        joint->_scene = target;
        if (target) target->_waitingJoints.push_back(joint);
    }
    if (target)
        for (Rigidbody* body : bodies) target->AddBody(*body);
    _pairs.clear();
    _events.clear();
}

Rigidbody* PhysicsScene::NearestBody(const Collider& collider) const {
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent()) {
        Rigidbody* body = t->GetGameObject().GetComponent<Rigidbody>();
        if (body && body->_scene == this && body->_rb) return body;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Placing colliders and building body shapes.

void PhysicsScene::Flush() {
    // Placing never adds to this list, but may move a collider to another scene's list.
    for (size_t i = 0; i < _pending.size(); ++i) PlaceCollider(*_pending[i]);
    _pending.clear();
    for (size_t i = 0; i < _dirtyBodies.size(); ++i) {
        Rigidbody& body = *_dirtyBodies[i];
        if (!body._rb) continue;
        if (body._shapeDirty) RebuildBodyShape(body);
        if (!body._inWorld) AddBodyToWorld(body);
    }
    _dirtyBodies.clear();
}

void PhysicsScene::PlaceCollider(Collider& c) {
    PhysicsScene& home = HomeOf(c.GetGameObject());
    if (&home != this) {
        c._scene = &home;
        home._pending.push_back(&c);
        return;
    }
    Rigidbody* body = NearestBody(c);
    if (!body) {
        MakeStaticObject(c);
        return;
    }
    if (c._isTrigger) {
        MakeFollowerObject(c, *body);
        return;
    }
    c._placement = Collider::Placement::Solid;
    c._body = body;
    body->_colliders.push_back(&c);
    if (!body->_shapeDirty) {
        body->_shapeDirty = true;
        _dirtyBodies.push_back(body);
    }
}

void PhysicsScene::UnplaceCollider(Collider& c, bool wakeNeighbours) {
    using P = Collider::Placement;
    switch (c._placement) {
        case P::None: return;
        case P::Pending: EraseValue(_pending, &c); break;
        case P::Static:
            if (wakeNeighbours && c._object && c._object->getBroadphaseHandle()) WakeAround(*c._object);
            DestroyOwnObject(c);
            ListRemove(_statics, c);
            break;
        case P::Follower:
            DestroyOwnObject(c);
            if (c._body) EraseValue(c._body->_triggers, &c);
            break;
        case P::Solid: {
            Rigidbody& body = *c._body;
            if (wakeNeighbours && body._inWorld) WakeAround(*body._rb);
            EraseValue(body._colliders, &c);
            // Rebuild now: the body's shape refers to this collider's shape, which goes below.
            RebuildBodyShape(body);
            break;
        }
    }
    c._shape.reset();
    c._body = nullptr;
    c._childIndex = -1;
    c._placement = P::None;
}

void PhysicsScene::MakeStaticObject(Collider& c) {
    const Transform& t = c.GetTransform();
    c._placement = Collider::Placement::Static;
    c._body = nullptr;
    ListAdd(_statics, c);
    c._syncedPosition = t.Position();
    c._syncedRotation = t.Rotation();
    c._syncedScale = t.LossyScale();
    c._syncedLayer = c.GetGameObject().Layer();
    glm::vec3 pos, scale;
    glm::quat rot;
    c.ShapePose(pos, rot, scale);
    c._shape = c.BuildShape(scale, false);
    if (!c._shape) return;  // nothing to collide with until its settings change
    c._shape->setUserPointer(&c);
    c._object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *c._object;
    object.setCollisionShape(c._shape.get());
    object.setWorldTransform(ToBt(pos, rot));
    object.setInterpolationWorldTransform(object.getWorldTransform());
    int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c._isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    const PhysicMaterial& m = c.EffectiveMaterial();
    object.setFriction(m.DynamicFriction());
    object.setRestitution(m.Bounciness());
    c._proxy = PhysicsProxy{};
    c._proxy.scene = this;
    c._proxy.collider = &c;
    c._proxy.trigger = c._isTrigger;
    const int layer = LayerTable::Clamp(c._syncedLayer);
    c._proxy.occupied = 1u << layer;
    c._proxy.collidesWith = LayerTable::CollisionMask(layer);
    object.setUserPointer(&c._proxy);
    _bt->world.addCollisionObject(&object, 1, kAllGroups);
    // Solid statics sleep, so that resting bodies against them cost nothing; triggers stay awake so that
    // they see bodies that sleep inside them.
    if (!c._isTrigger) object.setActivationState(ISLAND_SLEEPING);
    WakeAround(object);
}

void PhysicsScene::MakeFollowerObject(Collider& c, Rigidbody& body) {
    c._placement = Collider::Placement::Follower;
    c._body = &body;
    body._triggers.push_back(&c);
    glm::vec3 pos, scale;
    glm::quat rot;
    c.ShapePose(pos, rot, scale);
    const Transform& bt = body.GetTransform();
    if (SameObject(c, body)) {
        c._syncedPosition = c._center * scale;
        c._syncedRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    } else {
        glm::quat inverse = glm::inverse(bt.Rotation());
        c._syncedPosition = inverse * (pos - bt.Position());
        c._syncedRotation = inverse * rot;
    }
    c._syncedScale = scale;
    c._syncedLayer = c.GetGameObject().Layer();
    c._shape = c.BuildShape(scale, false);
    if (!c._shape) return;
    c._shape->setUserPointer(&c);
    c._object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *c._object;
    object.setCollisionShape(c._shape.get());
    object.setWorldTransform(body._rb->getWorldTransform() * ToBt(c._syncedPosition, c._syncedRotation));
    object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE |
                             btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    c._proxy = PhysicsProxy{};
    c._proxy.scene = this;
    c._proxy.body = &body;
    c._proxy.collider = &c;
    c._proxy.trigger = true;
    const int layer = LayerTable::Clamp(c._syncedLayer);
    c._proxy.occupied = 1u << layer;
    c._proxy.collidesWith = LayerTable::CollisionMask(layer);
    object.setUserPointer(&c._proxy);
    object.setActivationState(DISABLE_DEACTIVATION);
    _bt->world.addCollisionObject(&object, 1, kAllGroups);
}

void PhysicsScene::DestroyOwnObject(Collider& c) {
    if (!c._object) return;
    if (c._object->getBroadphaseHandle()) _bt->world.removeCollisionObject(c._object.get());
    c._object.reset();
}

void PhysicsScene::RebuildBodyShape(Rigidbody& body) {
    btRigidBody& rb = *body._rb;
    // Contacts and algorithms refer to the old shapes: drop them before any shape goes.
    if (body._inWorld && rb.getBroadphaseHandle())
        _bt->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(rb.getBroadphaseHandle(), &_bt->dispatcher);
    rb.setCollisionShape(&_bt->empty);
    std::unique_ptr<btCompoundShape> oldCompound = std::move(body._compound);

    const bool needConvex = !body._isKinematic;
    const Transform& bt = body.GetTransform();
    const glm::quat inverse = glm::inverse(bt.Rotation());
    int built = 0;
    for (size_t i = 0; i < body._colliders.size(); ++i) {
        Collider& c = *body._colliders[i];
        glm::vec3 pos, scale;
        glm::quat rot;
        c.ShapePose(pos, rot, scale);
        if (SameObject(c, body)) {
            c._syncedPosition = c._center * scale;
            c._syncedRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        } else {
            c._syncedPosition = inverse * (pos - bt.Position());
            c._syncedRotation = inverse * rot;
        }
        c._syncedScale = scale;
        c._syncedLayer = c.GetGameObject().Layer();
        const bool forced = needConvex && c.IsConcave();
        if (!c._shape || c._shapeConvexForced != forced || !c.RescaleShape(*c._shape, scale)) {
            c._shape = c.BuildShape(scale, needConvex);
            c._shapeConvexForced = forced;
        }
        c._childIndex = -1;
        if (c._shape) {
            c._shape->setUserPointer(&c);
            ++built;
        }
    }

    btCollisionShape* shape = &_bt->empty;
    body._proxy.collider = nullptr;
    Collider* single = body._colliders.size() == 1 ? body._colliders[0] : nullptr;
    if (single && single->_shape && SameObject(*single, body) && single->_center == glm::vec3(0.0f)) {
        shape = single->_shape.get();
        body._proxy.collider = single;
    } else if (built > 0) {
        body._compound = std::make_unique<btCompoundShape>(false, built);
        for (Collider* c : body._colliders) {
            if (!c->_shape) continue;
            c->_childIndex = body._compound->getNumChildShapes();
            body._compound->addChildShape(ToBt(c->_syncedPosition, c->_syncedRotation), c->_shape.get());
        }
        shape = body._compound.get();
    }
    rb.setCollisionShape(shape);
    body._shapeDirty = false;
    UpdateMassProps(body);
    UpdateProxyLayers(body);
    UpdateCcd(body);
    if (body._inWorld) _bt->world.updateSingleAabb(&rb);
}

void PhysicsScene::AddBodyToWorld(Rigidbody& body) {
    btRigidBody& rb = *body._rb;
    // The Transform may have moved since the body was made.
    const Transform& t = body.GetTransform();
    body._syncedPosition = t.Position();
    body._syncedRotation = t.Rotation();
    btTransform pose = ToBt(body._syncedPosition, body._syncedRotation);
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    rb.updateInertiaTensor();
    _bt->world.addRigidBody(&rb, 1, kAllGroups);
    body._inWorld = true;
    ApplyBodyGravity(body);  // adding takes the world's gravity
    for (ConfigurableJoint* joint : body._joints) {
        if (joint->_inWorld) continue;
        _bt->world.addConstraint(joint->_constraint.get(), true);
        joint->_inWorld = true;
    }
    UpdateFollowers(body);
}

void PhysicsScene::RemoveBodyFromWorld(Rigidbody& body) {
    btRigidBody& rb = *body._rb;
    for (ConfigurableJoint* joint : body._joints) {
        if (!joint->_inWorld) continue;
        _bt->world.removeConstraint(joint->_constraint.get());
        joint->_inWorld = false;
    }
    WakeAround(rb);
    _bt->world.removeRigidBody(&rb);
    body._inWorld = false;
}

btCollisionObject* PhysicsScene::BulletObject(Collider& c) const {
    if (c._object) return c._object.get();
    if (c._body && c._body->_rb) return c._body->_rb.get();
    return nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Body state.

void PhysicsScene::UpdateMassProps(Rigidbody& body) {
    btRigidBody& rb = *body._rb;
    int flags = rb.getCollisionFlags();
    if (body._isKinematic) {
        rb.setMassProps(0.0f, btVector3(0, 0, 0));
        // setMassProps(0) marks the body static; a kinematic body must stay in the moving lists.
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        btVector3 inertia(0, 0, 0);
        const btCollisionShape* shape = rb.getCollisionShape();
        if (shape != &_bt->empty) {
            shape->calculateLocalInertia(body._mass, inertia);
        } else {
            inertia.setValue(body._mass, body._mass, body._mass);
            inertia *= 0.1f;
        }
        rb.setMassProps(body._mass, inertia);
        flags &= ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    rb.setCollisionFlags(flags);
    rb.updateInertiaTensor();
    ApplyBodyFactors(body);
    ApplyBodyGravity(body);
    ApplyBodySleeping(body);
}

void PhysicsScene::OnBodyMassChanged(Rigidbody& body) {
    UpdateMassProps(body);
    body._rb->activate(true);
}

void PhysicsScene::OnBodyKinematicChanged(Rigidbody& body) {
    btRigidBody& rb = *body._rb;
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
    rb.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    rb.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    body._proxy.dynamic = !body._isKinematic;
    bool concave = false;
    for (Collider* c : body._colliders) concave = concave || c->IsConcave();
    if (concave) {
        RebuildBodyShape(body);
    } else {
        UpdateMassProps(body);
        UpdateCcd(body);
    }
    if (body._inWorld) RefreshPairs(rb);
    if (!body._isKinematic) {
        EraseValue(_kinematicMovers, &body);
        body._hasKinematicTarget = false;
    }
    rb.activate(true);
}

void PhysicsScene::OnBodyDetectionChanged(Rigidbody& body) { UpdateCcd(body); }

void PhysicsScene::ApplyBodyGravity(Rigidbody& body) {
    btRigidBody& rb = *body._rb;
    if (body._useGravity) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(ToBt(_settings.gravity));
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsScene::ApplyBodyDamping(Rigidbody& body) {
    float dt = _lastSubstep > 0.0f ? _lastSubstep : _settings.substep;
    body._rb->setDamping(DampingFor(body._drag, dt), DampingFor(body._angularDrag, dt));
}

void PhysicsScene::ApplyBodyFactors(Rigidbody& body) {
    btRigidBody& rb = *body._rb;
    const int bits = static_cast<int>(body._constraints);
    auto free = [bits](int flag) { return (bits & flag) ? 0.0f : 1.0f; };
    btVector3 linear(free(2), free(4), free(8));
    btVector3 angular(free(16), free(32), free(64));
    rb.setLinearFactor(linear);
    rb.setAngularFactor(angular);
    rb.setLinearVelocity(rb.getLinearVelocity() * linear);
    rb.setAngularVelocity(rb.getAngularVelocity() * angular);
}

void PhysicsScene::ApplyBodySleeping(Rigidbody& body) {
    btRigidBody& rb = *body._rb;
    const float energy = body._sleepThreshold >= 0.0f ? body._sleepThreshold : _settings.sleepThreshold;
    // Energy per unit mass e = v^2 / 2 for moving and I w^2 / 2m for turning; Bullet checks each speed apart.
    float inertiaPerMass = 0.1f;
    if (!body._isKinematic && body._mass > 0.0f) {
        btVector3 inertia = rb.getLocalInertia();
        inertiaPerMass = std::max((inertia.x() + inertia.y() + inertia.z()) / (3.0f * body._mass), 1e-4f);
    }
    rb.setSleepingThresholds(std::sqrt(2.0f * energy), std::sqrt(2.0f * energy / inertiaPerMass));
}

void PhysicsScene::UpdateCcd(Rigidbody& body) {
    btRigidBody& rb = *body._rb;
    const btCollisionShape* shape = rb.getCollisionShape();
    Collider* single = body._proxy.collider;
    if (body._isKinematic || body._detectionMode == CollisionDetectionMode::Discrete || !single ||
        !shape->isConvex()) {
        rb.setCcdMotionThreshold(0.0f);
        rb.setCcdSweptSphereRadius(0.0f);
        return;
    }
    const float inner = std::max(single->InnerRadius(single->_syncedScale), 1e-3f);
    // Sweep when a substep moves the body by more than a fraction of its size; the swept sphere sits inside it.
    rb.setCcdMotionThreshold(inner * 0.25f);
    rb.setCcdSweptSphereRadius(inner * 0.9f);
}

void PhysicsScene::TeleportBody(Rigidbody& body, const glm::vec3& position, const glm::quat& rotation) {
    btRigidBody& rb = *body._rb;
    btTransform pose = ToBt(position, rotation);
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    rb.updateInertiaTensor();
    if (body._inWorld) _bt->world.updateSingleAabb(&rb);
    rb.activate(true);
    body._syncedPosition = position;
    body._syncedRotation = rotation;
    UpdateFollowers(body);
}

void PhysicsScene::QueueForce(Rigidbody& body) {
    if (body._hasPendingForce) return;
    body._hasPendingForce = true;
    _forceBodies.push_back(&body);
}

void PhysicsScene::QueueKinematicMove(Rigidbody& body) {
    if (std::find(_kinematicMovers.begin(), _kinematicMovers.end(), &body) == _kinematicMovers.end())
        _kinematicMovers.push_back(&body);
}

void PhysicsScene::UpdateFollowers(Rigidbody& body) {
    if (body._triggers.empty()) return;
    const btTransform& pose = body._rb->getWorldTransform();
    for (Collider* c : body._triggers)
        if (c->_object) c->_object->setWorldTransform(pose * ToBt(c->_syncedPosition, c->_syncedRotation));
}

// ---------------------------------------------------------------------------------------------------------
// Layers and pairs.

void PhysicsScene::UpdateProxyLayers(Rigidbody& body) {
    uint32_t occupied = 0;
    uint32_t collides = 0;
    for (Collider* c : body._colliders) {
        if (!c->_shape) continue;
        int layer = LayerTable::Clamp(c->GetGameObject().Layer());
        c->_syncedLayer = c->GetGameObject().Layer();
        occupied |= 1u << layer;
        collides |= LayerTable::CollisionMask(layer);
    }
    body._syncedLayer = body.GetGameObject().Layer();
    const bool changed = occupied != body._proxy.occupied || collides != body._proxy.collidesWith;
    body._proxy.occupied = occupied;
    body._proxy.collidesWith = collides;
    if (changed && body._inWorld) RefreshPairs(*body._rb);
}

void PhysicsScene::UpdateProxyLayers(Collider& c) {
    c._syncedLayer = c.GetGameObject().Layer();
    const int layer = LayerTable::Clamp(c._syncedLayer);
    const uint32_t occupied = 1u << layer;
    const uint32_t collides = LayerTable::CollisionMask(layer);
    const bool changed = occupied != c._proxy.occupied || collides != c._proxy.collidesWith;
    c._proxy.occupied = occupied;
    c._proxy.collidesWith = collides;
    if (changed && c._object && c._object->getBroadphaseHandle()) RefreshPairs(*c._object);
}

void PhysicsScene::RefreshPairs(btCollisionObject& object) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    btOverlappingPairCache* cache = _bt->broadphase.getOverlappingPairCache();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    // Backwards: a removal moves the last pair into the freed slot, which was already looked at.
    for (int i = pairs.size() - 1; i >= 0; --i) {
        if (i >= pairs.size()) continue;
        btBroadphasePair& pair = pairs[i];
        if (pair.m_pProxy0 != proxy && pair.m_pProxy1 != proxy) continue;
        if (ShouldPair(pair.m_pProxy0, pair.m_pProxy1)) continue;
        // Whatever rested on the other side loses its support: wake both.
        for (btBroadphaseProxy* p : {pair.m_pProxy0, pair.m_pProxy1}) {
            btRigidBody* rb = btRigidBody::upcast(static_cast<btCollisionObject*>(p->m_clientObject));
            if (rb && !rb->isStaticOrKinematicObject()) rb->activate(true);
        }
        cache->removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, &_bt->dispatcher);
    }
    _scratchObjects.clear();
    AabbCollector collector;
    collector.out = &_scratchObjects;
    _bt->broadphase.aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, collector);
    for (btCollisionObject* other : _scratchObjects) {
        btBroadphaseProxy* otherProxy = other->getBroadphaseHandle();
        if (other == &object || !otherProxy) continue;
        cache->addOverlappingPair(proxy, otherProxy);  // filtered; an existing pair is kept as it is
    }
}

void PhysicsScene::RefreshAllPairs() {
    for (Rigidbody* body : _bodies) {
        UpdateProxyLayers(*body);
        for (Collider* c : body->_triggers) UpdateProxyLayers(*c);
    }
    for (Collider* c : _statics) UpdateProxyLayers(*c);
    // Rows may change without changing a proxy's own bits; check every object once more.
    btCollisionObjectArray& objects = _bt->world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) RefreshPairs(*objects[i]);
}

void PhysicsScene::WakeInBox(const glm::vec3& min, const glm::vec3& max) {
    _scratchObjects.clear();
    AabbCollector collector;
    collector.out = &_scratchObjects;
    _bt->broadphase.aabbTest(ToBt(min), ToBt(max), collector);
    for (btCollisionObject* object : _scratchObjects) {
        btRigidBody* rb = btRigidBody::upcast(object);
        if (rb && !rb->isStaticOrKinematicObject()) rb->activate(true);
    }
}

void PhysicsScene::WakeAround(const btCollisionObject& object) {
    btVector3 min, max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    const glm::vec3 margin(kTouchDistance * 2.0f);
    WakeInBox(ToGlm(min) - margin, ToGlm(max) + margin);
}

void PhysicsScene::RefreshMaterials() {
    for (int i = 0; i < _bt->dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* m = _bt->dispatcher.getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            btManifoldPoint& point = m->getContactPoint(j);
            Collider* a = ColliderOfHit(m->getBody0(), point.m_index0);
            Collider* b = ColliderOfHit(m->getBody1(), point.m_index1);
            if (a && b) Bullet::Mix(point, *a, *b, _settings.rollingFriction);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Stepping.

void PhysicsScene::Simulate(float dt) {
    Step(dt);
    DispatchEvents();
}

void PhysicsScene::SyncTransforms() {
    Flush();
    SyncFromTransforms();
    Flush();
}

void PhysicsScene::Step(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    SyncTransforms();
    if (PhysicMaterial::Version() != _materialVersion || _contactsStale) {
        _materialVersion = PhysicMaterial::Version();
        _contactsStale = false;
        RefreshMaterials();
    }

    const int substeps = std::max(1, static_cast<int>(std::ceil(dt / _settings.substep - 1e-3f)));
    const float h = dt / static_cast<float>(substeps);
    if (h != _lastSubstep) {
        _lastSubstep = h;
        for (Rigidbody* body : _bodies) ApplyBodyDamping(*body);
    }
    _stepDt = dt;
    gDeactivationTime = _settings.sleepTime;

    for (Rigidbody* body : _bodies) {
        btRigidBody& rb = *body->_rb;
        body->_wasAwake = rb.isActive();
        body->_velocityBeforeStep = ToGlm(rb.getLinearVelocity());
    }
    // A kinematic move runs from the pose at the start of the step to its target, spread over the substeps.
    for (Rigidbody* body : _kinematicMovers) {
        body->_velocityBeforeStep = (body->_targetPosition - ToGlm(body->_rb->getWorldTransform().getOrigin())) / dt;
        body->_syncedPosition = ToGlm(body->_rb->getWorldTransform().getOrigin());
        body->_syncedRotation = ToGlm(body->_rb->getWorldTransform().getRotation());
    }

    for (int s = 0; s < substeps; ++s) {
        for (Rigidbody* body : _forceBodies) {
            if (!body->Dynamic()) continue;
            body->_rb->applyCentralForce(ToBt(body->_pendingForce));
            body->_rb->applyTorque(ToBt(body->_pendingTorque));
        }
        const float alpha = static_cast<float>(s + 1) / static_cast<float>(substeps);
        for (Rigidbody* body : _kinematicMovers) {
            glm::vec3 p = glm::mix(body->_syncedPosition, body->_targetPosition, alpha);
            glm::quat q = glm::slerp(body->_syncedRotation, body->_targetRotation, alpha);
            body->_rb->setWorldTransform(ToBt(p, q));
            body->_rb->activate(true);
        }
        for (Rigidbody* body : _bodies)
            if (!body->_triggers.empty() && body->_rb->isActive()) UpdateFollowers(*body);
        _bt->world.stepSimulation(h, 0, h);
    }

    for (Rigidbody* body : _forceBodies) {
        body->_pendingForce = body->_pendingTorque = glm::vec3(0.0f);
        body->_hasPendingForce = false;
    }
    _forceBodies.clear();
    for (Rigidbody* body : _kinematicMovers) {
        Transform& t = body->GetTransform();
        t.SetPositionAndRotation(body->_targetPosition, body->_targetRotation);
        body->_syncedPosition = t.Position();
        body->_syncedRotation = t.Rotation();
        body->_hasKinematicTarget = false;
    }
    _kinematicMovers.clear();
    WriteBack();
    CollectContacts();
}

void PhysicsScene::SyncFromTransforms() {
    if (LayerTable::Version() != _layerVersion) {
        _layerVersion = LayerTable::Version();
        RefreshAllPairs();
    }
    const bool locals = _owner && _owner->HasLocalScenes();
    std::vector<Rigidbody*> movedBodies;
    std::vector<Collider*> movedColliders;
    for (size_t i = 0; i < _bodies.size(); ++i) {
        Rigidbody& body = *_bodies[i];
        if (locals && &HomeOf(body.GetGameObject()) != this) {
            movedBodies.push_back(&body);
            continue;
        }
        SyncBody(body);
    }
    for (size_t i = 0; i < _statics.size(); ++i) {
        Collider& c = *_statics[i];
        if (locals && &HomeOf(c.GetGameObject()) != this) {
            movedColliders.push_back(&c);
            continue;
        }
        SyncStatic(c);
    }
    // Objects moved into the engine scene of another physics scene.
    for (Rigidbody* body : movedBodies) {
        PhysicsScene& home = HomeOf(body->GetGameObject());
        RemoveBody(*body);
        home.AddBody(*body);
    }
    for (Collider* c : movedColliders) {
        PhysicsScene& home = HomeOf(c->GetGameObject());
        RemoveCollider(*c);
        home.AddCollider(*c);
    }
}

void PhysicsScene::SyncBody(Rigidbody& body) {
    const Transform& t = body.GetTransform();
    const glm::vec3 position = t.Position();
    const glm::quat rotation = t.Rotation();
    if (position != body._syncedPosition || rotation != body._syncedRotation) TeleportBody(body, position, rotation);
    const glm::vec3 scale = t.LossyScale();
    const bool scaleChanged = scale != body._syncedScale;
    body._syncedScale = scale;
    const bool layerChanged = body.GetGameObject().Layer() != body._syncedLayer;
    if (scaleChanged || layerChanged || body._compound || !body._triggers.empty()) SyncAttached(body, scaleChanged);
}

// Colliders that ride on a body: their place, size and layer relative to it.
void PhysicsScene::SyncAttached(Rigidbody& body, bool scaleChanged) {
    const Transform& bt = body.GetTransform();
    const glm::quat inverse = glm::inverse(bt.Rotation());
    auto relative = [&](const Collider& c, glm::vec3& pos, glm::quat& rot, glm::vec3& scale) {
        glm::vec3 wp;
        glm::quat wr;
        c.ShapePose(wp, wr, scale);
        if (SameObject(c, body)) {
            pos = c._center * scale;
            rot = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        } else {
            pos = inverse * (wp - bt.Position());
            rot = inverse * wr;
        }
    };
    bool shapeChanged = false;
    bool layersChanged = false;
    bool rebuild = false;
    for (Collider* c : body._colliders) {
        if (!c->_shape) continue;
        if (!scaleChanged && SameObject(*c, body) && c->GetGameObject().Layer() == c->_syncedLayer) continue;
        glm::vec3 pos, scale;
        glm::quat rot;
        relative(*c, pos, rot, scale);
        if (c->GetGameObject().Layer() != c->_syncedLayer) layersChanged = true;
        if (pos == c->_syncedPosition && rot == c->_syncedRotation && scale == c->_syncedScale) continue;
        if (scale != c->_syncedScale && !c->RescaleShape(*c->_shape, scale)) {
            rebuild = true;
            continue;
        }
        c->_syncedPosition = pos;
        c->_syncedRotation = rot;
        c->_syncedScale = scale;
        if (body._compound && c->_childIndex >= 0)
            body._compound->updateChildTransform(c->_childIndex, ToBt(pos, rot), false);
        shapeChanged = true;
    }
    if (rebuild) {
        RebuildBodyShape(body);
    } else if (shapeChanged) {
        if (body._compound) body._compound->recalculateLocalAabb();
        UpdateMassProps(body);
        UpdateCcd(body);
        if (body._inWorld) {
            _bt->world.updateSingleAabb(body._rb.get());
            body._rb->activate(true);
        }
    }
    if (layersChanged || body.GetGameObject().Layer() != body._syncedLayer) UpdateProxyLayers(body);

    for (Collider* c : std::vector<Collider*>(body._triggers)) {
        if (!c->_shape) continue;
        glm::vec3 pos, scale;
        glm::quat rot;
        relative(*c, pos, rot, scale);
        if (scale != c->_syncedScale && !c->RescaleShape(*c->_shape, scale)) {
            c->ShapeChanged();
            continue;
        }
        c->_syncedPosition = pos;
        c->_syncedRotation = rot;
        c->_syncedScale = scale;
        if (c->GetGameObject().Layer() != c->_syncedLayer) UpdateProxyLayers(*c);
    }
    UpdateFollowers(body);
}

void PhysicsScene::SyncStatic(Collider& c) {
    if (!c._object) return;
    const Transform& t = c.GetTransform();
    const glm::vec3 position = t.Position();
    const glm::quat rotation = t.Rotation();
    const glm::vec3 scale = t.LossyScale();
    const bool moved = position != c._syncedPosition || rotation != c._syncedRotation;
    const bool scaled = scale != c._syncedScale;
    if (moved || scaled) {
        if (scaled && !c.RescaleShape(*c._shape, scale)) {
            c.ShapeChanged();
            return;
        }
        // What rested against it, and what it now reaches, wake up.
        WakeAround(*c._object);
        glm::vec3 pos, s;
        glm::quat rot;
        c.ShapePose(pos, rot, s);
        c._object->setWorldTransform(ToBt(pos, rot));
        _bt->world.updateSingleAabb(c._object.get());
        WakeAround(*c._object);
        c._syncedPosition = position;
        c._syncedRotation = rotation;
        c._syncedScale = scale;
    }
    if (c.GetGameObject().Layer() != c._syncedLayer) UpdateProxyLayers(c);
}

void PhysicsScene::WriteBack() {
    for (Rigidbody* body : _bodies) {
        if (!body->Dynamic() || !body->_inWorld) continue;
        btRigidBody& rb = *body->_rb;
        if (!body->_wasAwake && !rb.isActive()) continue;
        const btTransform& pose = rb.getWorldTransform();
        const glm::vec3 position = ToGlm(pose.getOrigin());
        const glm::quat rotation = ToGlm(pose.getRotation());
        Transform& t = body->GetTransform();
        t.SetPositionAndRotation(position, rotation);
        if (t.Parent()) {
            body->_syncedPosition = t.Position();
            body->_syncedRotation = t.Rotation();
        } else {
            body->_syncedPosition = position;
            body->_syncedRotation = rotation;
        }
        UpdateFollowers(*body);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Contacts and events.

void PhysicsScene::CollectContacts() {
    std::vector<Pair>& current = _scratchPairs;
    current.clear();
    btCollisionDispatcher& dispatcher = _bt->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const PhysicsProxy* p0 = ProxyOf(m->getBody0());
        const PhysicsProxy* p1 = ProxyOf(m->getBody1());
        if (!p0 || !p1) continue;
        const bool children = !p0->collider || !p1->collider;
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& point = m->getContactPoint(j);
            if (point.getDistance() >= kTouchDistance) continue;
            Collider* c0 = p0->collider ? p0->collider : ColliderOfHit(m->getBody0(), point.m_index0);
            Collider* c1 = p1->collider ? p1->collider : ColliderOfHit(m->getBody1(), point.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            if (children && !LayerTable::LayersCollide(LayerOf(*c0), LayerOf(*c1))) continue;
            const bool order = c0->_serial < c1->_serial;
            Collider* a = order ? c0 : c1;
            Collider* b = order ? c1 : c0;
            const uint64_t key = (static_cast<uint64_t>(a->_serial) << 32) | b->_serial;
            if (!current.empty() && current.back().key == key && current.back().manifold == m) continue;
            Pair pair;
            pair.key = key;
            pair.a = a;
            pair.b = b;
            pair.manifold = m;
            pair.aIsBody0 = order;
            pair.trigger = a->_isTrigger || b->_isTrigger;
            current.push_back(std::move(pair));
        }
    }
    std::sort(current.begin(), current.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
    current.erase(std::unique(current.begin(), current.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                  current.end());

    auto bodyObject = [](const Collider& c) -> GameObject* {
        if (!c._body || SameObject(c, *c._body)) return nullptr;
        return &c._body->GetGameObject();
    };
    auto velocity = [](const Collider& c) {
        return c._body && c._body->_rb ? c._body->_velocityBeforeStep : glm::vec3(0.0f);
    };
    auto begin = [&](Pair& pair) {
        PendingEvent& e = _events.emplace_back();
        e.type = pair.trigger ? PendingEvent::Type::TriggerEnter : PendingEvent::Type::CollisionEnter;
        e.a = pair.a;
        e.b = pair.b;
        e.bodyObjectA = bodyObject(*pair.a);
        e.bodyObjectB = bodyObject(*pair.b);
        e.velocityA = velocity(*pair.a);
        e.velocityB = velocity(*pair.b);
        if (pair.trigger) return;
        const btPersistentManifold* m = pair.manifold;
        const PhysicsProxy* p0 = ProxyOf(m->getBody0());
        const PhysicsProxy* p1 = ProxyOf(m->getBody1());
        for (int j = 0; j < m->getNumContacts() && e.contactCount < Collision::kMaxContacts; ++j) {
            const btManifoldPoint& point = m->getContactPoint(j);
            if (point.getDistance() >= kTouchDistance) continue;
            Collider* c0 = p0->collider ? p0->collider : ColliderOfHit(m->getBody0(), point.m_index0);
            Collider* c1 = p1->collider ? p1->collider : ColliderOfHit(m->getBody1(), point.m_index1);
            if (c0 != (pair.aIsBody0 ? pair.a : pair.b) || c1 != (pair.aIsBody0 ? pair.b : pair.a)) continue;
            glm::vec3 normal = ToGlm(point.m_normalWorldOnB);  // from body 1 towards body 0
            if (!pair.aIsBody0) normal = -normal;
            PendingEvent::Point& p = e.points[static_cast<size_t>(e.contactCount++)];
            p.position = 0.5f * (ToGlm(point.getPositionWorldOnA()) + ToGlm(point.getPositionWorldOnB()));
            p.normalToA = normal;
            p.separation = point.getDistance();
            e.impulseOnA += normal * point.getAppliedImpulse();
        }
    };

    // Both lists are sorted by key: walk them together.
    size_t i = 0;
    size_t j = 0;
    while (i < _pairs.size() || j < current.size()) {
        if (j == current.size() || (i < _pairs.size() && _pairs[i].key < current[j].key)) {
            const Pair& gone = _pairs[i++];
            PendingEvent& e = _events.emplace_back();
            e.type = gone.trigger ? PendingEvent::Type::TriggerExit : PendingEvent::Type::CollisionExit;
            e.a = gone.refA;
            e.b = gone.refB;
            e.bodyObjectA = gone.bodyObjectA;
            e.bodyObjectB = gone.bodyObjectB;
        } else if (i == _pairs.size() || current[j].key < _pairs[i].key) {
            begin(current[j++]);
        } else {
            ++i;
            ++j;
        }
    }
    for (Pair& pair : current) {
        pair.refA = pair.a;
        pair.refB = pair.b;
        pair.bodyObjectA = bodyObject(*pair.a);
        pair.bodyObjectB = bodyObject(*pair.b);
        if (!pair.trigger) continue;
        PendingEvent& e = _events.emplace_back();
        e.type = PendingEvent::Type::TriggerStay;
        e.a = pair.refA;
        e.b = pair.refB;
        e.bodyObjectA = pair.bodyObjectA;
        e.bodyObjectB = pair.bodyObjectB;
    }
    _pairs.swap(current);
}

namespace {

// Calls f on every enabled component of the object while the object and both colliders live.
template <class F>
void ForEachReceiver(GameObject* object, const ObjRef<Collider>& a, const ObjRef<Collider>& b, F&& f) {
    if (!object) return;
    ObjRef<GameObject> ref(object);
    for (size_t i = 0;; ++i) {
        GameObject* go = ref.Get();
        if (!go || !a || !b) return;
        const auto& components = go->Components();
        if (i >= components.size()) return;
        Component* c = components[i].get();
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        f(*c);
    }
}

}  // namespace

void PhysicsScene::DispatchEvents() {
    if (_dispatching) return;  // a handler that steps this scene gets its events after this round
    _dispatching = true;
    _dispatchQueue.swap(_events);
    for (const PendingEvent& e : _dispatchQueue) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b) continue;
        using Type = PendingEvent::Type;
        // Receivers: each collider's object, and its body's object when that is another one.
        auto receivers = [&](const ObjRef<Collider>& self, const ObjRef<GameObject>& bodyObject, auto&& call) {
            if (Collider* c = self.Get()) {
                GameObject* own = &c->GetGameObject();
                ForEachReceiver(own, e.a, e.b, call);
                GameObject* bo = bodyObject.Get();
                if (bo && bo != own) ForEachReceiver(bo, e.a, e.b, call);
            }
        };
        switch (e.type) {
            case Type::CollisionEnter:
            case Type::CollisionExit: {
                const bool enter = e.type == Type::CollisionEnter;
                auto make = [&](Collider& self, Collider& other, bool sideA) {
                    Collision c;
                    c.collider = &other;
                    c.gameObject = &other.GetGameObject();
                    c.rigidbody = other._body;
                    c.transform = other._body ? &other._body->GetTransform() : &other.GetTransform();
                    c.thisCollider = &self;
                    if (!enter) return c;
                    const float sign = sideA ? 1.0f : -1.0f;
                    c.relativeVelocity = sideA ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
                    c.impulse = e.impulseOnA * sign;
                    c.contactCount = e.contactCount;
                    for (int k = 0; k < e.contactCount; ++k) {
                        const auto& p = e.points[static_cast<size_t>(k)];
                        c.contacts[static_cast<size_t>(k)] = ContactPoint{p.position, p.normalToA * sign, p.separation,
                                                                          &self, &other};
                    }
                    return c;
                };
                const Collision forA = make(*a, *b, true);
                receivers(e.a, e.bodyObjectA, [&](Component& comp) {
                    enter ? comp.OnCollisionEnter(forA) : comp.OnCollisionExit(forA);
                });
                a = e.a.Get();
                b = e.b.Get();
                if (!a || !b) break;
                const Collision forB = make(*b, *a, false);
                receivers(e.b, e.bodyObjectB, [&](Component& comp) {
                    enter ? comp.OnCollisionEnter(forB) : comp.OnCollisionExit(forB);
                });
                break;
            }
            case Type::TriggerEnter:
            case Type::TriggerExit: {
                const bool enter = e.type == Type::TriggerEnter;
                receivers(e.a, e.bodyObjectA, [&](Component& comp) {
                    enter ? comp.OnTriggerEnter(*e.b.Get()) : comp.OnTriggerExit(*e.b.Get());
                });
                receivers(e.b, e.bodyObjectB, [&](Component& comp) {
                    enter ? comp.OnTriggerEnter(*e.a.Get()) : comp.OnTriggerExit(*e.a.Get());
                });
                break;
            }
            case Type::TriggerStay: {
                receivers(e.a, e.bodyObjectA, [&](Component& comp) {
                    if (auto* l = dynamic_cast<TriggerStayListener*>(&comp)) l->OnTriggerStay(*e.b.Get());
                });
                receivers(e.b, e.bodyObjectB, [&](Component& comp) {
                    if (auto* l = dynamic_cast<TriggerStayListener*>(&comp)) l->OnTriggerStay(*e.a.Get());
                });
                break;
            }
        }
    }
    _dispatchQueue.clear();
    _dispatching = false;
}

// ---------------------------------------------------------------------------------------------------------
// Queries.

template <class Visit>
void PhysicsScene::ForEachCandidate(const glm::vec3& min, const glm::vec3& max, Visit&& visit) {
    _scratchObjects.clear();
    AabbCollector collector;
    collector.out = &_scratchObjects;
    _bt->broadphase.aabbTest(ToBt(min), ToBt(max), collector);
    for (btCollisionObject* object : _scratchObjects) {
        const PhysicsProxy* proxy = ProxyOf(object);
        if (!proxy || proxy->scene != this) continue;
        const btCollisionShape* shape = object->getCollisionShape();
        if (proxy->collider) {
            visit(*proxy->collider, *shape, object->getWorldTransform(), *object);
        } else if (shape->isCompound()) {
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                auto* c = static_cast<Collider*>(compound->getChildShape(i)->getUserPointer());
                if (c)
                    visit(*c, *compound->getChildShape(i),
                          object->getWorldTransform() * compound->getChildTransform(i), *object);
            }
        }
    }
}

bool PhysicsScene::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t layerMask, QueryTriggerInteraction triggers) {
    Flush();
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !Finite(origin) || !(maxDistance > 0.0f)) return false;
    const glm::vec3 dir = direction / length;
    btVector3 worldMin, worldMax;
    _bt->broadphase.getBroadphaseAabb(worldMin, worldMax);
    // An endless ray ends where the scene does, which keeps the hit fraction precise.
    const float reach = glm::length(glm::max(glm::abs(ToGlm(worldMin) - origin), glm::abs(ToGlm(worldMax) - origin)));
    const float distance = std::min(maxDistance, reach + 1.0f);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * distance);
    Bullet::ClosestRay callback(Bullet::QueryFilter{layerMask, HitTriggers(triggers)});
    _bt->world.rayTest(from, to, callback);
    if (!callback.collider) return false;
    hit.distance = callback.m_closestHitFraction * distance;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(ToGlm(callback.normal));
    hit.collider = callback.collider;
    hit.rigidbody = callback.collider->_body;
    hit.transform = hit.rigidbody ? &hit.rigidbody->GetTransform() : &hit.collider->GetTransform();
    return true;
}

bool PhysicsScene::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                              float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    if (!(radius > 0.0f)) return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
    Flush();
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !Finite(origin) || !(maxDistance > 0.0f)) return false;
    const glm::vec3 dir = direction / length;
    btVector3 worldMin, worldMax;
    _bt->broadphase.getBroadphaseAabb(worldMin, worldMax);
    const float reach = glm::length(glm::max(glm::abs(ToGlm(worldMin) - origin), glm::abs(ToGlm(worldMax) - origin)));
    const float distance = std::min(maxDistance, reach + radius + 1.0f);

    // What the sphere overlaps where it starts is not hit.
    std::vector<Collider*>& excluded = _scratchColliders;
    excluded.clear();
    OverlapSphereInto(origin, radius, {}, &excluded, layerMask, triggers);
    std::sort(excluded.begin(), excluded.end());

    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * distance));
    Bullet::ClosestSweep callback(Bullet::QueryFilter{layerMask, HitTriggers(triggers)});
    callback.excluded = &excluded;
    _bt->world.convexSweepTest(&sphere, from, to, callback, 0.0f);
    if (!callback.collider) return false;
    hit.distance = callback.m_closestHitFraction * distance;
    hit.point = ToGlm(callback.point);
    hit.normal = glm::normalize(ToGlm(callback.normal));
    hit.collider = callback.collider;
    hit.rigidbody = callback.collider->_body;
    hit.transform = hit.rigidbody ? &hit.rigidbody->GetTransform() : &hit.collider->GetTransform();
    return true;
}

int PhysicsScene::OverlapSphereNonAlloc(const glm::vec3& center, float radius, std::span<Collider*> results,
                                        uint32_t layerMask, QueryTriggerInteraction triggers) {
    return OverlapSphereInto(center, radius, results, nullptr, layerMask, triggers);
}

std::vector<Collider*> PhysicsScene::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapSphereInto(center, radius, {}, &out, layerMask, triggers);
    return out;
}

int PhysicsScene::OverlapSphereInto(const glm::vec3& center, float radius, std::span<Collider*> fixed,
                                    std::vector<Collider*>* growing, uint32_t layerMask,
                                    QueryTriggerInteraction triggers) {
    Flush();
    if (!(radius >= 0.0f) || !Finite(center)) return 0;
    const Bullet::QueryFilter filter{layerMask, HitTriggers(triggers)};
    btSphereShape probe(std::max(radius, 1e-6f));
    const btTransform probePose(btQuaternion::getIdentity(), ToBt(center));
    size_t count = 0;
    ForEachCandidate(center - glm::vec3(radius), center + glm::vec3(radius),
                     [&](Collider& c, const btCollisionShape& shape, const btTransform& pose, const btCollisionObject& owner) {
                         if ((!growing && count >= fixed.size()) || !filter.Accept(c)) return;
                         bool hit;
                         if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
                             const float r = static_cast<const btSphereShape&>(shape).getRadius() + radius;
                             hit = (pose.getOrigin() - probePose.getOrigin()).length2() <= r * r;
                         } else if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
                             const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
                             hit = SphereTouchesBox(pose.invXform(probePose.getOrigin()), half, radius);
                         } else {
                             hit = _bt->Overlaps(probe, probePose, shape, pose, owner);
                         }
                         if (hit) KeepOverlap(c, fixed, growing, count);
                     });
    return static_cast<int>(count);
}

int PhysicsScene::OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents, std::span<Collider*> results,
                                     const glm::quat& orientation, uint32_t layerMask, QueryTriggerInteraction triggers) {
    return OverlapBoxInto(center, halfExtents, orientation, results, nullptr, layerMask, triggers);
}

std::vector<Collider*> PhysicsScene::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                                const glm::quat& orientation, uint32_t layerMask,
                                                QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapBoxInto(center, halfExtents, orientation, {}, &out, layerMask, triggers);
    return out;
}

int PhysicsScene::OverlapBoxInto(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                                 std::span<Collider*> fixed, std::vector<Collider*>* growing, uint32_t layerMask,
                                 QueryTriggerInteraction triggers) {
    Flush();
    if (!Finite(center) || !Finite(halfExtents)) return 0;
    const glm::vec3 half = glm::abs(halfExtents);
    const glm::quat turn = glm::length(orientation) > 0.0f ? glm::normalize(orientation) : glm::quat(1, 0, 0, 0);
    const Bullet::QueryFilter filter{layerMask, HitTriggers(triggers)};
    btBoxShape probe(ToBt(glm::max(half, glm::vec3(1e-6f))));
    probe.setMargin(std::min(0.04f, 0.5f * std::max(std::min({half.x, half.y, half.z}), 1e-6f)));
    const btTransform probePose(ToBt(turn), ToBt(center));
    const glm::mat3 axes = glm::mat3_cast(turn);
    const glm::vec3 reach = glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
    size_t count = 0;
    ForEachCandidate(center - reach, center + reach,
                     [&](Collider& c, const btCollisionShape& shape, const btTransform& pose, const btCollisionObject& owner) {
                         if ((!growing && count >= fixed.size()) || !filter.Accept(c)) return;
                         bool hit;
                         if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
                             const float r = static_cast<const btSphereShape&>(shape).getRadius();
                             hit = SphereTouchesBox(probePose.invXform(pose.getOrigin()), ToBt(half), r);
                         } else {
                             hit = _bt->Overlaps(probe, probePose, shape, pose, owner);
                         }
                         if (hit) KeepOverlap(c, fixed, growing, count);
                     });
    return static_cast<int>(count);
}

}  // namespace engine
