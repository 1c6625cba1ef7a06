/*
 * Puts a ball showing the board's goal value at the waiting point or in the slot. Init gets it
 * from the pieces manager and remembers it; the getters return null when the last Init produced no
 * ball.
 */
#include "game/level/LevelTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/board/Piece.h"
#include "game/board/PiecesManager.h"

namespace Tierfall {

void LevelTarget::Init(const PieceValue& target, PiecesManager* piecesManager, bool updateBall) {
    _target = target;
    _piecesManager = piecesManager;
    // Cleared before the early returns, so a failed Init does not leave the ball of an earlier
    // target being reported.
    _targetPiece = nullptr;
    if (!piecesManager) {
        engine::Debug::LogError("LevelTarget: no pieces manager; the target " + target.PieceValueString() +
                                " is not shown");
        return;
    }
    Piece* piece = piecesManager->CreatePieceForTarget(target);
    if (!piece) return;
    engine::Transform* waiting = _targetIntroAnimationTransform.Get();
    // Without a wired waiting point the ball goes straight to the slot, even when updateBall is
    // true.
    engine::Transform* parent = updateBall && waiting ? waiting : &GetTransform();
    engine::Transform& t = piece->GetTransform();
    // The pooled ball keeps its local placement: it sits at the parent's origin, unturned.
    t.SetParent(parent, false);
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    _targetPiece = piece;
}

Piece* LevelTarget::TargetPiece() const { return _targetPiece.Get(); }

engine::Transform* LevelTarget::TargetPieceTransform() const {
    Piece* piece = _targetPiece.Get();
    return piece ? &piece->GetTransform() : nullptr;
}

}  // namespace Tierfall
