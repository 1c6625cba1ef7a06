// The daily reward calendar (configuration record of the configuration root).
#pragma once

#include <cstdint>
#include <vector>

#include "game/base/CurrencyList.h"
#include "game/data/SerializableData.h"

namespace Tierfall {

class DailyRewardData : public SerializableDataOf<DailyRewardData> {
public:
    static constexpr const char* CLASS_NAME = "DailyRewardData";

    bool enabled = false;
    int32_t numberOfDays = 7;     // day tiles in one displayed cycle
    int32_t claimMultiplier = 2;  // applied when the rewarded video is watched
    // Day d pays entry (d - 1) modulo the length, so the list repeats.
    std::vector<CurrencyList> dailyRewards;

    template <class V>
    void Fields(V& v) {
        v("enabled", enabled);
        v("numberOfDays", numberOfDays);
        v("claimMultiplier", claimMultiplier);
        v("dailyRewards", dailyRewards);
    }
};

}  // namespace Tierfall
