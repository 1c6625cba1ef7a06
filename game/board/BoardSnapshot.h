// Builds the saved board out of the live balls: which balls lie inside a board, and what is kept of each.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/ObjRef.h"
#include "game/data/BoardData.h"

namespace Tierfall {

class Piece;

class BoardSnapshot {
public:
    // A ball more than this far above the shooter is not on the board.
    static constexpr float kBoardOffset = 5.0f;

    // Snapshots the balls inside the board at levelPos (whose shooter is at shooterPos and which is levelSize
    // high, hole included) into data and marks it changed; the balls outside it go to PiecesOutSideMap.
    // Inside balls are told the board's index in the column.
    void Take(BoardData& data, const std::vector<engine::ObjRef<Piece>>& pieces, const glm::vec3& levelPos,
              const glm::vec3& shooterPos, float levelSize);
    // The balls that the last snapshot found outside the board; rebuilt on every snapshot, never saved.
    const std::vector<engine::ObjRef<Piece>>& PiecesOutSideMap() const { return _piecesOutSideMap; }

private:
    std::vector<BoardPieceData> _temporalData;  // where the next snapshot is built
    std::vector<engine::ObjRef<Piece>> _piecesOutSideMap;
};

}  // namespace Tierfall
