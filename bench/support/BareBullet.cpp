/*
 * Rebuilds the boxes and spheres of a given Bullet world in a second world of its own and steps
 * them there. The constructor takes over the world-wide settings, AddWall and AddBall each
 * duplicate one object, and Tick advances the copies. The class's vectors own the shapes, bodies
 * and joints, while the Bullet world holds raw pointers to them. During a Tick, contact materials
 * come from Mix, a static callback that reaches the stepping instance's settings through a
 * file-level pointer, so two instances must not tick at the same time.
 */
#include "support/BareBullet.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <cstdio>

namespace bench {

namespace {
// Stored as the user index of each copy so that Mix can tell the two apart. Bullet's default index
// is -1, so neither value can be mistaken for an unset one.
enum Kind { kBall = 1, kWall = 2 };
// The world whose Tick is running: Bullet's contact-added callback is one for the whole process.
const BareSettings* g_stepping = nullptr;
}  // namespace

BareBullet::BareBullet(const btDiscreteDynamicsWorld& source, const BareSettings& settings)
    : _settings(settings), _dispatcher(&_config), _world(&_dispatcher, &_broadphase, &_solver, &_config) {
    _world.setGravity(source.getGravity());
    // With this off, Bullet refreshes the bounding boxes of active objects only, so sleeping
    // copies skip that work.
    _world.setForceUpdateAllAabbs(false);
    // The getter is not const in Bullet, hence the cast; the struct is only read and copied by
    // value.
    _world.getSolverInfo() = const_cast<btDiscreteDynamicsWorld&>(source).getSolverInfo();
    _world.getDispatchInfo().m_allowedCcdPenetration =
        const_cast<btDiscreteDynamicsWorld&>(source).getDispatchInfo().m_allowedCcdPenetration;
}

// The vectors are declared after _world and so are destroyed before it. Everything is taken out
// first, or the world would be left with dangling pointers. Joints go first because they refer to
// the balls.
BareBullet::~BareBullet() {
    for (auto& j : _joints) _world.removeConstraint(j.get());
    for (auto& b : _balls) _world.removeRigidBody(b.get());
    for (auto& w : _walls) _world.removeCollisionObject(w.get());
}

void BareBullet::AddWall(const btCollisionObject& wall) {
    const btCollisionShape* shape = wall.getCollisionShape();
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) {
        std::fprintf(stderr, "bare bullet: a wall that is not a box is left out\n");
        return;
    }
    const auto* box = static_cast<const btBoxShape*>(shape);
    // The btBoxShape constructor subtracts its margin from the size given, so the size with margin
    // goes in: a half extent of 0.5 with a margin of 0.04 is stored as 0.46 and still collides at
    // 0.5.
    auto copy = std::make_unique<btBoxShape>(box->getHalfExtentsWithMargin());
    copy->setMargin(box->getMargin());
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(copy.get());
    object->setWorldTransform(wall.getWorldTransform());
    object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    object->setUserIndex(kWall);
    // CCD's predictive contacts skip the material callback and multiply the objects' own values.
    object->setFriction(wall.getFriction());
    object->setRestitution(wall.getRestitution());
    _world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                              btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    object->setActivationState(ISLAND_SLEEPING);
    // Moving the unique_ptr leaves the object at its address, so the raw pointers that Bullet
    // holds stay valid.
    _shapes.push_back(std::move(copy));
    _walls.push_back(std::move(object));
}

void BareBullet::AddBall(const btRigidBody& ball) {
    const btCollisionShape* shape = ball.getCollisionShape();
    if (shape->getShapeType() != SPHERE_SHAPE_PROXYTYPE) {
        std::fprintf(stderr, "bare bullet: a ball that is not a sphere is left out\n");
        return;
    }
    auto sphere = std::make_unique<btSphereShape>(static_cast<const btSphereShape*>(shape)->getRadius());
    // Bullet stores the inverse, so 0.5 becomes a mass of 2. An inverse of 0 stays 0, which Bullet
    // takes as immovable.
    const btScalar mass = ball.getInvMass() > 0 ? 1 / ball.getInvMass() : 0;
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, sphere.get(), ball.getLocalInertia());
    info.m_startWorldTransform = ball.getWorldTransform();
    info.m_linearDamping = ball.getLinearDamping();
    info.m_angularDamping = ball.getAngularDamping();
    info.m_friction = ball.getFriction();
    info.m_restitution = ball.getRestitution();
    info.m_rollingFriction = ball.getRollingFriction();
    info.m_spinningFriction = ball.getSpinningFriction();
    info.m_linearSleepingThreshold = ball.getLinearSleepingThreshold();
    info.m_angularSleepingThreshold = ball.getAngularSleepingThreshold();
    auto body = std::make_unique<btRigidBody>(info);
    body->setInterpolationWorldTransform(ball.getWorldTransform());
    body->setLinearFactor(ball.getLinearFactor());
    body->setAngularFactor(ball.getAngularFactor());
    body->setLinearVelocity(ball.getLinearVelocity());
    body->setAngularVelocity(ball.getAngularVelocity());
    body->setCcdMotionThreshold(ball.getCcdMotionThreshold());
    body->setCcdSweptSphereRadius(ball.getCcdSweptSphereRadius());
    body->setUserIndex(kBall);
    // Bullet calls the contact-added callback only if one of the two objects has this flag.
    // Setting it on the balls is enough, as walls never pair with each other.
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    _world.addRigidBody(body.get());
    // Adding takes the world's gravity; a ball keeps its own.
    body->setFlags(ball.getFlags());
    body->setGravity(ball.getGravity());
    body->setDeactivationTime(ball.getDeactivationTime());
    body->forceActivationState(ball.getActivationState());
    for (int i = 0; i < ball.getNumConstraintRefs(); ++i) {
        auto* joint = dynamic_cast<btGeneric6DofSpring2Constraint*>(
            const_cast<btRigidBody&>(ball).getConstraintRef(i));
        if (!joint || &joint->getRigidBodyB() != &ball) continue;
        // This constructor ties the ball to Bullet's fixed body and derives frame A from the
        // ball's present pose. setFrames then puts in the source's frame A; without it, a ball
        // that had moved would get its current pose as the joint's zero.
        auto copy = std::make_unique<btGeneric6DofSpring2Constraint>(*body, joint->getFrameOffsetB(),
                                                                      joint->getRotationOrder());
        copy->setFrames(joint->getFrameOffsetA(), joint->getFrameOffsetB());
        btVector3 lower, upper;
        joint->getLinearLowerLimit(lower);
        joint->getLinearUpperLimit(upper);
        copy->setLinearLowerLimit(lower);
        copy->setLinearUpperLimit(upper);
        joint->getAngularLowerLimit(lower);
        joint->getAngularUpperLimit(upper);
        copy->setAngularLowerLimit(lower);
        copy->setAngularUpperLimit(upper);
        for (int axis = 0; axis < 3; ++axis)
            copy->getRotationalLimitMotor(axis)->m_bounce = joint->getRotationalLimitMotor(axis)->m_bounce;
        _world.addConstraint(copy.get(), true);
        _joints.push_back(std::move(copy));
    }
    _shapes.push_back(std::move(sphere));
    _balls.push_back(std::move(body));
}

bool BareBullet::Mix(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                     const btCollisionObjectWrapper* w1, int, int) {
    const BareSettings& s = *g_stepping;
    const bool wall = w0->getCollisionObject()->getUserIndex() == kWall ||
                      w1->getCollisionObject()->getUserIndex() == kWall;
    const PairMaterial& m = wall ? s.ballWall : s.ballBall;
    point.m_combinedFriction = m.friction;
    point.m_combinedRestitution = m.bounce;
    point.m_combinedRollingFriction = s.rollingFriction;
    point.m_combinedSpinningFriction = s.rollingFriction;
    return false;
}

void BareBullet::Tick() {
    const ContactAddedCallback other = gContactAddedCallback;
    gContactAddedCallback = &BareBullet::Mix;
    g_stepping = &_settings;
    // Needs at least one substep. The 0 below makes Bullet take a single step of exactly h with no
    // remainder carried over: 0.02 over 4 substeps is four steps of 0.005.
    const btScalar h = _settings.tick / static_cast<btScalar>(_settings.substeps);
    for (int s = 0; s < _settings.substeps; ++s) _world.stepSimulation(h, 0, h);
    g_stepping = nullptr;
    gContactAddedCallback = other;
}

void BareBullet::KeepAwake() {
    for (auto& b : _balls) {
        // Bullet counts towards sleep only while the squared speed is below the squared threshold,
        // which can't happen at 0.
        b->setSleepingThresholds(0, 0);
        b->activate(true);
    }
}

int BareBullet::AwakeBalls() const {
    int n = 0;
    for (const auto& b : _balls) n += b->isActive() ? 1 : 0;
    return n;
}

}  // namespace bench
