/*
 * Predicts drops of the loaded ball by running it through a separate physics simulation. Prepare
 * must succeed first: it creates the simulator on first use, subscribes mirrors of the level's
 * structure and of the idle balls, and puts a probe on the loaded ball. Predict can then be called
 * for many x values, which share the same mirrors, start height and speed. Release unsubscribes
 * the probe and the mirrors. Mirrors and probe are components on the board's own objects, so they
 * can vanish with them and are reached through references that are checked before use.
 */
#include "game/scenes/ShotLookAhead.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/board/BoardConfig.h"
#include "game/board/Piece.h"
#include "game/board/PiecePhysics.h"
#include "game/board/PiecesManager.h"
#include "game/data/GameData.h"
#include "game/data/ShooterPieceData.h"
#include "game/flow/IncrementalGameplay.h"
#include "game/level/Level.h"
#include "game/shooter/PhysicsSimulator.h"
#include "game/shooter/PhysicsSimulatorObject.h"
#include "game/shooter/PhysicsSimulatorTrajectoryObject.h"

namespace Tierfall {

namespace {
// Long enough for a drop from the shooter to reach the floor of an empty board; the step is the game's own.
constexpr float kLookAheadSeconds = 0.8f;
// At this step, 0.8 seconds come to 40 steps for each predicted drop.
constexpr float kLookAheadStep = 0.02f;

// Walks from the object up through its parents, because a collider may sit on a child while the
// Piece component is on an ancestor.
bool OnPiece(const engine::GameObject& object) {
    for (const engine::Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (t->GetGameObject().GetComponent<Piece>()) return true;
    return false;
}
}  // namespace

bool ShotLookAhead::Prepare(IncrementalGameplay& gameplay, Piece& loaded) {
    // A failed scene is not tried again: the flag stays set for the life of this object, so later
    // calls return at once.
    if (_failed) return false;
    if (!_simulator.Get()) {
        engine::GameObject* object = engine::GameObject::Create("AutoplayLookAhead");
        PhysicsSimulator* simulator = object->AddComponent<PhysicsSimulator>();
        // Stepped only when asked, not every frame.
        simulator->SetEnabled(false);
        simulator->SetSimulationTime(kLookAheadSeconds);
        simulator->SetFixedStep(kLookAheadStep);
        if (!simulator->SimulatePhysicsScene()) {
            engine::Debug::LogWarning("autoplay: no look-ahead scene; the careful policy aims by the board's shape");
            _failed = true;
            return false;
        }
        // Stored only after the scene exists, so a non-null _simulator means it can be used.
        _simulator = simulator;
    }
    PhysicsSimulator& simulator = *_simulator.Get();
    Level* level = gameplay.GetCurrentLevel();
    PiecesManager* pieces = gameplay.GetPiecesManager();
    if (!level || !pieces) return false;

    // The last probe goes first: a ball is never mirrored and predicted at once.
    if (PhysicsSimulatorTrajectoryObject* probe = _probe.Get()) simulator.UnsubscribeTrajectorySimulator(*probe);
    _probe = nullptr;

    // What the look-ahead must see: this board's walls and floor, and every resting ball on it.
    std::vector<engine::Collider*> wanted;
    std::vector<engine::Collider*> structure;
    level->GetGameObject().GetComponentsInChildren<engine::Collider>(structure);
    for (engine::Collider* collider : structure) {
        const engine::Rigidbody* body = collider->GetGameObject().GetComponent<engine::Rigidbody>();
        // Triggers stop nothing, and bodies moved by physics are not fixed structure. Pieces are
        // left out here because the loop below picks them by its own rules.
        if (collider->IsTrigger() || (body && !body->IsKinematic()) || OnPiece(collider->GetGameObject())) continue;
        wanted.push_back(collider);
    }
    const float floorY = level->GetLevelPos().y;
    for (const auto& ref : pieces->GetPieces()) {
        Piece* piece = ref.Get();
        // The loaded ball would collide with its own copy if mirrored. Balls still moving, or
        // lying below the level's origin height, are not obstacles to count on.
        if (!piece || piece == &loaded || !piece->IsIdle() || piece->GetTransform().Position().y < floorY) continue;
        if (auto* collider = piece->GetGameObject().GetComponent<engine::Collider>()) wanted.push_back(collider);
    }
    // Clearing dead references first is what lets the next loop use each mirror without a null
    // check.
    std::erase_if(_mirrors, [](const auto& ref) { return !ref.Get(); });
    for (const auto& ref : _mirrors) {
        PhysicsSimulatorObject* mirror = ref.Get();
        // A mirror whose collider is no longer wanted, such as one on a ball that has started
        // moving again, is taken out of the simulation but stays in the list for later.
        const bool keep = std::find(wanted.begin(), wanted.end(), mirror->Collider()) != wanted.end();
        if (keep) simulator.SubscribePhysicsObject(*mirror);
        else simulator.UnsubscribePhysicsObject(*mirror);
    }
    for (engine::Collider* collider : wanted) {
        engine::GameObject& object = collider->GetGameObject();
        if (object.GetComponent<PhysicsSimulatorObject>()) continue;
        PhysicsSimulatorObject* mirror = object.AddComponent<PhysicsSimulatorObject>();
        _mirrors.emplace_back(mirror);
        simulator.SubscribePhysicsObject(*mirror);
    }

    auto* probe = loaded.GetGameObject().GetComponent<PhysicsSimulatorTrajectoryObject>();
    if (!probe) probe = loaded.GetGameObject().AddComponent<PhysicsSimulatorTrajectoryObject>();
    if (PhysicsSimulatorObject* mirror = loaded.GetGameObject().GetComponent<PhysicsSimulatorObject>())
        simulator.UnsubscribePhysicsObject(*mirror);
    // Predict replaces x and keeps the height and depth from here.
    _start = loaded.GetTransform().Position();
    const GameData* data = CurrentGameData();
    _speed = (data ? data->ShooterData() : ShooterPieceData()).StartSpeed();
    // Drops any launch left by an earlier Predict; the next Predict sets a new one.
    probe->SetSimulateTrajectoryAction(nullptr);
    simulator.SubscribeTrajectorySimulator(*probe);
    _probe = probe;
    return true;
}

std::optional<PredictedDrop> ShotLookAhead::Predict(float x) {
    PhysicsSimulator* simulator = _simulator.Get();
    PhysicsSimulatorTrajectoryObject* probe = _probe.Get();
    if (!simulator || !probe) return std::nullopt;
    const glm::vec3 from(x, _start.y, _start.z);
    const glm::vec3 speed = _speed;
    // The start and speed are captured by value, because the action stays on the probe after this
    // call returns.
    probe->SetSimulateTrajectoryAction([from, speed](engine::Rigidbody& body) {
        body.SetConstraints(PiecePhysics::BOARD_CONSTRAINTS);
        body.SetPosition(from);
        body.SetVelocity(speed);
        // Position, velocity and spin are all reset, so one predicted drop does not carry motion
        // into the next.
        body.SetAngularVelocity(glm::vec3(0.0f));
    });
    // The component is disabled, so the simulation advances through this direct call.
    simulator->Update();
    const std::vector<glm::vec3>& path = probe->SimulatedPositions();
    if (path.empty()) return std::nullopt;
    const int contact = probe->FirstContactIndex();
    PredictedDrop drop;
    drop.rest = path.back();
    // With 40 recorded positions, a contact index of 12 gives path[12]. An index of -1 or one past
    // the end falls back to the last position, path[39].
    drop.contact = contact >= 0 && contact < static_cast<int>(path.size()) ? path[static_cast<size_t>(contact)] : drop.rest;
    return drop;
}

void ShotLookAhead::Release() {
    PhysicsSimulator* simulator = _simulator.Get();
    if (simulator) {
        if (PhysicsSimulatorTrajectoryObject* probe = _probe.Get()) simulator->UnsubscribeTrajectorySimulator(*probe);
        for (const auto& ref : _mirrors)
            if (PhysicsSimulatorObject* mirror = ref.Get()) simulator->UnsubscribePhysicsObject(*mirror);
    }
    // Cleared after unsubscribing, since these references are the record of what to unsubscribe.
    _probe = nullptr;
    _mirrors.clear();
}

}  // namespace Tierfall
