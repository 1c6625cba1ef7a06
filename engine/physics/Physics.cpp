/*
 * Forwards static calls to the physics world and its default scene, keeping no state of its own.
 * Settings are written through PhysicsWorld but read back from the default scene alone, so a value
 * set directly on another scene does not show up here. Queries and SyncTransforms likewise go to
 * the default scene. Arguments are passed on as they came.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Looked up on each call, so no reference to a scene is kept here.
PhysicsScene& Physics::DefaultScene() { return PhysicsWorld::Get().DefaultScene(); }

glm::vec3 Physics::Gravity() { return DefaultScene().Gravity(); }
// Goes to the world and not to DefaultScene(), which would change that one scene only.
void Physics::SetGravity(const glm::vec3& gravity) { PhysicsWorld::Get().SetGravity(gravity); }
float Physics::SleepThreshold() { return DefaultScene().SleepThreshold(); }
void Physics::SetSleepThreshold(float threshold) { PhysicsWorld::Get().SetSleepThreshold(threshold); }
// Can differ from the number passed to the setter, since a scene brings the count into 1..1000.
int Physics::DefaultSolverIterations() { return DefaultScene().DefaultSolverIterations(); }
void Physics::SetDefaultSolverIterations(int iterations) { PhysicsWorld::Get().SetDefaultSolverIterations(iterations); }
bool Physics::QueriesHitTriggers() { return DefaultScene().QueriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool hit) { PhysicsWorld::Get().SetQueriesHitTriggers(hit); }
// Other scenes keep their pending transform changes until their own sync or step.
void Physics::SyncTransforms() { DefaultScene().SyncTransforms(); }

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    return DefaultScene().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    return DefaultScene().SphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

// The span carries its own length, so no separate capacity is passed.
int Physics::OverlapSphereNonAlloc(const glm::vec3& center, float radius, std::span<Collider*> results,
                                   uint32_t layerMask, QueryTriggerInteraction triggers) {
    return DefaultScene().OverlapSphereNonAlloc(center, radius, results, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    return DefaultScene().OverlapSphere(center, radius, layerMask, triggers);
}

int Physics::OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents, std::span<Collider*> results,
                                const glm::quat& orientation, uint32_t layerMask, QueryTriggerInteraction triggers) {
    return DefaultScene().OverlapBoxNonAlloc(center, halfExtents, results, orientation, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& orientation, uint32_t layerMask,
                                           QueryTriggerInteraction triggers) {
    return DefaultScene().OverlapBox(center, halfExtents, orientation, layerMask, triggers);
}

}  // namespace engine
