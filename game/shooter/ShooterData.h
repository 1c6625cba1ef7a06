// A board's bag of shootable values: consecutive values from the board's start tier, drawn with equal weight.
#pragma once

#include <vector>

#include "game/base/PieceValue.h"

namespace Tierfall {

class LevelData;

class ShooterData {
public:
    // One bag entry.
    class ShooterPieceData {
    public:
        explicit ShooterPieceData(Tierfall::PieceValue pieceValue) : _pieceValue(pieceValue) {}
        const Tierfall::PieceValue& PieceValue() const { return _pieceValue; }

    private:
        Tierfall::PieceValue _pieceValue;
    };

    // startPieceValue and the next numPieces - 1 values up; a bag of fewer than one is logged and holds one.
    ShooterData(PieceValue startPieceValue, int numPieces);
    // The board's bag: the value of its start tier, as many entries as its bag size.
    static ShooterData FromLevel(const LevelData& levelData);

    PieceValue GetRandomShooterPieceData() const;
    // Entry index, or entry 0 for an index out of range.
    PieceValue GetShooterPieceData(int index) const;
    int GetNumPieces() const { return static_cast<int>(_shooterPiecesData.size()); }

private:
    std::vector<ShooterPieceData> _shooterPiecesData;
};

}  // namespace Tierfall
