// The target slot of a board: shows the value to reach as a ball, waiting at the intro point or in the slot.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "engine/core/Transform.h"
#include "game/base/PieceValue.h"

namespace Tierfall {

class Piece;
class PiecesManager;

class LevelTarget : public engine::Component {
public:
    // Template wiring: where the target ball waits before the board's start animation.
    void SetTargetIntroAnimationTransform(engine::Transform* transform) { _targetIntroAnimationTransform = transform; }

    // Creates the target ball and parents it (local placement kept) to the waiting point when updateBall is
    // true, else to the slot.
    void Init(const PieceValue& target, PiecesManager* piecesManager, bool updateBall);

    const PieceValue& Target() const { return _target; }
    Piece* TargetPiece() const;
    engine::Transform* TargetPieceTransform() const;
    engine::Transform* TargetIntroAnimationTransform() const { return _targetIntroAnimationTransform.Get(); }

private:
    engine::ObjRef<engine::Transform> _targetIntroAnimationTransform;
    PieceValue _target;
    engine::ObjRef<PiecesManager> _piecesManager;
    engine::ObjRef<Piece> _targetPiece;
};

}  // namespace Tierfall
