// Shortcuts to the default physics scene: global settings, queries and the layer matrix.
#pragma once

#include <span>
#include <vector>

#include "engine/physics/PhysicsScene.h"

namespace engine {

// Static access only, with no state in the class. Calls split three ways: settings are written to
// the physics world, queries go to the default scene, and layer pairs go straight to LayerTable,
// whose matrix all scenes share.
class Physics {
public:
    static PhysicsScene& DefaultScene();

    // Read from the default scene, as are the other getters below that have a matching setter.
    static glm::vec3 Gravity();
    static void SetGravity(const glm::vec3& gravity);  // every scene
    static float SleepThreshold();
    static void SetSleepThreshold(float threshold);     // every scene
    static int DefaultSolverIterations();
    static void SetDefaultSolverIterations(int iterations);  // every scene
    static bool QueriesHitTriggers();
    // Decides what UseGlobal means in a query: true reports triggers, false leaves them out.
    static void SetQueriesHitTriggers(bool hit);

    // Scenes pick a changed pair up at their next sync, when they see a new LayerTable version.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true) { LayerTable::IgnoreLayerCollision(a, b, ignore); }
    static bool GetIgnoreLayerCollision(int a, int b) { return LayerTable::GetIgnoreLayerCollision(a, b); }
    // A step does this itself at its start; call it to bring moved transforms in without stepping.
    static void SyncTransforms();

    // By default no layer is filtered out, and triggers follow QueriesHitTriggers.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = PhysicsScene::kInfinity, uint32_t layerMask = LayerTable::kAllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance = PhysicsScene::kInfinity, uint32_t layerMask = LayerTable::kAllLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Takes the caller's span for the results, while OverlapSphere hands back a vector of its own.
    static int OverlapSphereNonAlloc(const glm::vec3& center, float radius, std::span<Collider*> results,
                                     uint32_t layerMask = LayerTable::kAllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                uint32_t layerMask = LayerTable::kAllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The default quaternion is the identity, as glm's constructor takes w first, so the box is
    // aligned with the world axes.
    static int OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents,
                                  std::span<Collider*> results,
                                  const glm::quat& orientation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                  uint32_t layerMask = LayerTable::kAllLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                             const glm::quat& orientation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                             uint32_t layerMask = LayerTable::kAllLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine
