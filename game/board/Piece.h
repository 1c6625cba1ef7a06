// A ball on the board: ties its logic, physics body, renderer and behaviours together; every subsystem moves
// a ball through its life only through these operations.
#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/core/Routine.h"
#include "game/base/PieceValue.h"
#include "game/board/PieceLogic.h"

namespace engine {
struct Collision;
}
namespace Ostrel {
class PoolSystem;
}

namespace Tierfall {

class PieceBehaviors;
class PiecePhysics;
class PieceRenderer;

class Piece final : public engine::Component {
public:
    // Seconds of the disappear animation of an ordinary ball and of a booster ball.
    static constexpr float kAnimTime = 0.4f;
    static constexpr float kBoosterAnimTime = 0.6f;

    // Template wiring: the sibling parts.
    void SetParts(PieceRenderer* pieceRenderer, PiecePhysics* piecePhysics, PieceBehaviors* pieceBehaviors);

    // Prepares a pooled ball for use; pieceId -1 asks for a new random identity, 0 marks a shop ball.
    void Init(const Tierfall::PieceValue& pieceValue, Ostrel::PoolSystem* poolSystem, int32_t pieceId);
    void InitData(int32_t pieceId);
    void InitLogicColor(const glm::vec4& particleColor, const glm::vec4& outlineColor);

    void InShooter();
    void InShop();
    void Shoot(const glm::vec3& startSpeed);
    void InTarget();
    void GoToEndLevel();
    void GoToIntroLevel();
    void GoToBridge();
    void GoToNextLevel(float levelPosY);
    void RemovePiece(float delay);
    // Places the ball with x kept inside the shooter lane (less the collider's half-width).
    void MoveTo(const glm::vec3& pos);
    void Explode(float force, const glm::vec3& pos, float radius);
    // Ends the ball's life and returns it to its pool, at once or after the destroy time.
    void DestroyPiece(bool showAnim, bool showParticle, float destroyTime);
    void RemoveBehaviorsIfNeeded();

    bool IsBooster() const { return _isBooster; }
    // None while no logic exists yet.
    const Tierfall::PieceValue* PieceValue() const;
    void SetPieceValue(const Tierfall::PieceValue& value);
    PieceLogic* GetPieceLogic() const { return _pieceLogic.get(); }
    PieceRenderer* GetPieceRenderer() const;
    PiecePhysics* GetPiecePhysics() const;
    PieceBehaviors* GetPieceBehaviors() const;
    int32_t PieceId() const { return _pieceId; }
    glm::vec3 PieceScale() const;
    void SetPieceScale(const glm::vec3& scale);
    int32_t BoardId() const { return _boardId; }
    // A dropping ball that has landed turns idle once recorded on a later board.
    void SetBoardId(int32_t boardId);
    int32_t LastBoardId() const { return _lastBoardId; }
    float ClampXPosition() const { return _clampXPosition; }

    bool IsIdle() const { return CurrentState() == PieceLogic::States::IDLE; }
    bool GoToNewLevelState() const { return _pieceLogic && _pieceLogic->GoToNewLevelState(); }
    // The body sleeps and the state is IDLE.
    bool IdlePhysics() const;
    bool IsDisappear() const { return CurrentState() == PieceLogic::States::DISAPPEAR; }
    bool IsInShooter() const { return CurrentState() == PieceLogic::States::IN_SHOOTER; }
    PieceLogic::States CurrentState() const;

private:
    void OnCollision(const engine::Collision& collision);
    void IdleIfLandedOnALaterBoard();
    void PlayShootSound();
    engine::Routine RemovePhysicsAfter(float delay);
    engine::Routine DestroyRoutine(bool showAnim, bool showParticle, float destroyTime);
    void ReleaseToPool(float delay);

    engine::ObjRef<PieceRenderer> _pieceRenderer;
    engine::ObjRef<PiecePhysics> _piecePhysics;
    engine::ObjRef<PieceBehaviors> _pieceBehaviors;
    float _clampXPosition = 3.5f;
    std::shared_ptr<PieceLogic> _pieceLogic;
    engine::ObjRef<Ostrel::PoolSystem> _poolSystem;
    int32_t _pieceId = 0;
    bool _isBooster = false;
    int32_t _boardId = 0;
    int32_t _lastBoardId = 0;
    bool _landedSinceDrop = false;  // touched a border or a ball since GoToNextLevel
};

}  // namespace Tierfall
