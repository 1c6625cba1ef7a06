/*
 * Gives sphere-box pairs in which at least one object has no contact response a direct distance
 * test that adds at most one contact point per pass. InstallTriggerOverlap registers a create
 * function for each order of the two shapes; that function then picks, pair by pair, either the
 * configuration's own algorithm or the one here, which measures the sphere against the box in the
 * box's local space. The dispatcher keeps pointers to the create functions, so they must live as
 * long as it uses them.
 */
#include "engine/physics/detail/TriggerOverlap.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <cmath>
#include <new>

namespace engine::detail {
namespace {

class TriggerOverlapAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    // `sphereSecond`: body 1 is the sphere (the box-sphere order).
    TriggerOverlapAlgorithm(btPersistentManifold* shared, const btCollisionAlgorithmConstructionInfo& ci,
                            const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                            bool sphereSecond)
        : btActivatingCollisionAlgorithm(ci, body0, body1), _manifold(shared), _sphereSecond(sphereSecond) {
        // Without a manifold from the creator, the algorithm takes one from the dispatcher and
        // must release it in the destructor; a shared one stays the creator's to release.
        if (!_manifold) {
            _manifold = m_dispatcher->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject());
            _ownManifold = true;
        }
    }
    ~TriggerOverlapAlgorithm() override {
        if (_ownManifold && _manifold) m_dispatcher->releaseManifold(_manifold);
    }

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo&, btManifoldResult* result) override {
        if (!_manifold) return;
        // The result writes its points into this manifold, so it has to be set before
        // addContactPoint or refreshContactPoints.
        result->setPersistentManifold(_manifold);
        // One fresh point a step says all a trigger needs; a shared manifold keeps its other points.
        if (_ownManifold) _manifold->clearManifold();
        const btCollisionObjectWrapper* sphereSide = _sphereSecond ? body1 : body0;
        const btCollisionObjectWrapper* boxSide = _sphereSecond ? body0 : body1;
        const auto* sphere = static_cast<const btSphereShape*>(sphereSide->getCollisionShape());
        const auto* box = static_cast<const btBoxShape*>(boxSide->getCollisionShape());
        const btTransform& boxPose = boxSide->getWorldTransform();
        const btVector3 centre = sphereSide->getWorldTransform().getOrigin();
        const btScalar radius = sphere->getRadius();

        btVector3 normalLocal;
        const btScalar distance =
            SphereBoxDistance(boxPose.invXform(centre), radius, box->getHalfExtentsWithMargin(), normalLocal);
        // A small positive gap within the threshold still adds a point, so a point alone does not
        // prove overlap; its distance has to be read. Beyond the threshold an own manifold is left
        // empty, while a shared one is refreshed to drop points that no longer hold.
        if (distance > _manifold->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold) {
            if (!_ownManifold) result->refreshContactPoints();
            return;
        }
        // With a box face at x = 1 and a sphere of radius 0.5 centred at x = 1.4, distance is
        // -0.1. Sphere first puts the point at 1.4 - 0.4 = 1.0, on the box; sphere second puts it
        // at 1.4 - 0.5 = 0.9, on the sphere.
        const btVector3 towardsSphere = boxPose.getBasis() * normalLocal;
        // Bullet's convention: the normal points from body 1 towards body 0, the point lies on body 1.
        if (_sphereSecond) result->addContactPoint(-towardsSphere, centre - towardsSphere * radius, distance);
        else result->addContactPoint(towardsSphere, centre - towardsSphere * (radius + distance), distance);
        if (!_ownManifold) result->refreshContactPoints();
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;  // triggers are never swept
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        // A shared manifold is left out, since this algorithm does not own it.
        if (_manifold && _ownManifold) manifolds.push_back(_manifold);
    }

private:
    btPersistentManifold* _manifold = nullptr;
    bool _ownManifold = false;
    bool _sphereSecond = false;
};

}  // namespace

// Returns the signed gap between the surfaces, negative on overlap, and sets `normal` to the unit
// direction from the box towards the sphere, in box space.
btScalar SphereBoxDistance(const btVector3& centre, btScalar radius, const btVector3& half, btVector3& normal) {
    btVector3 nearest;
    for (int axis = 0; axis < 3; ++axis) nearest[axis] = btClamped(centre[axis], -half[axis], half[axis]);
    const btVector3 outside = centre - nearest;
    const btScalar length2 = outside.length2();
    // Also keeps the division below from dividing by zero: a centre inside the box or exactly on
    // its surface equals its clamped point and takes the face search instead.
    if (length2 > 0.0f) {
        const btScalar length = std::sqrt(length2);
        normal = outside / length;
        return length - radius;
    }
    // The centre is inside: the way out is through the nearest face.
    int axis = 0;
    // Half extents (1, 2, 3) and centre (0.5, -1.8, 0) give depths 0.5, 0.2 and 3, so the normal
    // is (0, -1, 0) and radius 0.5 returns -0.7. On a tie the lower axis stays.
    btScalar depth = half[0] - std::fabs(centre[0]);
    for (int i = 1; i < 3; ++i) {
        const btScalar d = half[i] - std::fabs(centre[i]);
        if (d < depth) {
            depth = d;
            axis = i;
        }
    }
    normal.setZero();
    normal[axis] = centre[axis] < 0.0f ? -1.0f : 1.0f;
    return -depth - radius;
}

btCollisionAlgorithm* TriggerAwareSphereBoxCreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    if (body0->getCollisionObject()->hasContactResponse() && body1->getCollisionObject()->hasContactResponse())
        return fallback->CreateCollisionAlgorithm(ci, body0, body1);
    // The memory comes from the dispatcher, because whoever drops the algorithm calls its
    // destructor and hands the memory back there; plain new would not match that.
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(static_cast<int>(sizeof(TriggerOverlapAlgorithm)));
    return new (memory) TriggerOverlapAlgorithm(ci.m_manifold, ci, body0, body1, m_swapped);
}

void InstallTriggerOverlap(btCollisionDispatcher& dispatcher, btCollisionConfiguration& config,
                           TriggerOverlapFuncs& funcs) {
    funcs.sphereBox.fallback = config.getCollisionAlgorithmCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
    funcs.boxSphere.fallback = config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE);
    // Reaches the algorithm as `sphereSecond`; without it the box would be cast to a sphere.
    funcs.boxSphere.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &funcs.sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &funcs.boxSphere);
}

}  // namespace engine::detail
