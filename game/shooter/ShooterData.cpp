/*
 * Builds the run of consecutive piece values a shooter draws from and reads entries out of it, at
 * random or by index. The constructor fills the vector and the methods here only read it, so both
 * lookups rest on its rule of at least one entry.
 */
#include "game/shooter/ShooterData.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/data/LevelData.h"

namespace Tierfall {

ShooterData::ShooterData(PieceValue startPieceValue, int numPieces) {
    // An empty bag would leave every draw without a value.
    if (numPieces < 1) {
        engine::Debug::LogWarning("ShooterData: a bag of " + std::to_string(numPieces) +
                                  " values cannot be drawn from; the bag holds its start value only");
        numPieces = 1;
    }
    _shooterPiecesData.reserve(static_cast<size_t>(numPieces));
    PieceValue value = startPieceValue;
    for (int i = 0; i < numPieces; ++i) {
        // A count of 3 stores the start value, GetNext of it, and GetNext of that.
        _shooterPiecesData.emplace_back(value);
        value = PieceValue::GetNext(value);
    }
}

ShooterData ShooterData::FromLevel(const LevelData& levelData) {
    return ShooterData(PieceValue::CreatePieceValueFromGlobalTier(levelData.StartTier()), levelData.NumPiecesBag());
}

PieceValue ShooterData::GetRandomShooterPieceData() const {
    // The index goes into the vector unchecked, so this relies on Range leaving out its upper
    // bound.
    const int index = engine::Random::Range(0, GetNumPieces());
    return _shooterPiecesData[static_cast<size_t>(index)].PieceValue();
}

PieceValue ShooterData::GetShooterPieceData(int index) const {
    if (index < 0 || index >= GetNumPieces()) index = 0;
    return _shooterPiecesData[static_cast<size_t>(index)].PieceValue();
}

}  // namespace Tierfall
