// What the pieces manager asks of one level board; the level board component implements it.
#pragma once

#include "engine/core/Component.h"

namespace Tierfall {

class Piece;

class ILevel : public engine::Component {
public:
    // The board is being played (its intro is over and it is not finished).
    virtual bool IsRunning() const = 0;
    // Tiers from the start tier to the target.
    virtual int GoalTiers() const = 0;
    // World height of the board's shooter.
    virtual float ShooterPosY() const = 0;
    // The board's shooter: a booster ball is working (or no longer).
    virtual void SetBoosterActive(bool active) = 0;
    // The board's shooter takes this ball as its loaded one.
    virtual void UpdatePieceInShooter(Piece& piece) = 0;
    virtual void ResetDeathZone() = 0;
    virtual void RemovePieceFromDeathZone(Piece& piece) = 0;
    // Re-creates the target display ball (after a ball-skin change).
    virtual void UpdateTargetPiece(bool updateBallPosition) = 0;
};

// The chain of boards; the levels manager component implements it.
class ILevelsManager : public engine::Component {
public:
    // The board being played; null only before the first board is built.
    virtual ILevel* GetCurrentLevel() const = 0;
    virtual ILevel* GetNextLevel() const = 0;
    virtual int LevelCount() const = 0;
    virtual ILevel* LevelAt(int index) const = 0;
};

}  // namespace Tierfall
