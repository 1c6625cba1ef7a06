/*
 * Passes each step of a ball's life to its logic, body and renderer, skipping parts that are
 * missing. Init must come before the life calls: it makes the logic that holds the state and hooks
 * the body's contacts to OnCollision. From then on a landing turns a falling ball idle, while a
 * ball dropping to the next board must also be recorded there through SetBoardId. DestroyPiece
 * ends the cycle: it marks the ball as disappearing, has its body removed and gives the object
 * back to the pool passed to Init.
 */
#include "game/board/Piece.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collision.h"
#include "game/base/Tags.h"
#include "game/board/BoardConfig.h"
#include "game/board/IBoosterPiece.h"
#include "game/board/PieceBehaviors.h"
#include "game/board/PiecePhysics.h"
#include "game/board/render/PieceRenderer.h"
#include "game/feedback/AudioManager.h"
#include "game/frame/PoolSystem.h"
#include "game/frame/ServiceLocator.h"

namespace Tierfall {

void Piece::SetParts(PieceRenderer* pieceRenderer, PiecePhysics* piecePhysics, PieceBehaviors* pieceBehaviors) {
    _pieceRenderer = pieceRenderer;
    _piecePhysics = piecePhysics;
    _pieceBehaviors = pieceBehaviors;
}

PieceRenderer* Piece::GetPieceRenderer() const { return _pieceRenderer.Get(); }
PiecePhysics* Piece::GetPiecePhysics() const { return _piecePhysics.Get(); }
PieceBehaviors* Piece::GetPieceBehaviors() const { return _pieceBehaviors.Get(); }

void Piece::Init(const Tierfall::PieceValue& pieceValue, Ostrel::PoolSystem* poolSystem, int32_t pieceId) {
    // Fresh logic on each call keeps a reused ball from carrying over the state of its last use;
    // the behaviours share ownership of it.
    _pieceLogic = std::make_shared<PieceLogic>(pieceValue);
    _poolSystem = poolSystem;
    _isBooster = GetComponent<IBoosterPiece>() != nullptr;
    InitData(pieceId);
    _clampXPosition = Tierfall::ClampXPosition(CurrentGameData());
    // A shop ball's second initialisation keeps the looks of its first.
    if (pieceId != 0 && !_isBooster)
        if (PieceRenderer* renderer = _pieceRenderer.Get()) renderer->Init(pieceValue);
    if (PiecePhysics* physics = _piecePhysics.Get())
        physics->Init([this](const engine::Collision& collision) { OnCollision(collision); });
    // Comes last, because the behaviours are handed the id and the logic that were made above.
    if (PieceBehaviors* behaviors = _pieceBehaviors.Get())
        behaviors->Init(_pieceId, _pieceLogic, _pieceRenderer.Get(), _piecePhysics.Get());
}

// Only -1 is replaced by a random id; other values, 0 included, are kept as given.
void Piece::InitData(int32_t pieceId) { _pieceId = pieceId == -1 ? engine::Random::NewGuidHash() : pieceId; }

void Piece::InitLogicColor(const glm::vec4& particleColor, const glm::vec4& outlineColor) {
    PieceRenderer* renderer = _pieceRenderer.Get();
    if (!renderer) return;
    renderer->SetParticlesLogicColor(particleColor);
    renderer->SetOutlineLogicColor(outlineColor);
}

// Points into the logic, which the next Init replaces, so callers should not hold on to it.
const Tierfall::PieceValue* Piece::PieceValue() const { return _pieceLogic ? &_pieceLogic->PieceValue() : nullptr; }

void Piece::SetPieceValue(const Tierfall::PieceValue& value) {
    if (_pieceLogic) _pieceLogic->SetPieceValue(value);
}

glm::vec3 Piece::PieceScale() const { return GetTransform().LocalScale(); }
void Piece::SetPieceScale(const glm::vec3& scale) { GetTransform().SetLocalScale(scale); }

bool Piece::IdlePhysics() const {
    const PiecePhysics* physics = _piecePhysics.Get();
    return physics && physics->IsSleeping() && IsIdle();
}

PieceLogic::States Piece::CurrentState() const {
    // Without logic the ball counts as IDLE, so IsIdle is true before the first Init.
    return _pieceLogic ? _pieceLogic->CurrentState() : PieceLogic::States::IDLE;
}

void Piece::InShooter() {
    if (_pieceLogic) _pieceLogic->InShooter();
    if (PiecePhysics* physics = _piecePhysics.Get()) physics->InShooter();
    if (PieceRenderer* renderer = _pieceRenderer.Get()) renderer->InShooter();
}

void Piece::InShop() {
    if (_pieceLogic) _pieceLogic->InShop();
}

void Piece::Shoot(const glm::vec3& startSpeed) {
    if (_pieceLogic) _pieceLogic->Shoot();
    if (PiecePhysics* physics = _piecePhysics.Get()) physics->Shoot(startSpeed);
    PlayShootSound();
}

void Piece::PlayShootSound() {
    if (AudioManager* audio = Ostrel::ServiceLocator::GetSystem<AudioManager>()) audio->playSoundByType(AudioType::Shoot);
}

void Piece::InTarget() {
    if (_pieceLogic) _pieceLogic->InTarget();
    if (PiecePhysics* physics = _piecePhysics.Get()) physics->InTarget();
}

void Piece::GoToEndLevel() {
    if (_pieceLogic) _pieceLogic->GoToEndLevel();
    if (PiecePhysics* physics = _piecePhysics.Get()) physics->RemovePhysics();
    if (PieceRenderer* renderer = _pieceRenderer.Get()) renderer->GoToEndLevel();
}

void Piece::GoToIntroLevel() {
    if (_pieceLogic) _pieceLogic->GoToIntroLevel();
    if (PiecePhysics* physics = _piecePhysics.Get()) physics->RemovePhysics();
    if (PieceRenderer* renderer = _pieceRenderer.Get()) renderer->GoToIntroLevel();
}

void Piece::GoToBridge() {
    if (PieceRenderer* renderer = _pieceRenderer.Get()) renderer->GoToBridge();
}

void Piece::GoToNextLevel(float levelPosY) {
    // Remembers the board being left and forgets earlier contacts, so touches from before the drop
    // do not count as a landing. A ball leaving board 3 ends its drop only with a new contact and
    // a board id of 4 or more.
    _lastBoardId = _boardId;
    _landedSinceDrop = false;
    if (_pieceLogic) _pieceLogic->GoToNewLevel();
    if (PiecePhysics* physics = _piecePhysics.Get()) physics->GoToNewLevel(levelPosY);
}

void Piece::RemovePiece(float delay) {
    if (_pieceLogic) _pieceLogic->GoToDissapear();
    if (delay > 0.0f) {
        StartCoroutine(RemovePhysicsAfter(delay));
    } else if (PiecePhysics* physics = _piecePhysics.Get()) {
        physics->RemovePhysics();
    }
}

engine::Routine Piece::RemovePhysicsAfter(float delay) {
    co_await engine::WaitForSeconds{delay};
    if (PiecePhysics* physics = _piecePhysics.Get()) physics->RemovePhysics();
}

void Piece::MoveTo(const glm::vec3& pos) {
    float halfWidth = 0.0f;
    if (const PiecePhysics* physics = _piecePhysics.Get())
        if (const engine::Collider* collider = physics->GetCollider()) halfWidth = collider->GetBounds().extents.x;
    // A ball wider than the lane stays on its centre line rather than making the range inside out.
    const float limit = std::max(_clampXPosition - halfWidth, 0.0f);
    // The lane is centred on x = 0. With a lane limit of 3.5 and a half-width of 0.5, x = 4
    // becomes 3; a half-width of 4 gives a limit of 0, so x becomes 0.
    GetTransform().SetPosition({std::clamp(pos.x, -limit, limit), pos.y, pos.z});
}

void Piece::Explode(float force, const glm::vec3& pos, float radius) {
    if (PiecePhysics* physics = _piecePhysics.Get()) physics->AddExplosionForce(force, pos, radius);
}

void Piece::DestroyPiece(bool showAnim, bool showParticle, float destroyTime) {
    RemovePiece(destroyTime);
    RemoveBehaviorsIfNeeded();
    // With nothing to show and nothing to wait for, the ball goes back within this call, without a
    // routine.
    if (!showAnim && !showParticle && !(destroyTime > 0.0f)) {
        ReleaseToPool(0.0f);
        return;
    }
    StartCoroutine(DestroyRoutine(showAnim, showParticle, destroyTime));
}

engine::Routine Piece::DestroyRoutine(bool showAnim, bool showParticle, float destroyTime) {
    IBoosterPiece* booster = GetComponent<IBoosterPiece>();
    // The wait is shortened by the animation, so that both together fill destroyTime: 1.0 s for an
    // ordinary ball is 0.6 s of waiting and 0.4 s of animation. With 0.2 s the wait would be -0.2
    // s, so the animation starts on the next frame and runs past destroyTime.
    const float animTime = booster ? kBoosterAnimTime : kAnimTime;
    // A wait that is not positive resumes on the next frame, as the engine's waits do.
    if (destroyTime > 0.0f) co_await engine::WaitForSeconds{destroyTime - animTime};
    PieceRenderer* renderer = _pieceRenderer.Get();
    if (showParticle && renderer) renderer->PlayParticle(ParticlesManager::EParticleType::DESTROY_PIECE);
    if (showAnim) {
        // Looked up again, since the component may have gone during the wait. A booster plays its
        // own trigger instead of the renderer's animation.
        if (IBoosterPiece* stillBooster = GetComponent<IBoosterPiece>()) stillBooster->GoToDisappear();
        else if (renderer) renderer->GoToDisappear();
        ReleaseToPool(animTime);
    } else {
        ReleaseToPool(0.0f);
    }
}

void Piece::ReleaseToPool(float delay) {
    Ostrel::PoolSystem* pool = _poolSystem.Get();
    if (!pool) {
        // Balls always come from a pool; one that did not is destroyed rather than left on the board.
        engine::Debug::LogWarning("Piece: " + GetGameObject().Name() + " has no pool to return to; destroyed");
        engine::Destroy(&GetGameObject(), delay);
        return;
    }
    if (delay > 0.0f) pool->Release(&GetGameObject(), delay);
    else pool->Release(&GetGameObject());
}

void Piece::RemoveBehaviorsIfNeeded() {
    if (PieceBehaviors* behaviors = _pieceBehaviors.Get()) behaviors->RemoveBehaviorsIfNeeded();
}

void Piece::SetBoardId(int32_t boardId) {
    _boardId = boardId;
    IdleIfLandedOnALaterBoard();
}

// The landing and the snapshot that records the ball on the board below come in either order: a ball that
// comes to rest on another one without rolling on touches nothing new after it is recorded there.
void Piece::IdleIfLandedOnALaterBoard() {
    // Being recorded on the same board again is not enough: last board 3 and board 3 returns, 3
    // and 4 goes on.
    if (!_pieceLogic || !_pieceLogic->GoToNewLevelState() || !_landedSinceDrop || _lastBoardId >= _boardId) return;
    _pieceLogic->Idle();
    if (PiecePhysics* physics = _piecePhysics.Get()) physics->Idle();
}

void Piece::OnCollision(const engine::Collision& collision) {
    const engine::GameObject* other = collision.gameObject;
    // Contacts with anything but a border or another ball are dropped here, so they do not reach
    // the behaviours either.
    if (!other || !(other->CompareTag(Tags::BORDER) || other->CompareTag(Tags::PIECE))) return;
    PiecePhysics* physics = _piecePhysics.Get();
    if (_pieceLogic && _pieceLogic->IsFalling()) {
        _pieceLogic->Idle();
        if (physics) physics->Idle();
    }
    if (_pieceLogic && _pieceLogic->GoToNewLevelState()) {
        // The flag outlasts this contact, so a SetBoardId that comes later can still end the drop.
        _landedSinceDrop = true;
        IdleIfLandedOnALaterBoard();
    }
    // Comes last, so that the behaviours see the state as the landing left it.
    if (PieceBehaviors* behaviors = _pieceBehaviors.Get()) behaviors->OnCollision(collision);
}

}  // namespace Tierfall
