// One 0.02 s physics tick of N awake balls in a board, through our physics scene and through bare Bullet set up
// the same way (same substeps, solver, contact slop, CCD, friction, bounce and rolling resistance). Facade and
// bare samples alternate; the summary prints the medians, their ratio, and per-tick counters of what Bullet did
// on each side, so that a gap can be told apart from a difference between the two worlds.
//
//   bench_physics                                   interleaved timing, counters and a same-world check
//   bench_physics --callgrind=facade --balls=200 --ticks=20
//       warms up, then steps `ticks` ticks between CALLGRIND_START/STOP_INSTRUMENTATION; run it under
//       valgrind --tool=callgrind --instr-atstart=no for a load-independent instruction count.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include "engine/physics/detail/SceneAccess.h"
#include "support/Samples.h"

namespace {

constexpr float kTick = 0.02f;
constexpr int kSubsteps = 4;  // the scene's default 0.005 s substep
constexpr int kSolverIterations = 30;
constexpr float kGravity = -40.0f;
constexpr float kContactSlop = 0.003f;
constexpr float kBounceThreshold = 2.0f;
constexpr float kRollingFriction = 0.02f;  // the scene's default, on every contact
constexpr float kAngularDrag = 0.05f;      // a Rigidbody's default
constexpr float kTouchDistance = 0.01f;    // what the scene counts as touching
// 6 s: the top row of 400 balls lands after about 2.2 s; by 6 s every pile presses on itself.
constexpr int kWarmUpTicks = 300;
constexpr int kSamplePairs = 9;
constexpr int kCountedTicks = 25;
const int kBallCounts[] = {50, 100, 200, 400};

// About 0.3 s per sample on this machine, the same number of ticks on both sides.
int TicksPerSample(int balls) { return std::max(20, 12000 / balls); }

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
    btDiscreteDynamicsWorld& Bullet() {
        return engine::detail::SceneAccess::BulletWorld(engine::PhysicsWorld::Get().DefaultScene());
    }

private:
    std::unique_ptr<engine::World> _world;
};

// The same board on Bullet alone, set up as a careful Bullet user would for this game: statics out of each
// other's pairs and asleep (their boxes are not refreshed), balls never deactivated. The game's materials
// average per contact (ball-ball friction 0.3 and bounce 0.3, ball-wall (0.3 + 0.6) / 2 and (0.3 + 0) / 2,
// rolling and spinning 0.02 everywhere). Bullet's own per-object rules (friction and bounce multiply, rolling
// is r0 * f1 + r1 * f0) can only come within a rounding of those values, and a pile is chaotic: the two
// piles would part within a second and then differ in how many contacts they hold. A contact-added callback
// with the two pair values, the plain Bullet way to get per-pair materials, keeps the worlds bit-identical.
enum BareKind { kBareBall = 1, kBareWall = 2 };

bool BareMix(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
             int, int) {
    const bool wall = w0->getCollisionObject()->getUserIndex() == kBareWall ||
                      w1->getCollisionObject()->getUserIndex() == kBareWall;
    point.m_combinedFriction = wall ? 0.5f * (0.3f + 0.6f) : 0.5f * (0.3f + 0.3f);
    point.m_combinedRestitution = wall ? 0.5f * (0.3f + 0.0f) : 0.5f * (0.3f + 0.3f);
    point.m_combinedRollingFriction = kRollingFriction;
    point.m_combinedSpinningFriction = kRollingFriction;
    return false;
}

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

        for (const Box& b : kBoard) {
            auto shape = std::make_unique<btBoxShape>(b.size * 0.5f);
            shape->setMargin(0.04f);
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shape.get());
            object->setWorldTransform(btTransform(btQuaternion::getIdentity(), b.center));
            object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            object->setUserIndex(kBareWall);
            // CCD's predictive contacts skip the callback and multiply the objects' own friction: the wall's
            // material friction (0.6) times a body's Bullet default (0.5), as in the scene.
            object->setFriction(0.6f);
            _world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                      btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            object->setActivationState(ISLAND_SLEEPING);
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
            ci.m_angularDamping = angularDamping;
            auto body = std::make_unique<btRigidBody>(ci);
            body->setLinearFactor(btVector3(1, 1, 0));
            body->setCcdMotionThreshold(0.5f * 0.25f);
            body->setCcdSweptSphereRadius(0.5f * 0.9f);
            body->setActivationState(DISABLE_DEACTIVATION);
            body->setUserIndex(kBareBall);
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
            _world.addRigidBody(body.get());
            _bodies.push_back(std::move(body));
        }
        for (int i = 0; i < kWarmUpTicks; ++i) Tick();
    }
    ~BareBoard() {
        for (auto& b : _bodies) _world.removeRigidBody(b.get());
        for (auto& o : _statics) _world.removeCollisionObject(o.get());
    }

    // The contact callback is one for the whole process: ours while this world steps, the scene's otherwise.
    void Tick() {
        const ContactAddedCallback other = gContactAddedCallback;
        gContactAddedCallback = &BareMix;
        const float h = kTick / kSubsteps;
        for (int s = 0; s < kSubsteps; ++s) _world.stepSimulation(h, 0, h);
        gContactAddedCallback = other;
    }
    btDiscreteDynamicsWorld& Bullet() { return _world; }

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

// ---------------------------------------------------------------------------------------------------------
// What Bullet does per tick, counted the same way on both sides from the world's own tick callbacks.

struct Counters {
    double substeps = 0, pairs = 0, manifolds = 0, points = 0, touching = 0, awake = 0, ccd = 0;
    double friction = 0, bounce = 0, rolling = 0, spinning = 0;  // sums over touching points
    double speed = 0;                                          // sum over awake bodies
};

// Bullet sweeps a CCD body twice per substep (predictive contacts, then the integration) when its motion over
// the substep exceeds its threshold: before the step with the velocity that gravity and forces give it, after
// the solver with the solved one.
bool SweepsCcd(const btRigidBody& rb, const btVector3& velocity, btScalar h) {
    const btScalar threshold = rb.getCcdSquareMotionThreshold();
    return threshold > 0 && threshold < (velocity * h).length2();
}

class CounterProbe {
public:
    explicit CounterProbe(btDiscreteDynamicsWorld& world) : _world(world) {
        world.setInternalTickCallback(&Before, this, true);
        world.setInternalTickCallback(&After, this, false);
    }
    ~CounterProbe() {
        _world.setInternalTickCallback(nullptr, nullptr, true);
        _world.setInternalTickCallback(nullptr, nullptr, false);
    }
    CounterProbe(const CounterProbe&) = delete;
    CounterProbe& operator=(const CounterProbe&) = delete;
    const Counters& Totals() const { return _c; }

private:
    static CounterProbe& Of(btDynamicsWorld* world) { return *static_cast<CounterProbe*>(world->getWorldUserInfo()); }

    static void Before(btDynamicsWorld* world, btScalar h) {
        Counters& c = Of(world)._c;
        btCollisionObjectArray& objects = world->getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            const btRigidBody* rb = btRigidBody::upcast(objects[i]);
            if (!rb || rb->isStaticOrKinematicObject() || !rb->isActive()) continue;
            const btVector3 v = rb->getLinearVelocity() + rb->getTotalForce() * (rb->getInvMass() * h);
            if (SweepsCcd(*rb, v, h)) ++c.ccd;
        }
    }

    static void After(btDynamicsWorld* world, btScalar h) {
        Counters& c = Of(world)._c;
        ++c.substeps;
        c.pairs += world->getBroadphase()->getOverlappingPairCache()->getNumOverlappingPairs();
        btDispatcher& dispatcher = *world->getDispatcher();
        c.manifolds += dispatcher.getNumManifolds();
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            c.points += m->getNumContacts();
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& p = m->getContactPoint(j);
                if (p.getDistance() >= kTouchDistance) continue;
                ++c.touching;
                c.friction += p.m_combinedFriction;
                c.bounce += p.m_combinedRestitution;
                c.rolling += p.m_combinedRollingFriction;
                c.spinning += p.m_combinedSpinningFriction;
            }
        }
        btCollisionObjectArray& objects = world->getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            const btRigidBody* rb = btRigidBody::upcast(objects[i]);
            if (!rb || rb->isStaticOrKinematicObject() || !rb->isActive()) continue;
            ++c.awake;
            c.speed += rb->getLinearVelocity().length();
            if (SweepsCcd(*rb, rb->getLinearVelocity(), h)) ++c.ccd;
        }
    }

    btDiscreteDynamicsWorld& _world;
    Counters _c;
};

// Solver and body settings as Bullet holds them, so that a differing flag shows in the output.
std::string Settings(btDiscreteDynamicsWorld& world) {
    const btContactSolverInfo& s = world.getSolverInfo();
    const btRigidBody* ball = nullptr;
    int activeStatics = 0;
    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btRigidBody* rb = btRigidBody::upcast(objects[i]);
        if (rb && !rb->isStaticOrKinematicObject()) {
            if (!ball) ball = rb;
        } else if (objects[i]->isActive()) {
            ++activeStatics;
        }
    }
    auto d = [](btScalar v) { return static_cast<double>(v); };
    char line[512];
    std::snprintf(line, sizeof line,
                  "iter %d mode 0x%x split %d slop %.4f bounceVel %.2f erp2 %.2f ccdPen %.2f | active statics %d",
                  s.m_numIterations, s.m_solverMode, s.m_splitImpulse ? 1 : 0, d(s.m_linearSlop),
                  d(s.m_restitutionVelocityThreshold), d(s.m_erp2), d(world.getDispatchInfo().m_allowedCcdPenetration),
                  activeStatics);
    std::string out = line;
    if (ball) {
        const btVector3& f = ball->getLinearFactor();
        std::snprintf(line, sizeof line,
                      " | ball m %.2f I %.3f damp %.4f/%.4f ccd %.3f/%.3f factor %.0f%.0f%.0f margin %.2f",
                      d(1.0f / ball->getInvMass()), d(ball->getLocalInertia().x()), d(ball->getLinearDamping()),
                      d(ball->getAngularDamping()), d(ball->getCcdMotionThreshold()),
                      d(ball->getCcdSweptSphereRadius()), d(f.x()), d(f.y()), d(f.z()),
                      d(ball->getCollisionShape()->getMargin()));
        out += line;
    }
    return out;
}

template <class Board>
Counters Count(Board& board) {
    CounterProbe probe(board.Bullet());
    for (int i = 0; i < kCountedTicks; ++i) board.Tick();
    return probe.Totals();
}

struct SideReport {
    Counters counters;
    std::string settings;
    std::vector<btVector3> positions;  // balls in creation order, after the counted ticks
};

std::vector<btVector3> BallPositions(btDiscreteDynamicsWorld& world) {
    std::vector<btVector3> out;
    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btRigidBody* rb = btRigidBody::upcast(objects[i]);
        if (rb && !rb->isStaticOrKinematicObject()) out.push_back(rb->getWorldTransform().getOrigin());
    }
    return out;
}

std::map<int, SideReport> g_facadeReports;
std::map<int, SideReport> g_bareReports;

// ---------------------------------------------------------------------------------------------------------
// Boards live across samples (building one means warming it up); only one facade world exists at a time.

struct Boards {
    int balls = 0;
    std::unique_ptr<FacadeBoard> facade;
    std::unique_ptr<BareBoard> bare;

    void Use(int n) {
        if (n == balls) return;
        facade.reset();
        bare.reset();
        balls = n;
    }
    FacadeBoard& Facade(int n) {
        Use(n);
        if (!facade) facade = std::make_unique<FacadeBoard>(n);
        return *facade;
    }
    BareBoard& Bare(int n) {
        Use(n);
        if (!bare) bare = std::make_unique<BareBoard>(n);
        return *bare;
    }
};
Boards g_boards;

void Facade(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    FacadeBoard& board = g_boards.Facade(balls);
    for (auto _ : state) board.Tick();
    if (state.range(1) == kSamplePairs - 1) {
        g_facadeReports[balls] = {Count(board), Settings(board.Bullet()), BallPositions(board.Bullet())};
    }
}

void Bare(benchmark::State& state) {
    const int balls = static_cast<int>(state.range(0));
    BareBoard& board = g_boards.Bare(balls);
    for (auto _ : state) board.Tick();
    if (state.range(1) == kSamplePairs - 1) {
        g_bareReports[balls] = {Count(board), Settings(board.Bullet()), BallPositions(board.Bullet())};
    }
}

// Facade and bare samples alternate (facade, bare, facade, bare...) so that both see the same machine load.
void Register() {
    for (int balls : kBallCounts) {
        for (int sample = 0; sample < kSamplePairs; ++sample) {
            for (auto [name, fn] : {std::pair{"Facade", &Facade}, std::pair{"Bare", &Bare}}) {
                benchmark::RegisterBenchmark(name, fn)
                    ->Args({balls, sample})
                    ->ArgNames({"balls", "sample"})
                    ->Iterations(TicksPerSample(balls))
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
}

using bench::Median;

void PrintCounters(int balls, const char* side, const SideReport& r) {
    const Counters& c = r.counters;
    const double t = kCountedTicks;
    const double touching = std::max(c.touching, 1.0);
    std::printf("%5d  %-6s  %4.1f  %6.0f  %6.0f  %6.0f  %6.0f  %5.0f  %5.1f  %.3f  %.3f  %.4f  %.4f  %.3f\n",
                balls, side, c.substeps / t, c.pairs / t, c.manifolds / t, c.points / t, c.touching / t,
                c.awake / std::max(c.substeps, 1.0), c.ccd / t, c.friction / touching, c.bounce / touching,
                c.rolling / touching, c.spinning / touching, c.speed / std::max(c.awake, 1.0));
}

// Keeps every sample to print the medians, the ratios and the counters at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            int balls = 0;
            if (std::sscanf(run.run_name.args.c_str(), "balls:%d", &balls) != 1) continue;
            const bool facade = run.run_name.function_name == "Facade";
            (facade ? _facade : _bare)[balls].push_back(run.GetAdjustedRealTime());
        }
    }
    void PrintSummary() const {
        std::printf("\nmedian tick (ms) of %d interleaved samples per side\n", kSamplePairs);
        std::printf("balls  facade    bare  facade/bare  median of pair ratios\n");
        for (int balls : kBallCounts) {
            auto f = _facade.find(balls);
            auto b = _bare.find(balls);
            if (f == _facade.end() || b == _bare.end()) continue;
            std::vector<double> ratios;
            for (size_t i = 0; i < std::min(f->second.size(), b->second.size()); ++i)
                ratios.push_back(f->second[i] / b->second[i]);
            const double mf = Median(f->second);
            const double mb = Median(b->second);
            std::printf("%5d  %6.3f  %6.3f  %11.3f  %21.3f\n", balls, mf, mb, mf / mb, Median(ratios));
        }
        std::printf("\ncounters per tick over %d ticks after the timed samples (awake: per substep; mu, e, roll, "
                    "spin: mean over touching points; |v|: mean ball speed)\n",
                    kCountedTicks);
        std::printf("balls  side    subst   pairs  manifd  points   touch  awake    ccd     mu      e    roll    spin"
                    "    |v|\n");
        for (int balls : kBallCounts) {
            auto f = g_facadeReports.find(balls);
            auto b = g_bareReports.find(balls);
            if (f != g_facadeReports.end()) PrintCounters(balls, "facade", f->second);
            if (b != g_bareReports.end()) PrintCounters(balls, "bare", b->second);
        }
        std::printf("\nsame world? largest distance between a ball's facade and bare positions after those ticks\n");
        for (int balls : kBallCounts) {
            auto f = g_facadeReports.find(balls);
            auto b = g_bareReports.find(balls);
            if (f == g_facadeReports.end() || b == g_bareReports.end()) continue;
            const auto& pf = f->second.positions;
            const auto& pb = b->second.positions;
            double largest = pf.size() == pb.size() ? 0.0 : INFINITY;
            int differing = 0;
            for (size_t i = 0; i < std::min(pf.size(), pb.size()); ++i) {
                largest = std::max(largest, static_cast<double>((pf[i] - pb[i]).length()));
                differing += pf[i] == pb[i] ? 0 : 1;
            }
            std::printf("%5d  %.3g (%d of %zu balls not bit-identical)\n", balls, largest, differing, pf.size());
        }
        auto f = g_facadeReports.begin();
        auto b = g_bareReports.begin();
        if (f != g_facadeReports.end()) std::printf("\nsettings facade: %s\n", f->second.settings.c_str());
        if (b != g_bareReports.end()) std::printf("settings bare:   %s\n", b->second.settings.c_str());
    }

private:
    std::map<int, std::vector<double>> _facade;
    std::map<int, std::vector<double>> _bare;
};

// --callgrind=facade|bare [--balls=N] [--ticks=N]: only those ticks are instrumented.
__attribute__((noinline)) void MeasuredTicks(FacadeBoard& board, int ticks) {
    for (int i = 0; i < ticks; ++i) board.Tick();
}
__attribute__((noinline)) void MeasuredTicks(BareBoard& board, int ticks) {
    for (int i = 0; i < ticks; ++i) board.Tick();
}

int RunForCallgrind(const std::string& side, int balls, int ticks) {
    auto run = [&](auto& board) {
        CALLGRIND_START_INSTRUMENTATION;
        MeasuredTicks(board, ticks);
        CALLGRIND_STOP_INSTRUMENTATION;
        const Counters c = Count(board);
        std::printf("%s %d balls, %d ticks measured; afterwards per tick: manifolds %.0f touching %.0f ccd %.1f\n",
                    side.c_str(), balls, ticks, c.manifolds / kCountedTicks, c.touching / kCountedTicks,
                    c.ccd / kCountedTicks);
    };
    if (side == "facade") {
        FacadeBoard board(balls);
        run(board);
    } else if (side == "bare") {
        BareBoard board(balls);
        run(board);
    } else {
        std::fprintf(stderr, "--callgrind takes facade or bare, not '%s'\n", side.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string callgrind;
    int balls = 200;
    int ticks = 20;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strncmp(a, "--callgrind=", 12) == 0) {
            callgrind = a + 12;
        } else if (std::strncmp(a, "--balls=", 8) == 0) {
            balls = std::max(1, std::atoi(a + 8));
        } else if (std::strncmp(a, "--ticks=", 8) == 0) {
            ticks = std::max(1, std::atoi(a + 8));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    if (!callgrind.empty()) return RunForCallgrind(callgrind, balls, ticks);

    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    g_boards = Boards{};  // the facade board's world goes before the process's statics
    return 0;
}
