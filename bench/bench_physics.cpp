// One 0.02 s physics tick of N awake balls in a board, through our physics scene and through bare Bullet set up
// the same way (same substeps, solver, contact slop, CCD, friction and bounce); prints facade / bare per N.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerTable.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

constexpr float kTick = 0.02f;
constexpr int kSubsteps = 4;  // the scene's default 0.005 s substep
constexpr int kSolverIterations = 30;
constexpr float kGravity = -40.0f;
constexpr float kContactSlop = 0.003f;
constexpr float kBounceThreshold = 2.0f;
constexpr float kRollingFriction = 0.02f;
constexpr float kAngularDrag = 0.05f;  // a Rigidbody's default
constexpr int kWarmUpTicks = 100;      // the balls have landed and press on each other

struct Box {
    btVector3 center;
    btVector3 size;
};
// 6 wide inside, tall enough for 400 balls.
const Box kBoard[] = {
    {{0.0f, -0.5f, 0.0f}, {8.0f, 1.0f, 4.0f}},
    {{-3.5f, 65.0f, 0.0f}, {1.0f, 132.0f, 4.0f}},
    {{3.5f, 65.0f, 0.0f}, {1.0f, 132.0f, 4.0f}},
};

btVector3 BallStart(int i) {
    const int row = i / 5;
    const int column = i % 5;
    const float jitter = 0.05f * static_cast<float>((row * 3 + column * 2) % 5 - 2);
    return {-2.4f + 1.2f * static_cast<float>(column) + jitter, 1.0f + 1.2f * static_cast<float>(row), 0.0f};
}

// Through the facade: game objects with Rigidbody and colliders in the default physics scene.
class FacadeBoard {
public:
    explicit FacadeBoard(int balls) : _world(std::make_unique<engine::World>()) {
        engine::LayerTable::Reset();
        engine::PhysicsScene& scene = engine::PhysicsWorld::Get().DefaultScene();
        scene.SetGravity({0.0f, kGravity, 0.0f});
        scene.SetDefaultSolverIterations(kSolverIterations);
        scene.SetSleepThreshold(0.0f);  // every ball stays awake
        auto material = std::make_shared<engine::PhysicMaterial>("ball");
        material->SetDynamicFriction(0.3f);
        material->SetStaticFriction(0.3f);
        material->SetBounciness(0.3f);
        for (const Box& b : kBoard) {
            engine::GameObject* go = engine::GameObject::Create("wall");
            go->GetTransform().SetPosition({b.center.x(), b.center.y(), b.center.z()});
            go->AddComponent<engine::BoxCollider>()->SetSize({b.size.x(), b.size.y(), b.size.z()});
        }
        for (int i = 0; i < balls; ++i) {
            engine::GameObject* go = engine::GameObject::Create("ball");
            const btVector3 p = BallStart(i);
            go->GetTransform().SetPosition({p.x(), p.y(), p.z()});
            auto* rb = go->AddComponent<engine::Rigidbody>();
            rb->SetConstraints(engine::RigidbodyConstraints::FreezePositionZ);
            rb->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
            go->AddComponent<engine::SphereCollider>()->SetSharedMaterial(material);
        }
        for (int i = 0; i < kWarmUpTicks; ++i) Tick();
    }
    ~FacadeBoard() { engine::LayerTable::Reset(); }

    void Tick() {
        engine::PhysicsWorld& physics = engine::PhysicsWorld::Get();
        physics.PhysicsStep(kTick);
        physics.AfterPhysicsStep();
    }
    int Awake() const { return engine::PhysicsWorld::Get().DefaultScene().AwakeBodyCount(); }

private:
    std::unique_ptr<engine::World> _world;
};

// The same board on Bullet alone. Bullet multiplies the two sides' coefficients where our materials average
// them, so the per-object values below give the same combined friction, bounce and rolling resistance.
class BareBoard {
public:
    explicit BareBoard(int balls) : _dispatcher(&_config), _world(&_dispatcher, &_broadphase, &_solver, &_config) {
        _world.setGravity(btVector3(0.0f, kGravity, 0.0f));
        _world.setForceUpdateAllAabbs(false);
        _world.getDispatchInfo().m_allowedCcdPenetration = 0.0f;
        btContactSolverInfo& info = _world.getSolverInfo();
        info.m_numIterations = kSolverIterations;
        info.m_linearSlop = kContactSlop;
        info.m_restitutionVelocityThreshold = kBounceThreshold;

        const float ballFriction = std::sqrt(0.3f);          // ball-ball 0.3
        const float wallFriction = 0.45f / ballFriction;     // ball-wall (0.3 + 0.6) / 2
        const float ballBounce = std::sqrt(0.3f);            // ball-ball 0.3
        const float wallBounce = 0.15f / ballBounce;         // ball-wall (0.3 + 0) / 2
        const float rolling = std::sqrt(kRollingFriction);   // every contact 0.02

        for (const Box& b : kBoard) {
            auto shape = std::make_unique<btBoxShape>(b.size * 0.5f);
            shape->setMargin(0.04f);
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shape.get());
            object->setWorldTransform(btTransform(btQuaternion::getIdentity(), b.center));
            object->setFriction(wallFriction);
            object->setRestitution(wallBounce);
            object->setRollingFriction(rolling);
            object->setSpinningFriction(rolling);
            _world.addCollisionObject(object.get());
            _shapes.push_back(std::move(shape));
            _statics.push_back(std::move(object));
        }
        _sphere = std::make_unique<btSphereShape>(0.5f);
        btVector3 inertia;
        _sphere->calculateLocalInertia(1.0f, inertia);
        const float h = kTick / kSubsteps;
        const float angularDamping =
            static_cast<float>(1.0 - std::pow(1.0 / (1.0 + static_cast<double>(kAngularDrag) * h), 1.0 / h));
        for (int i = 0; i < balls; ++i) {
            btRigidBody::btRigidBodyConstructionInfo ci(1.0f, nullptr, _sphere.get(), inertia);
            ci.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), BallStart(i));
            ci.m_friction = ballFriction;
            ci.m_restitution = ballBounce;
            ci.m_rollingFriction = rolling;
            ci.m_spinningFriction = rolling;
            ci.m_angularDamping = angularDamping;
            auto body = std::make_unique<btRigidBody>(ci);
            body->setLinearFactor(btVector3(1, 1, 0));
            body->setCcdMotionThreshold(0.5f * 0.25f);
            body->setCcdSweptSphereRadius(0.5f * 0.9f);
            body->setActivationState(DISABLE_DEACTIVATION);
            _world.addRigidBody(body.get());
            _bodies.push_back(std::move(body));
        }
        for (int i = 0; i < kWarmUpTicks; ++i) Tick();
    }
    ~BareBoard() {
        for (auto& b : _bodies) _world.removeRigidBody(b.get());
        for (auto& o : _statics) _world.removeCollisionObject(o.get());
    }

    void Tick() {
        const float h = kTick / kSubsteps;
        for (int s = 0; s < kSubsteps; ++s) _world.stepSimulation(h, 0, h);
    }
    int Awake() const {
        int n = 0;
        for (const auto& b : _bodies) n += b->isActive() ? 1 : 0;
        return n;
    }

private:
    btDefaultCollisionConfiguration _config;
    btCollisionDispatcher _dispatcher;
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _world;
    std::vector<std::unique_ptr<btCollisionShape>> _shapes;
    std::vector<std::unique_ptr<btCollisionObject>> _statics;
    std::unique_ptr<btSphereShape> _sphere;
    std::vector<std::unique_ptr<btRigidBody>> _bodies;
};

template <class Board>
void TickBench(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)));
    for (auto _ : state) board.Tick();
    state.counters["awake"] = board.Awake();
}

void Facade(benchmark::State& state) { TickBench<FacadeBoard>(state); }
void Bare(benchmark::State& state) { TickBench<BareBoard>(state); }

// Facade and bare runs alternate per ball count, so that both see the same machine load.
void Register() {
    for (int balls : {50, 100, 200, 400}) {
        for (auto [name, fn] : {std::pair{"Facade", &Facade}, std::pair{"Bare", &Bare}}) {
            benchmark::RegisterBenchmark(name, fn)
                ->Arg(balls)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.5)
                ->Repetitions(7)
                ->ReportAggregatesOnly(true);
        }
    }
}

// Keeps the median of each run to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.aggregate_name == "median") _medians[run.run_name.str()] = run.GetAdjustedRealTime();
    }
    void PrintRatios() const {
        std::printf("\nmedian tick (ms): balls  facade  bare  facade/bare\n");
        for (int balls : {50, 100, 200, 400}) {
            const std::string suffix = "/" + std::to_string(balls) + "/min_time:0.500/repeats:7";
            auto f = _medians.find("Facade" + suffix);
            auto b = _medians.find("Bare" + suffix);
            if (f == _medians.end() || b == _medians.end()) continue;
            std::printf("                  %5d  %6.3f  %5.3f  %.3f\n", balls, f->second, b->second, f->second / b->second);
        }
    }

private:
    std::map<std::string, double> _medians;
};

}  // namespace

int main(int argc, char** argv) {
    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
