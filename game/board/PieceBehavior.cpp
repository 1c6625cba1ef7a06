/*
 * Hands a behaviour the ball's id, shared logic, renderer and body, then lets it set itself up.
 */
#include "game/board/PieceBehavior.h"

#include "game/board/PiecePhysics.h"
#include "game/board/render/PieceRenderer.h"

namespace Tierfall {

void PieceBehavior::Init(int32_t pieceId, std::shared_ptr<PieceLogic> pieceLogic, PieceRenderer* pieceRenderer,
                         PiecePhysics* piecePhysics) {
    _pieceId = pieceId;
    _pieceLogic = std::move(pieceLogic);
    _pieceRenderer = pieceRenderer;
    _piecePhysics = piecePhysics;
    // Runs last, so that an override can already use the fields set above.
    OnInit();
}

PieceRenderer* PieceBehavior::GetPieceRenderer() const { return _pieceRenderer.Get(); }
PiecePhysics* PieceBehavior::GetPiecePhysics() const { return _piecePhysics.Get(); }

}  // namespace Tierfall
