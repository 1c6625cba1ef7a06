/*
 * Numbers each ball record, stamps its time and routes state changes through SetState, so the
 * state before the current one stays known.
 */
#include "game/board/PieceLogic.h"

#include "engine/core/Time.h"

namespace Tierfall {

PieceLogic::PieceLogic(Tierfall::PieceValue pieceValue)
    : _pieceId(NextPieceId++),
      _bornTime(static_cast<float>(engine::Time::CurrentTime())),
      _pieceValue(pieceValue) {
    // Both states are IDLE after this, so a new record does not count as having been falling.
    SetState(States::IDLE);
}

void PieceLogic::Shoot() {
    _bornTime = static_cast<float>(engine::Time::CurrentTime());
    SetState(States::FALLING_AFTER_SHOOT);
}

void PieceLogic::GoToNewLevel() {
    if (_currentPieceState == States::GO_TO_END_LEVEL) return;
    SetState(States::GO_TO_NEW_LEVEL);
}

void PieceLogic::SetState(States newState) {
    _lastPieceState = _currentPieceState;
    _currentPieceState = newState;
}

}  // namespace Tierfall
