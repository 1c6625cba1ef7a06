// Player-level thresholds (configuration record of the configuration root): merges needed per level, and the
// coins a level-up pays.
#pragma once

#include <cstdint>

#include "game/data/SerializableData.h"

namespace Tierfall {

class ProgressionDefinitionData : public SerializableDataOf<ProgressionDefinitionData> {
public:
    static constexpr const char* CLASS_NAME = "ProgressionDefinitionData";

    int32_t scoreAmountOnStart = 20;   // merges needed to leave level 1
    int32_t scoreAmountIncrease = 5;   // extra merges per further level
    int32_t scoreAmountMax = 50;       // upper bound of the merges needed
    int32_t coinsPerLevelUp = 10;      // coins a level-up pays, times the new level

    template <class V>
    void Fields(V& v) {
        v("scoreAmountOnStart", scoreAmountOnStart);
        v("scoreAmountIncrease", scoreAmountIncrease);
        v("scoreAmountMax", scoreAmountMax);
        v("coinsPerLevelUp", coinsPerLevelUp);
    }
};

}  // namespace Tierfall
