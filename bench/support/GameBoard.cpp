/*
 * Boots the real game headless, plays it to its first open board, fills that board with a chosen
 * number of balls and lets benchmarks step it. Construction runs Boot, RaiseBoard and PlaceBalls
 * in that order: the level must exist before its walls can grow, and the walls must be tall before
 * the balls are dropped between them. Later calls tick the world, let the pile settle or hold it
 * awake, and MakeBare reads the game's Bullet world into a plain copy for comparison. Layers,
 * scene options and the data folder are set through static calls, so boards should not overlap in
 * time.
 */
#include "support/GameBoard.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <random>
#include <stdexcept>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/io/DataFolder.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerTable.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/PhysicsProxy.h"
#include "engine/physics/detail/SceneAccess.h"
#include "game/base/PieceValue.h"
#include "game/board/BalancedBallNudger.h"
#include "game/board/DeathZone.h"
#include "game/board/Piece.h"
#include "game/board/PiecePhysics.h"
#include "game/board/PiecesManager.h"
#include "game/board/merge/PiecesMergeSystem.h"
#include "game/flow/IncrementalGameplay.h"
#include "game/frame/Fsm.h"
#include "game/frame/FsmState.h"
#include "game/frame/Scenes.h"
#include "game/level/BoardTemplateConfig.h"
#include "game/level/Level.h"
#include "game/level/LevelTarget.h"
#include "game/scenes/Boot.h"
#include "game/scenes/CommandLine.h"
#include "game/scenes/MainScene.h"
#include "game/shooter/Shooter.h"

namespace bench {

namespace {
constexpr float kMaxRadius = 0.9f;  // the largest ball template (scale 1.8)
constexpr int kPerRow = 3;
// The largest diameter of 1.8 plus a gap of 0.1 makes 1.9, so balls of neighbouring rows don't
// overlap when placed.
constexpr float kRowStep = 2.0f * kMaxRadius + 0.1f;

// Looked up by name on each call, so no pointer is kept across a scene change. Null when the
// object or its component isn't there.
Ostrel::Fsm* Flow() {
    engine::GameObject* go = engine::GameObject::Find("GameFlow");
    return go ? go->GetComponent<Ostrel::Fsm>() : nullptr;
}

// The name of the object that carries the current state; empty without a machine or a state, which
// matches none of the names that Boot waits for.
std::string State() {
    Ostrel::Fsm* fsm = Flow();
    Ostrel::FsmState* state = fsm ? fsm->CurrentState() : nullptr;
    return state ? state->GetGameObject().Name() : std::string();
}

// Walks up the parents from t. The root counts as being under itself, and a null t gives false.
bool Under(const engine::Transform* t, const engine::Transform& root) {
    for (; t; t = t->Parent())
        if (t == &root) return true;
    return false;
}

// Only dynamic friction is mixed, as a PairMaterial has a single friction value.
PairMaterial Combined(const engine::PhysicMaterial& a, const engine::PhysicMaterial& b) {
    using engine::PhysicMaterial;
    return {PhysicMaterial::Combine(a.DynamicFriction(), a.FrictionCombine(), b.DynamicFriction(), b.FrictionCombine()),
            PhysicMaterial::Combine(a.Bounciness(), a.BounceCombine(), b.Bounciness(), b.BounceCombine())};
}
}  // namespace

// Gives the game an empty data folder, so saved data from earlier runs can't change the board. The
// override is set before the preferences are reloaded.
GameBoard::DataFolder::DataFolder() {
    path = (std::filesystem::temp_directory_path() / "tierfall-bench-XXXXXX").string();
    if (!mkdtemp(path.data())) throw std::runtime_error("cannot make a data folder for the benchmark");
    engine::DataFolder::SetOverride(path);
    engine::PlayerPrefs::Reload();
}

GameBoard::DataFolder::~DataFolder() {
    // The override is dropped and the preferences reloaded before the folder is deleted, so
    // nothing is still pointed at it.
    engine::DataFolder::SetOverride("");
    engine::PlayerPrefs::Reload();
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

// Turns a failed construction into null. The destructor doesn't run for a half-built object, so
// the handler repeats its resets of layers and scene options. The members, the world among them,
// are already destroyed by then, which keeps the destructor's order.
std::unique_ptr<GameBoard> GameBoard::Make(int balls) {
    try {
        return std::make_unique<GameBoard>(balls);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench: no game board of %d balls: %s\n", balls, e.what());
        engine::LayerTable::Reset();
        Tierfall::SetMainSceneOptions({});
        return nullptr;
    }
}

GameBoard::GameBoard(int balls) {
    Boot();
    // Rounds up, so 10 balls take 4 rows. The top is then 1 + 4 * 1.9 + 3 = 11.6 above the level's
    // bottom, while the highest row is placed at 1 + 3 * 1.9 = 6.7.
    const int rows = (balls + kPerRow - 1) / kPerRow;
    _top = 1.0f + static_cast<float>(rows) * kRowStep + 3.0f;
    RaiseBoard(_top);
    PlaceBalls(balls);
}

GameBoard::~GameBoard() {
    // The world goes first, while the layers and options it ran with are still in place.
    _world.reset();
    engine::LayerTable::Reset();
    Tierfall::SetMainSceneOptions({});
}

void GameBoard::Boot() {
    // A fixed seed, set before the world exists, gives each board the same sequence of engine
    // random numbers.
    engine::Random::InitState(1);
    Tierfall::SetMainSceneOptions({});
    _world = std::make_unique<engine::World>();
    Tierfall::CommandLine options;
    options.headless = true;
    Tierfall::InstallPlatform(*_world, options);
    Tierfall::RegisterScenes();
    _world->Scenes().LoadScene(Ostrel::Scenes::TOV_LOADER);

    // Runs at most the given number of frames and asks once more at the end, so a condition met on
    // the very last frame still counts.
    auto runUntil = [this](auto done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) _world->Frame();
        return done();
    };
    // Also sets _gameplay, which the rest of the class relies on. It is fetched anew on each try
    // because the object appears only some frames after loading begins.
    auto canShoot = [this] {
        engine::GameObject* go = engine::GameObject::Find("IncrementalGameplay");
        _gameplay = go ? go->GetComponent<Tierfall::IncrementalGameplay>() : nullptr;
        return _gameplay && State() == "TutorialLevelState" && _gameplay->GetPiecesManager()->CanShoot();
    };
    if (!runUntil(canShoot, 60 * 30)) throw std::runtime_error("the game never reached its first board");
    // An arrow key leaves the tutorial without a shot.
    engine::ScriptedInput::Current().KeyPress(engine::KeyCode::LeftArrow);
    if (!runUntil([] { return State() == "GameplayState"; }, 120)) throw std::runtime_error("the game never entered play");
    // The shooter loads its ball in a routine; it must hold it before the board is raised (a load puts the
    // shooter back at its start).
    auto loaded = [this] {
        Tierfall::Shooter* shooter = _gameplay->GetCurrentLevel()->GetShooter();
        return shooter && shooter->PieceInShooter();
    };
    if (!runUntil(loaded, 120)) throw std::runtime_error("the shooter never loaded a ball");
}

void GameBoard::RaiseBoard(float top) {
    Tierfall::Level* level = _gameplay->GetCurrentLevel();
    const glm::vec3 bottom = level->GetLevelPos();
    for (engine::Transform* child : level->GetTransform().Children()) {
        engine::GameObject& go = child->GetGameObject();
        if (go.Name() != "LeftWall" && go.Name() != "RightWall") continue;
        auto* box = go.GetComponent<engine::BoxCollider>();
        const glm::vec3 size = box->Size();
        const glm::vec3 at = child->Position();
        // The wall grows upwards from a fixed foot. One of height 10 centred at 5 has its foot at
        // 0; if the top must reach 11.6, it becomes 11.6 high and is centred at 5.8. The max below
        // keeps a wall that is already tall enough from shrinking.
        const float foot = at.y - 0.5f * size.y;
        const float height = std::max(size.y, bottom.y + top - foot);
        box->SetSize({size.x, height, size.z});
        child->SetPosition({at.x, foot + 0.5f * height, at.z});
    }
    // The shooter (and its loaded ball, which the balls collide with) waits above the pile.
    if (Tierfall::Shooter* shooter = level->GetShooter()) {
        // Brings the shooter to 1 above the top, or leaves it where it is if already higher. The
        // loaded ball is moved by the same amount.
        const float lift = std::max(0.0f, bottom.y + top + 1.0f - shooter->GetTransform().Position().y);
        shooter->GetTransform().Translate({0.0f, lift, 0.0f});
        if (Tierfall::Piece* ball = shooter->PieceInShooter()) ball->GetTransform().Translate({0.0f, lift, 0.0f});
    }
    if (Tierfall::DeathZone* zone = level->GetDeathZone()) {
        // A time of 1e9 is far longer than a benchmark runs, so a pile that reaches into the zone
        // doesn't run it out.
        zone->SetDeathTime(1e9f);
        zone->ResetDeathZone();
    }
}

void GameBoard::PlaceBalls(int balls) {
    Tierfall::Level* level = _gameplay->GetCurrentLevel();
    Tierfall::PiecesManager* pieces = _gameplay->GetPiecesManager();
    // Above every ball's value, so that the board is never won.
    if (Tierfall::LevelTarget* target = level->GetLevelTarget()) {
        if (Tierfall::Piece* old = target->TargetPiece()) pieces->DestroyPiece(old, false, false, 0.0f);
        // The balls take tiers 1 to balls, so with 30 balls the target is tier 31, which none of
        // them has.
        target->Init(Tierfall::PieceValue::CreatePieceValueFromGlobalTier(balls + 1), pieces, false);
    }
    // Distinct values, so that no two balls can ever merge, in a fixed shuffled order.
    std::vector<int> tiers(static_cast<size_t>(balls));
    std::iota(tiers.begin(), tiers.end(), 1);
    // The fixed seed repeats the order from run to run. std::shuffle may order differently under
    // another standard library, so compare results made with the same one.
    std::mt19937 rng(12345);
    std::shuffle(tiers.begin(), tiers.end(), rng);
    const glm::vec3 bottom = level->GetLevelPos();
    for (int i = 0; i < balls; ++i) {
        const int row = i / kPerRow;
        const int column = i % kPerRow;
        // Shifts each ball by -0.2 to 0.2 so that the columns aren't perfectly straight. Row 1,
        // column 1 gives 5 % 5 - 2 = -2, a shift of -0.2. Columns are 2.4 apart, so even opposite
        // shifts leave 2.0 between centres, more than the largest diameter of 1.8.
        const float jitter = 0.1f * static_cast<float>((row * 3 + column * 2) % 5 - 2);
        const glm::vec3 at = bottom + glm::vec3(-2.4f + 2.4f * static_cast<float>(column) + jitter,
                                                1.0f + kRowStep * static_cast<float>(row), 0.0f);
        pieces->CreatePlayablePiece(Tierfall::PieceValue::CreatePieceValueFromGlobalTier(tiers[static_cast<size_t>(i)]),
                                    at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), -1);
    }
    // Kept as the number asked for; MakeBare checks the dynamic bodies it finds against it.
    _balls = balls;
}

// Runs the fixed step alone, without the rest of a frame. Use CatchUp before going back to whole
// frames.
void GameBoard::Tick() { _world->FixedStep(); }

void GameBoard::Frame() { _world->Frame(); }

// Runs frames until the game clock is level with the fixed clock. The 1e-9 absorbs rounding, so
// clocks that are equal but for the last digits don't cost another frame.
void GameBoard::CatchUp() {
    while (engine::Time::CurrentTime() + 1e-9 < engine::Time::FixedTime()) _world->Frame();
}

// Returns how many balls had to be put to sleep by force, so 0 means that the pile came to rest by
// itself. The limit is in game time, not real time, and the nudger stays disabled afterwards.
int GameBoard::SettleToRest(double maxSeconds) {
    const double end = engine::Time::CurrentTime() + maxSeconds;
    // The balance nudger pushes balls that sit balanced on another; the bench's tall columns always hold some,
    // so with it the pile never rests. A resting board is one that it has nothing left to push on.
    if (auto* nudger = _gameplay->GetPiecesManager()->GetGameObject().GetComponent<Tierfall::BalancedBallNudger>())
        nudger->SetEnabled(false);
    // A few frames first: the new balls start and fall before anything can sleep.
    for (int i = 0; i < 10; ++i) _world->Frame();
    while (AwakeBalls() > 0 && engine::Time::CurrentTime() < end) _world->Frame();
    int putToSleep = 0;
    for (Tierfall::Piece* piece : Balls()) {
        engine::Rigidbody* body = piece->GetPiecePhysics()->RigidBody();
        if (!body || body->IsSleeping()) continue;
        body->Sleep();
        ++putToSleep;
    }
    return putToSleep;
}

void GameBoard::KeepAwake() {
    engine::Physics::SetSleepThreshold(0.0f);
    for (Tierfall::Piece* piece : Balls())
        if (engine::Rigidbody* body = piece->GetPiecePhysics()->RigidBody()) body->WakeUp();
    _awake = true;
}

// Both worlds take their ticks in turn, so the two piles have run equally long when a measurement
// starts.
void GameBoard::KeepAwakeAlongside(BareBullet& bare, int ticks) {
    KeepAwake();
    bare.KeepAwake();
    for (int i = 0; i < ticks; ++i) {
        Tick();
        bare.Tick();
    }
}

// Leaves out references that no longer resolve, the ball waiting in the shooter and balls that are
// disappearing. The pointers are not owned and hold only as long as the pieces do, so call this
// again after stepping.
std::vector<Tierfall::Piece*> GameBoard::Balls() const {
    std::vector<Tierfall::Piece*> out;
    for (const auto& ref : _gameplay->GetPiecesManager()->GetPieces())
        if (Tierfall::Piece* piece = ref.Get(); piece && !piece->IsInShooter() && !piece->IsDisappear()) out.push_back(piece);
    return out;
}

int GameBoard::BallCount() const { return static_cast<int>(Balls().size()); }

int GameBoard::AwakeBalls() const {
    int n = 0;
    for (Tierfall::Piece* piece : Balls()) n += piece->GetPiecePhysics()->IsSleeping() ? 0 : 1;
    return n;
}

Tierfall::PiecesMergeSystem& GameBoard::Merge() const { return *_gameplay->PieceMergeSystem(); }

btDiscreteDynamicsWorld& GameBoard::Bullet() const {
    return engine::detail::SceneAccess::BulletWorld(engine::PhysicsWorld::Get().DefaultScene());
}

// Copies the board as it is at the time of the call, including velocities and sleep, so settle it
// or wake it first. One pass over Bullet's objects collects balls and walls; a second only warns
// about kinematic bodies that the copy lacks.
std::unique_ptr<BareBullet> GameBoard::MakeBare() const {
    engine::PhysicsScene& scene = engine::PhysicsWorld::Get().DefaultScene();
    Tierfall::Level* level = _gameplay->GetCurrentLevel();
    const std::vector<Tierfall::Piece*> balls = Balls();

    BareSettings settings;
    settings.tick = engine::Time::FixedDeltaTime();
    // Takes enough substeps that none is longer than the scene's. With 0.02 and 0.005 the float
    // quotient may land just above 4 and round up to 5; taking off 0.001 first keeps it at 4. A
    // scene substep longer than the tick still gives 1.
    settings.substeps = std::max(1, static_cast<int>(std::ceil(settings.tick / scene.Substep() - 1e-3f)));
    settings.rollingFriction = scene.RollingFriction();
    // The first ball stands for them all, so the copy is faithful only while the balls share one
    // material.
    const engine::Collider* ballCollider = balls.empty() ? nullptr : balls[0]->GetPiecePhysics()->GetCollider();

    std::vector<const btCollisionObject*> walls;
    std::vector<const btRigidBody*> bodies;
    const engine::Collider* wallCollider = nullptr;
    btDiscreteDynamicsWorld& world = Bullet();
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const auto* proxy = static_cast<const engine::detail::PhysicsProxy*>(objects[i]->getUserPointer());
        // Objects without a proxy can't be sorted into balls or walls, so they are passed over.
        if (!proxy) continue;
        const btRigidBody* rb = btRigidBody::upcast(objects[i]);
        if (rb && proxy->dynamic) {
            bodies.push_back(rb);
        } else if (!proxy->body && proxy->collider && !proxy->trigger &&
                   Under(&proxy->collider->GetTransform(), level->GetTransform())) {
            walls.push_back(objects[i]);
            // The last wall found supplies the material for every wall contact.
            wallCollider = proxy->collider;
        }
    }
    // Without a ball or a wall, both pairs keep their defaults of zero friction and zero bounce.
    if (ballCollider && wallCollider) {
        settings.ballBall = Combined(ballCollider->EffectiveMaterial(), ballCollider->EffectiveMaterial());
        settings.ballWall = Combined(ballCollider->EffectiveMaterial(), wallCollider->EffectiveMaterial());
    }
    for (int i = 0; i < objects.size(); ++i) {
        const auto* proxy = static_cast<const engine::detail::PhysicsProxy*>(objects[i]->getUserPointer());
        const btRigidBody* rb = btRigidBody::upcast(objects[i]);
        if (!proxy || !rb || proxy->dynamic || !proxy->collider) continue;
        const btVector3& at = rb->getWorldTransform().getOrigin();
        if (at.y() > level->GetLevelPos().y && at.y() < level->GetLevelPos().y + _top)
            std::fprintf(stderr, "bare bullet: a kinematic body at y %.2f inside the pile is left out\n", at.y());
    }
    // A mismatch is only reported and the copy is still made, so look for this line before
    // comparing timings.
    if (static_cast<int>(bodies.size()) != _balls || walls.size() != 3)
        std::fprintf(stderr, "bare bullet: %zu dynamic bodies (%d balls) and %zu walls copied\n", bodies.size(),
                     _balls, walls.size());
    auto bare = std::make_unique<BareBullet>(world, settings);
    // Walls go in before balls, and each group keeps the order of the source's object array.
    for (const btCollisionObject* wall : walls) bare->AddWall(*wall);
    for (const btRigidBody* body : bodies) bare->AddBall(*body);
    return bare;
}

}  // namespace bench
