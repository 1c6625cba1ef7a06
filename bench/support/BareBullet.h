// The baseline of the game benchmarks: plain Bullet stepping copies of a physics scene's balls and walls, with
// the scene's solver settings, substeps, body settings, per-pair materials and the joints that hold the balls'
// rotation, and nothing else (no layers, triggers, transforms, contact events or game code). Built the way
// bench_physics builds its bare side.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace bench {

// Combined friction and bounce of a contact, as the scene mixes them for the pair.
struct PairMaterial {
    float friction = 0.0f;
    float bounce = 0.0f;
};

struct BareSettings {
    float tick = 0.02f;
    int substeps = 4;
    float rollingFriction = 0.0f;  // on every contact, rolling and spinning
    PairMaterial ballBall;
    PairMaterial ballWall;
};

class BareBullet {
public:
    // Solver, dispatch and gravity settings are taken from `source`.
    BareBullet(const btDiscreteDynamicsWorld& source, const BareSettings& settings);
    ~BareBullet();
    BareBullet(const BareBullet&) = delete;
    BareBullet& operator=(const BareBullet&) = delete;

    // A static copy of a wall (a box), out of the other walls' pairs and asleep.
    void AddWall(const btCollisionObject& wall);
    // A copy of a ball (a sphere body): pose, velocities, mass, damping, factors, CCD, sleeping, activation,
    // and the rotation joints that hold it to the world (frames, limits, bounce).
    void AddBall(const btRigidBody& ball);

    // One tick: the settings' substeps of tick / substeps each.
    void Tick();
    // Sleeping thresholds 0 and every ball woken, as the scene does with a sleep threshold of 0.
    void KeepAwake();

    int AwakeBalls() const;
    const std::vector<std::unique_ptr<btRigidBody>>& Balls() const { return _balls; }
    btDiscreteDynamicsWorld& World() { return _world; }

private:
    static bool Mix(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                    const btCollisionObjectWrapper* w1, int, int);

    BareSettings _settings;
    btDefaultCollisionConfiguration _config;
    btCollisionDispatcher _dispatcher;
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _world;
    std::vector<std::unique_ptr<btCollisionShape>> _shapes;
    std::vector<std::unique_ptr<btCollisionObject>> _walls;
    std::vector<std::unique_ptr<btRigidBody>> _balls;
    std::vector<std::unique_ptr<btTypedConstraint>> _joints;
};

}  // namespace bench
