// The scene itself: construction, settings, and each step (transforms in, substeps, poses and contacts out).
#include "engine/physics/PhysicsScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/PhysicsSceneShared.h"
#include "engine/physics/detail/SceneAccess.h"

namespace engine {

using detail::ToBt;
using detail::ToGlm;
using detail::Finite;
using detail::SameObject;

// ---------------------------------------------------------------------------------------------------------
// Construction and settings.

PhysicsScene::PhysicsScene(std::string name, PhysicsWorld* owner)
    : _name(std::move(name)), _owner(owner), _bt(std::make_unique<Bullet>()) {
    _layerVersion = LayerTable::Version();
    _materialVersion = PhysicMaterial::Version();
    // Sends the default settings through the setters, because several of them also write into
    // Bullet. The argument is the member itself, which works as each setter writes only its own
    // field.
    SetSettings(_settings);
}

// Runs before the members are destroyed, so the Bullet world still exists during the eviction.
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
    // The numeric setters below put a valid number in place of a bad one; this one keeps the old
    // value.
    if (!Finite(gravity)) {
        Debug::LogWarning("Physics: gravity is not a finite vector; keeping the current one");
        return;
    }
    _settings.gravity = gravity;
    _bt->world.setGravity(ToBt(gravity));
    // Comes after the world's setGravity, which overwrites the gravity of active bodies, so that
    // the per-body setting has the last word.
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
    // Only a mark: the next step refreshes the contacts once, however often the value was set.
    _contactsStale = true;
}

void PhysicsScene::SetSleepTime(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.0f) {
        Debug::LogWarning("Physics: sleep time " + std::to_string(seconds) + " s is not valid; using 0.4 s");
        seconds = 0.4f;
    }
    // Reaches Bullet in Step, since Bullet keeps this time in one global for all worlds.
    _settings.sleepTime = seconds;
}

void PhysicsScene::SetBounceThreshold(float speed) {
    if (!std::isfinite(speed) || speed < 0.0f) {
        Debug::LogWarning("Physics: bounce threshold " + std::to_string(speed) + " is not valid; using 2");
        speed = 2.0f;
    }
    _settings.bounceThreshold = speed;
    // Bullet gives no bounce to contacts that close more slowly than this.
    _bt->world.getSolverInfo().m_restitutionVelocityThreshold = speed;
}

int PhysicsScene::AwakeBodyCount() const {
    int n = 0;
    // A body outside the world still has a Bullet activation state, so isActive alone could count
    // it.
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

// A scene without an owner is home to everything, so it never hands objects on.
PhysicsScene& PhysicsScene::HomeOf(const GameObject& object) { return _owner ? _owner->SceneFor(object) : *this; }

btDiscreteDynamicsWorld& detail::SceneAccess::BulletWorld(PhysicsScene& scene) { return scene._bt->world; }

// The flag is static: it switches box reuse for every scene at once.
void detail::SceneAccess::ReuseUnmovedBoxes(bool reuse) { PhysicsScene::Bullet::World::reuseBoxes = reuse; }

// ---------------------------------------------------------------------------------------------------------
// Box updates.

namespace {
// The broadphase's own list links (btDbvtBroadphase.cpp keeps these two private to that file).
void StageListRemove(btDbvtProxy* item, btDbvtProxy*& list) {
    // links[0] is the previous entry and links[1] the next. The head has no previous entry, so
    // removing it moves the list's root on instead.
    if (item->links[0]) item->links[0]->links[1] = item->links[1];
    else list = item->links[1];
    if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

// Adds at the head; both links are overwritten, so an item must have left its old list first.
void StageListAppend(btDbvtProxy* item, btDbvtProxy*& list) {
    item->links[0] = nullptr;
    item->links[1] = list;
    if (list) list->links[0] = item;
    list = item;
}

// What btDbvtBroadphase::setAabb does with the box a proxy already has: its leaf's volume holds that box, so
// the tree is left alone and nothing new can overlap; the proxy only joins the current stage. False when the
// proxy rests in the tree of fixed proxies, which a real update would move out of it.
bool TouchUnchangedBox(btDbvtBroadphase& broadphase, btBroadphaseProxy* handle) {
    auto* proxy = static_cast<btDbvtProxy*>(handle);
    if (!proxy || proxy->stage == btDbvtBroadphase::STAGECOUNT) return false;
    ++broadphase.m_updates_call;
    // Unlinking needs the old stage to find the right list, so it comes before the stage changes.
    // Rejoining the current stage keeps the proxy from ageing into the fixed tree.
    StageListRemove(proxy, broadphase.m_stageRoots[proxy->stage]);
    proxy->stage = broadphase.m_stageCurrent;
    StageListAppend(proxy, broadphase.m_stageRoots[broadphase.m_stageCurrent]);
    return true;
}
}  // namespace

// Bullet's loop, with the box of an unmoved trigger object (no body of its own: a follower or an area) kept.
// Such an object changes pose or shape only through the scene, which stamps `movedAt` when it does, so a box
// worked out in full in a substep after the last stamp is still its box.
void PhysicsScene::Bullet::World::updateAabbs() {
    auto& broadphase = static_cast<btDbvtBroadphase&>(*getBroadphase());
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
        // Rigid bodies have another internal type, get no proxy here and so take the full update.
        detail::PhysicsProxy* proxy =
            object->getInternalType() == btCollisionObject::CO_COLLISION_OBJECT ? detail::ProxyOf(object) : nullptr;
        if (!proxy || !proxy->scene) {
            updateSingleAabb(object);
            continue;
        }
        // Zero means no box worked out yet. A box made during substep 7 is stamped 8: a move
        // stamped 7 came before it and the box still holds, while a move after that substep is
        // stamped 8 and fails the test.
        if (reuseBoxes && proxy->boxAt != 0 && proxy->movedAt < proxy->boxAt &&
            TouchUnchangedBox(broadphase, object->getBroadphaseHandle()))
            continue;
        updateSingleAabb(object);
        proxy->boxAt = proxy->scene->_substep + 1;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Stepping.

void PhysicsScene::Simulate(float dt) {
    Step(dt);
    DispatchEvents();
}

void PhysicsScene::SyncTransforms() {
    // The sync can call ShapeChanged and move objects between scenes, so the second flush deals
    // with what it left pending.
    Flush();
    SyncFromTransforms();
    Flush();
}

void PhysicsScene::Step(float dt) {
    // Written as a negation so that NaN fails as well. Nothing is touched, so pending forces and
    // kinematic targets wait for the next valid step.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    SyncTransforms();
    if (PhysicMaterial::Version() != _materialVersion || _contactsStale) {
        _materialVersion = PhysicMaterial::Version();
        _contactsStale = false;
        RefreshMaterials();
    }

    // The step is cut into equal parts about as long as the substep setting or shorter: 0.012 s at
    // 0.005 gives 2.4, so 3 parts of 0.004 s. Subtracting 0.001 keeps a ratio that rounding has
    // pushed just over 4 from becoming 5.
    const int substeps = std::max(1, static_cast<int>(std::ceil(dt / _settings.substep - 1e-3f)));
    const float h = dt / static_cast<float>(substeps);
    // Damping is tied to the substep length, so it is applied again only when that length changes.
    if (h != _lastSubstep) {
        _lastSubstep = h;
        for (Rigidbody* body : _bodies) ApplyBodyDamping(*body);
    }
    _stepDt = dt;
    gDeactivationTime = _settings.sleepTime;

    // Taken before the substeps: WriteBack needs to know who was awake at the start, to write the
    // last pose of a body that fell asleep on the way.
    for (Rigidbody* body : _bodies) {
        btRigidBody& rb = *body->_rb;
        body->_wasAwake = rb.isActive();
        body->_velocityBeforeStep = ToGlm(rb.getLinearVelocity());
    }
    // A kinematic move runs from the pose at the start of the step to its target, spread over the substeps.
    for (Rigidbody* body : _kinematicMovers) {
        // The speed that covers the way in this step: 0.1 m in 0.02 s is 5 m/s. The synced pose
        // then serves as the start of the interpolation below.
        body->_velocityBeforeStep = (body->_targetPosition - ToGlm(body->_rb->getWorldTransform().getOrigin())) / dt;
        body->_syncedPosition = ToGlm(body->_rb->getWorldTransform().getOrigin());
        body->_syncedRotation = ToGlm(body->_rb->getWorldTransform().getRotation());
    }

    for (int s = 0; s < substeps; ++s) {
        // Bullet clears applied forces after each stepSimulation, so they are given again in every
        // substep to act over the whole step.
        for (Rigidbody* body : _forceBodies) {
            if (!body->Dynamic()) continue;
            body->_rb->applyCentralForce(ToBt(body->_pendingForce));
            body->_rb->applyTorque(ToBt(body->_pendingTorque));
        }
        // Runs 0.25, 0.5, 0.75, 1 for four substeps, so the last one ends on the target.
        const float alpha = static_cast<float>(s + 1) / static_cast<float>(substeps);
        for (Rigidbody* body : _kinematicMovers) {
            glm::vec3 p = glm::mix(body->_syncedPosition, body->_targetPosition, alpha);
            glm::quat q = glm::slerp(body->_syncedRotation, body->_targetRotation, alpha);
            body->_rb->setWorldTransform(ToBt(p, q));
            body->_rb->activate(true);
        }
        // Comes after the movers were woken, so they are included, and before Bullet steps, so the
        // triggers that ride on a body are updated for its current pose.
        for (Rigidbody* body : _bodies) {
            if (!body->_rb->isActive()) continue;
            body->_proxy.movedAt = _substep;  // Bullet may move it in this substep
            if (!body->_triggers.empty()) UpdateFollowers(*body);
        }
        // With 0 as the substep limit Bullet makes exactly one step of length h, without its own
        // time accumulator.
        _bt->world.stepSimulation(h, 0, h);
        ++_substep;
    }

    // Forces last for one step, also those of bodies that are no longer dynamic and were skipped
    // above.
    for (Rigidbody* body : _forceBodies) {
        body->_pendingForce = body->_pendingTorque = glm::vec3(0.0f);
        body->_hasPendingForce = false;
    }
    _forceBodies.clear();
    for (Rigidbody* body : _kinematicMovers) {
        Transform& t = body->GetTransform();
        t.SetPositionAndRotation(body->_targetPosition, body->_targetRotation);
        // Read back through the transform, as a parent can round the pose; a stored value that
        // differed would look like a teleport at the next sync.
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
            // Moved after the loops, because changing scenes alters the lists being walked.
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

// Nothing of what SyncBody reads changed since its last full run: no transform of the body or of its colliders
// moved (their parents included) and no layer changed. A resting body then costs a few reads instead of its
// world placement and its triggers' placements worked out again every step.
bool PhysicsScene::BodyUnchanged(const Rigidbody& body) {
    // A clock of 0 means there is no unchanged run to rely on. Compound bodies always take the
    // full run.
    if (body._syncedClock == 0 || body._compound) return false;
    if (body.GetTransform().ChangeStamp() > body._syncedClock) return false;
    if (body.GetGameObject().Layer() != body._syncedLayer) return false;
    // Colliders can sit on other objects, whose transforms and layers change without the body's
    // own.
    for (const std::vector<Collider*>* list : {&body._colliders, &body._triggers})
        for (const Collider* c : *list)
            if (c->GetTransform().ChangeStamp() > body._syncedClock || c->GetGameObject().Layer() != c->_syncedLayer)
                return false;
    return true;
}

void PhysicsScene::SyncBody(Rigidbody& body) {
    if (BodyUnchanged(body)) return;
    // Taken before the first read, so a transform written during this run leaves the clock
    // different at the end.
    const uint64_t clock = Transform::ChangeClock();
    const Transform& t = body.GetTransform();
    const glm::vec3 position = t.Position();
    const glm::quat rotation = t.Rotation();
    // Exact comparison works because WriteBack stores the pose as the transform gives it back; a
    // difference then means that something else moved it.
    if (position != body._syncedPosition || rotation != body._syncedRotation) TeleportBody(body, position, rotation);
    const glm::vec3 scale = t.LossyScale();
    const bool scaleChanged = scale != body._syncedScale;
    body._syncedScale = scale;
    const bool layerChanged = body.GetGameObject().Layer() != body._syncedLayer;
    if (scaleChanged || layerChanged || body._compound || !body._triggers.empty()) SyncAttached(body, scaleChanged);
    // Only a run that changed nothing (no transform was written since `clock`) may vouch for the next ones.
    body._syncedClock = Transform::ChangeClock() == clock ? clock : 0;
}

// Colliders that ride on a body: their place, size and layer relative to it.
void PhysicsScene::SyncAttached(Rigidbody& body, bool scaleChanged) {
    const Transform& bt = body.GetTransform();
    const glm::quat inverse = glm::inverse(bt.Rotation());
    // A collider on the body's own object needs no world round trip: center (0, 1, 0) at scale 2
    // sits at (0, 2, 0), without rotation. Others are taken from world space into the body's.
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
        // Noted before the early exits below, or a layer change without a move would be lost.
        if (c->GetGameObject().Layer() != c->_syncedLayer) layersChanged = true;
        if (pos == c->_syncedPosition && rot == c->_syncedRotation && scale == c->_syncedScale) continue;
        if (scale != c->_syncedScale && !c->RescaleShape(*c->_shape, scale)) {
            rebuild = true;
            continue;
        }
        c->_syncedPosition = pos;
        c->_syncedRotation = rot;
        c->_syncedScale = scale;
        // False puts off the compound's box, which is recalculated once after the loop.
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

    // A shape change may re-list the body's triggers, so the loop walks a copy; a body carries a trigger or
    // two, which fit on the stack (this runs for every such body every tick).
    constexpr size_t kInlineTriggers = 8;
    std::array<Collider*, kInlineTriggers> inlineCopy;
    std::vector<Collider*> heapCopy;
    std::span<Collider*> triggers;
    if (body._triggers.size() <= kInlineTriggers) {
        std::copy(body._triggers.begin(), body._triggers.end(), inlineCopy.begin());
        triggers = std::span(inlineCopy.data(), body._triggers.size());
    } else {
        heapCopy = body._triggers;
        triggers = heapCopy;
    }
    for (Collider* c : triggers) {
        if (!c->_shape) continue;
        glm::vec3 pos, scale;
        glm::quat rot;
        relative(*c, pos, rot, scale);
        if (scale != c->_syncedScale) {
            if (!c->RescaleShape(*c->_shape, scale)) {
                c->ShapeChanged();
                continue;
            }
            // Stamps the trigger, or updateAabbs would keep the box of the old size.
            c->_proxy.movedAt = _substep;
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
        // When the shape cannot take the new scale, the synced values stay old and ShapeChanged
        // takes over.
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
        c._proxy.movedAt = _substep;
        _bt->world.updateSingleAabb(c._object.get());
        WakeAround(*c._object);
        // Holds the transform's own pose, as compared at the top, and not the shape's pose.
        // Colliders on a body store a pose relative to it in the same fields.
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
        // A body asleep both before and after the step counts as unmoved. Leaving its transform
        // unwritten also leaves the change stamp alone, so BodyUnchanged can skip it next time.
        if (!body->_wasAwake && !rb.isActive()) continue;
        const btTransform& pose = rb.getWorldTransform();
        const glm::vec3 position = ToGlm(pose.getOrigin());
        const glm::quat rotation = ToGlm(pose.getRotation());
        Transform& t = body->GetTransform();
        t.SetPositionAndRotation(position, rotation);
        // Under a parent the pose is kept in local form, so reading it back can differ by
        // rounding. Storing the read value keeps SyncBody from taking that for a teleport.
        if (t.Parent()) {
            body->_syncedPosition = t.Position();
            body->_syncedRotation = t.Rotation();
        } else {
            body->_syncedPosition = position;
            body->_syncedRotation = rotation;
        }
        // Brings the triggers to the final pose; within the substeps they were updated before
        // Bullet moved the body.
        UpdateFollowers(*body);
    }
}

}  // namespace engine
