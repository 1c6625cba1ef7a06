// Sphere-box pairs in which one side is a trigger. Bullet sends a sphere and a box through its general
// convex test (GJK, and EPA once they overlap), because its own sphere-box routine is known to be wrong for
// deep overlaps. A trigger only asks whether the two overlap, and the balls of a board sit inside the board's
// trigger areas the whole time, so that general test ran for every ball in every substep. This one answers
// exactly, in a few dozen operations, with one contact point of the same distance convention, so that the
// scene's enter/stay/exit bookkeeping reads it as before. Solid pairs keep Bullet's own algorithm.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <LinearMath/btVector3.h>

class btCollisionDispatcher;
class btCollisionConfiguration;

namespace engine::detail {

// Signed distance from a sphere of `radius` centred at `centre` (in the box's frame) to a box of half extents
// `half` centred at the origin: positive apart, negative overlapping. `normal` gets the direction from the
// box towards the sphere, in the box's frame.
btScalar SphereBoxDistance(const btVector3& centre, btScalar radius, const btVector3& half, btVector3& normal);

// Chooses the trigger test for a sphere-box pair with a trigger in it, else the configuration's algorithm.
struct TriggerAwareSphereBoxCreateFunc final : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithmCreateFunc* fallback = nullptr;
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
};

// The two create functions (sphere-box and box-sphere) a dispatcher uses once InstallTriggerOverlap ran; they
// must live as long as the dispatcher.
struct TriggerOverlapFuncs {
    TriggerAwareSphereBoxCreateFunc sphereBox;
    TriggerAwareSphereBoxCreateFunc boxSphere;
};
void InstallTriggerOverlap(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config,
                           TriggerOverlapFuncs& funcs);

}  // namespace engine::detail
