// Coins carried by merged balls (configuration record of the configuration root).
#pragma once

#include <cstdint>

#include "game/data/SerializableData.h"

namespace Tierfall {

class RewardedCoinsData : public SerializableDataOf<RewardedCoinsData> {
public:
    static constexpr const char* CLASS_NAME = "RewardedCoinsData";

    bool enabled = false;                     // coin-carrying balls exist at all
    float containsRewardedCoinChance = 0.0f;  // percent, 0 to 100, per ball made by a merge
    int32_t maxNumberRewardedCoins = 0;       // most coin-carrying balls on the board at once
    int32_t rewardedCoinsAmount = 0;          // coins paid by one such ball

    template <class V>
    void Fields(V& v) {
        v("enabled", enabled);
        v("containsRewardedCoinChance", containsRewardedCoinChance);
        v("maxNumberRewardedCoins", maxNumberRewardedCoins);
        v("rewardedCoinsAmount", rewardedCoinsAmount);
    }
};

}  // namespace Tierfall
