// A ball's value and life state; a fresh record is made at every initialisation of a pooled ball.
#pragma once

#include <cstdint>

#include "game/base/PieceValue.h"

namespace Tierfall {

class PieceLogic {
public:
    enum class States : int32_t {
        IDLE = 0,
        IN_SHOOTER = 1,
        ACTING = 2,
        TARGET = 3,
        FALLING_AFTER_SHOOT = 4,
        GO_TO_INTRO_LEVEL = 5,
        GO_TO_END_LEVEL = 6,
        GO_TO_NEW_LEVEL = 7,
        DISAPPEAR = 8,
        IN_SHOP = 9,
    };

    // Serial numbers run across every ball of the process; the first one is 1.
    static inline int32_t NextPieceId = 1;

    explicit PieceLogic(Tierfall::PieceValue pieceValue);

    int32_t PieceId() const { return _pieceId; }
    float BornTime() const { return _bornTime; }
    const Tierfall::PieceValue& PieceValue() const { return _pieceValue; }
    void SetPieceValue(const Tierfall::PieceValue& value) { _pieceValue = value; }
    States CurrentState() const { return _currentPieceState; }
    States LastState() const { return _lastPieceState; }

    bool IsIdle() const { return _currentPieceState == States::IDLE; }
    bool IsGoToEndLevel() const { return _currentPieceState == States::GO_TO_END_LEVEL; }
    bool GoToNewLevelState() const {
        return _currentPieceState == States::GO_TO_NEW_LEVEL || _lastPieceState == States::GO_TO_NEW_LEVEL;
    }
    bool IsInShooter() const { return _currentPieceState == States::IN_SHOOTER; }
    bool IsFalling() const { return _currentPieceState == States::FALLING_AFTER_SHOOT; }
    bool WasFalling() const { return _lastPieceState == States::FALLING_AFTER_SHOOT; }
    bool IsInTarget() const { return _currentPieceState == States::TARGET; }
    bool IsInShop() const { return _currentPieceState == States::IN_SHOP; }
    bool IsDisappear() const { return _currentPieceState == States::DISAPPEAR; }
    bool IsActing() const { return _currentPieceState == States::ACTING; }

    void Idle() { SetState(States::IDLE); }
    void InShooter() { SetState(States::IN_SHOOTER); }
    void InShop() { SetState(States::IN_SHOP); }
    // Also stamps the born time: the merge system tells the older ball of a pair by it.
    void Shoot();
    void InTarget() { SetState(States::TARGET); }
    void GoToEndLevel() { SetState(States::GO_TO_END_LEVEL); }
    void GoToIntroLevel() { SetState(States::GO_TO_INTRO_LEVEL); }
    void GoToDissapear() { SetState(States::DISAPPEAR); }  // spelled so
    // A ball already flying to the end of its level keeps that state.
    void GoToNewLevel();
    void Act() { SetState(States::ACTING); }

private:
    // The previous state is remembered at every change, also when the state stays the same.
    void SetState(States newState);

    int32_t _pieceId;
    float _bornTime;
    Tierfall::PieceValue _pieceValue;
    States _currentPieceState = States::IDLE;
    States _lastPieceState = States::IDLE;
};

}  // namespace Tierfall
