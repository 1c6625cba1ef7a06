// Coins carried by merged balls (configuration record of the configuration root).
#pragma once

#include "game/data/SerializableData.h"

namespace Tierfall {

// No fields yet: its owner adds them, each listed in Fields() in declaration order.
class RewardedCoinsData : public SerializableDataOf<RewardedCoinsData> {
public:
    static constexpr const char* CLASS_NAME = "RewardedCoinsData";

    template <class V>
    void Fields(V&) {}
};

}  // namespace Tierfall
