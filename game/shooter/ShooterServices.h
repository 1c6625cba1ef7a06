// What the shooter asks of the boosters manager and of the board persistence; those components implement it.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "game/data/BoardData.h"

namespace Tierfall {

class BoosterData;
class Piece;
class Shooter;

class IShooterBoosters : public engine::Component {
public:
    // Builds the booster ball for this shooter at position from the board's balls and the level's tier range;
    // returns its ball (not yet registered with the pieces manager), or null when none could be built.
    virtual Piece* CreateBooster(const BoosterData* boosterData, const glm::vec3& position,
                                 const std::vector<engine::ObjRef<Piece>>& piecesInBoard, int shooterStartOrder,
                                 int shooterEndOrder, Shooter& shooter) = 0;
    // A booster ball has just been shot.
    virtual void ConsumeCurrentBooster() = 0;
    // Shows or hides the row of booster buttons.
    virtual void ShowBoosters(bool active) = 0;
};

class IShooterBoardPersistence : public engine::Component {
public:
    // The saved ball that was in the shooter, if the snapshot holds one.
    virtual std::optional<BoardPieceData> BallInShooter() const = 0;
};

}  // namespace Tierfall
