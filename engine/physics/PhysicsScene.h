// One Bullet dynamics world: settings, stepping with fixed substeps, contact and trigger events, queries.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/ObjRef.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerTable.h"
#include "engine/physics/RaycastHit.h"

class btCollisionObject;
class btCollisionShape;
class btPersistentManifold;
class btRigidBody;

namespace engine {

class Collider;
class ConfigurableJoint;
class GameObject;
class PhysicsWorld;
class Rigidbody;

namespace detail {
struct SceneAccess;
}  // namespace detail

struct PhysicsSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    // Mass-normalised kinetic energy below which bodies may sleep.
    float sleepThreshold = 0.005f;
    int defaultSolverIterations = 10;
    // Longest internal step: a step of dt runs ceil(dt / substep) equal substeps. Under the game's gravity of
    // 40 a pile of 200 balls sinks into itself (5% of a diameter) and into the walls with 0.01 s substeps;
    // with 0.005 s it stays within about 1.5% and sleeps within a few seconds.
    float substep = 0.005f;
    // Resistance to rolling and spinning at every contact (a length, as in Bullet); piles settle with it.
    float rollingFriction = 0.02f;
    // Seconds a body stays below the sleep threshold before it sleeps.
    float sleepTime = 0.4f;
    // Relative speeds below this do not bounce.
    float bounceThreshold = 2.0f;
    bool queriesHitTriggers = true;
};

class PhysicsScene {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit PhysicsScene(std::string name, PhysicsWorld* owner = nullptr);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    const std::string& Name() const { return _name; }

    // Settings; odd values (from configuration) are logged and replaced by the nearest sane ones.
    const PhysicsSettings& Settings() const { return _settings; }
    void SetSettings(const PhysicsSettings& settings);
    glm::vec3 Gravity() const { return _settings.gravity; }
    void SetGravity(const glm::vec3& gravity);
    float SleepThreshold() const { return _settings.sleepThreshold; }
    void SetSleepThreshold(float threshold);
    int DefaultSolverIterations() const { return _settings.defaultSolverIterations; }
    void SetDefaultSolverIterations(int iterations);
    float Substep() const { return _settings.substep; }
    void SetSubstep(float seconds);
    float RollingFriction() const { return _settings.rollingFriction; }
    void SetRollingFriction(float friction);
    float SleepTime() const { return _settings.sleepTime; }
    void SetSleepTime(float seconds);
    float BounceThreshold() const { return _settings.bounceThreshold; }
    void SetBounceThreshold(float speed);
    bool QueriesHitTriggers() const { return _settings.queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { _settings.queriesHitTriggers = hit; }

    // Steps by dt and delivers the events: for scenes that their owner steps.
    void Simulate(float dt);
    // Steps by dt; the events wait for DispatchEvents (the world's default scene delivers after each step).
    void Step(float dt);
    void DispatchEvents();
    // Takes Transform changes into the simulation now instead of at the next step.
    void SyncTransforms();

    // Queries see the poses of the last step. A mask selects layers by bit. Hits come in the order Bullet
    // finds them; the NonAlloc forms fill the span and return how many they wrote (extra hits are dropped).
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance = kInfinity, uint32_t layerMask = LayerTable::kAllLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The first collider a sphere moving from origin along direction touches; colliders that the sphere
    // overlaps at its start are not hit.
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                    float maxDistance = kInfinity, uint32_t layerMask = LayerTable::kAllLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    int OverlapSphereNonAlloc(const glm::vec3& center, float radius, std::span<Collider*> results,
                              uint32_t layerMask = LayerTable::kAllLayers,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                         uint32_t layerMask = LayerTable::kAllLayers,
                                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    int OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents, std::span<Collider*> results,
                           const glm::quat& orientation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                           uint32_t layerMask = LayerTable::kAllLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                      const glm::quat& orientation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                      uint32_t layerMask = LayerTable::kAllLayers,
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    int BodyCount() const { return static_cast<int>(_bodies.size()); }
    // Bodies awake now (dynamic ones only).
    int AwakeBodyCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class ConfigurableJoint;
    friend class PhysicsWorld;
    friend struct detail::SceneAccess;
    struct Bullet;
    struct Pair;
    struct PendingEvent;

    // Membership, called by the components.
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddJoint(ConfigurableJoint& joint);
    void RemoveJoint(ConfigurableJoint& joint);
    // Everything leaves this scene; members that are still enabled go to `target` (if given).
    void EvictAll(PhysicsScene* target);

    // Body state changes, called by Rigidbody setters.
    void OnBodyKinematicChanged(Rigidbody& body);
    void OnBodyMassChanged(Rigidbody& body);
    void OnBodyDetectionChanged(Rigidbody& body);
    void ApplyBodyGravity(Rigidbody& body);
    void ApplyBodyDamping(Rigidbody& body);
    void ApplyBodyFactors(Rigidbody& body);
    void ApplyBodySleeping(Rigidbody& body);
    void TeleportBody(Rigidbody& body, const glm::vec3& position, const glm::quat& rotation);
    void QueueForce(Rigidbody& body);
    void QueueKinematicMove(Rigidbody& body);

    // Structure: pending colliders placed, dirty body shapes rebuilt, new bodies added to Bullet.
    void Flush();
    void PlaceCollider(Collider& collider);
    void UnplaceCollider(Collider& collider, bool wakeNeighbours);
    void RebuildBodyShape(Rigidbody& body);
    void AddBodyToWorld(Rigidbody& body);
    void RemoveBodyFromWorld(Rigidbody& body);
    void MakeStaticObject(Collider& collider);
    void MakeFollowerObject(Collider& collider, Rigidbody& body);
    void DestroyOwnObject(Collider& collider);
    Rigidbody* NearestBody(const Collider& collider) const;
    PhysicsScene& HomeOf(const GameObject& object);

    // Per step.
    void SyncFromTransforms();
    void SyncBody(Rigidbody& body);
    static bool BodyUnchanged(const Rigidbody& body);
    void SyncStatic(Collider& collider);
    void UpdateFollowers(Rigidbody& body);
    void SyncAttached(Rigidbody& body, bool scaleChanged);
    void WriteBack();
    void CollectContacts();
    void RefreshMaterials();
    void RefreshAllPairs();

    // Pairs: drop those the filter no longer allows and add those it now allows, keeping the rest (and their
    // contacts) as they are.
    void RefreshPairs(btCollisionObject& object);
    void WakeAround(const btCollisionObject& object);
    void WakeInBox(const glm::vec3& min, const glm::vec3& max);
    void UpdateProxyLayers(Rigidbody& body);
    void UpdateProxyLayers(Collider& collider);
    void UpdateCcd(Rigidbody& body);
    void UpdateMassProps(Rigidbody& body);
    btCollisionObject* BulletObject(Collider& collider) const;

    // Contacts: this step's touching pairs against the last step's, the events that makes, their delivery.
    void FindTouchingPairs(std::vector<Pair>& out);
    static void AddTouchingPairs(const btPersistentManifold* manifold, std::vector<Pair>& out);
    void QueuePairChanges(const std::vector<Pair>& current);
    void QueueEnter(const Pair& pair);
    void QueueExit(const Pair& gone);
    static void AddContactPoints(const Pair& pair, PendingEvent& event);
    void KeepPairs(std::vector<Pair>& current);
    static GameObject* BodyObjectOf(const Collider& collider);
    static glm::vec3 VelocityBeforeStep(const Collider& collider);
    static void DeliverCollision(const PendingEvent& event, Collider& a, Collider& b);
    static Collision CollisionFor(const PendingEvent& event, Collider& self, Collider& other, bool sideA);
    static void DeliverTrigger(const PendingEvent& event);
    static void DeliverTriggerStay(const PendingEvent& event);

    template <class T>
    static void ListAdd(std::vector<T*>& list, T& item);
    template <class T>
    static void ListRemove(std::vector<T*>& list, T& item);
    template <class Visit>
    void ForEachCandidate(const glm::vec3& min, const glm::vec3& max, Visit&& visit);
    // Overlap hits go to `fixed` (up to its size) or, when `growing` is given, are appended to it.
    int OverlapSphereInto(const glm::vec3& center, float radius, std::span<Collider*> fixed,
                          std::vector<Collider*>* growing, uint32_t layerMask, QueryTriggerInteraction triggers);
    int OverlapBoxInto(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& orientation,
                       std::span<Collider*> fixed, std::vector<Collider*>* growing, uint32_t layerMask,
                       QueryTriggerInteraction triggers);
    bool HitTriggers(QueryTriggerInteraction triggers) const;

    std::string _name;
    PhysicsWorld* _owner;
    PhysicsSettings _settings;
    std::unique_ptr<Bullet> _bt;

    std::vector<Rigidbody*> _bodies;      // creation order
    std::vector<Collider*> _pending;      // enabled colliders waiting for a place
    std::vector<Collider*> _statics;      // colliders with their own static object
    std::vector<Rigidbody*> _dirtyBodies;
    std::vector<Rigidbody*> _forceBodies;
    std::vector<Rigidbody*> _kinematicMovers;
    std::vector<ConfigurableJoint*> _waitingJoints;  // enabled joints whose body is not simulated yet

    std::vector<Pair> _pairs;          // touching collider pairs after the last step, sorted by key
    std::vector<Pair> _scratchPairs;
    std::vector<Pair> _manifoldPairs;  // this step's touching pairs in the dispatcher's manifold order
    std::vector<uint32_t> _pairOrder;  // the last step's: indices into that list that sort it by key
    std::vector<PendingEvent> _events;
    std::vector<PendingEvent> _dispatchQueue;
    std::vector<btCollisionObject*> _scratchObjects;
    std::vector<Collider*> _scratchColliders;

    float _lastSubstep = 0.0f;
    uint32_t _substep = 2;  // substeps run so far, from 2 so that nothing starts out resting since before the last one
    float _stepDt = 0.0f;
    uint32_t _layerVersion = 0;
    uint32_t _materialVersion = 0;
    bool _dispatching = false;
    bool _contactsStale = false;  // settings changed that contacts already made should take
};

}  // namespace engine
