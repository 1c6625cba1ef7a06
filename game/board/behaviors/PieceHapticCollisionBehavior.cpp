/*
 * Turns a ball's collisions into haptic taps. OnCollision judges from the ball's states and speed
 * whether a contact deserves one, and AddHaptic drops it while the same other object still waits
 * in _collisionDictionary. OnUpdate runs the waits down, so an object can tap again only after
 * updates have used up its time.
 */
#include "game/board/behaviors/PieceHapticCollisionBehavior.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/board/PieceLogic.h"
#include "game/board/PiecePhysics.h"
#include "game/feedback/HapticManager.h"
#include "game/frame/ServiceLocator.h"

namespace Tierfall {

void PieceHapticCollisionBehavior::OnInit() { _hapticManager = Ostrel::ServiceLocator::GetSystem<HapticManager>(); }

void PieceHapticCollisionBehavior::OnCollision(const engine::Collision& collision) {
    if (!_pieceLogic) return;
    using S = PieceLogic::States;
    const S current = _pieceLogic->CurrentState();
    const S last = _pieceLogic->LastState();
    // The last state counts too: the ball may already have left its fall when the contact is
    // reported.
    bool due = last == S::FALLING_AFTER_SHOOT || last == S::GO_TO_NEW_LEVEL || current == S::GO_TO_NEW_LEVEL;
    if (!due && current == S::IDLE) {
        const PiecePhysics* physics = GetPiecePhysics();
        const engine::Rigidbody* body = physics ? physics->RigidBody() : nullptr;
        // Strictly faster: with a threshold of 2.0, an idle ball at 2.0 stays silent and one at
        // 2.1 taps.
        due = body && glm::length(body->Velocity()) > _velocityBallForCollision;
    }
    if (due) AddHaptic(collision);
}

void PieceHapticCollisionBehavior::AddHaptic(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject;
    if (!other) return;
    const bool waiting = std::any_of(_collisionDictionary.begin(), _collisionDictionary.end(),
                                     [other](const auto& entry) { return entry.first.Get() == other; });
    // A repeated contact does not restart the wait: with 0.5 s, contacts at 0, 0.3 and 0.6 s tap
    // at 0 and 0.6.
    if (waiting) return;
    _collisionDictionary.emplace_back(other, _hapticTimeBetweenCollisions);
    if (HapticManager* haptics = _hapticManager.Get()) haptics->AddCollisionEnter();
}

void PieceHapticCollisionBehavior::OnUpdate() {
    const float dt = engine::Time::DeltaTime();
    for (auto& entry : _collisionDictionary) entry.second -= dt;
    // An object destroyed meanwhile has nothing left to tap with.
    std::erase_if(_collisionDictionary, [](const auto& entry) { return entry.second <= 0.0f || !entry.first; });
}

}  // namespace Tierfall
