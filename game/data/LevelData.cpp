/*
 * Spells out the bag's values, one per tier; a bag size of zero or less gives empty text.
 */
#include "game/data/LevelData.h"

#include "game/base/PieceValue.h"

namespace Tierfall {

std::string LevelData::GetStringBagValues() const {
    std::string text;
    for (int32_t i = 0; i < _numPiecesBag; ++i)
        text += " " + PieceValue::CreatePieceValueFromGlobalTier(_startTier + i).PieceValueString() + " ";
    return text;
}

}  // namespace Tierfall
