// The daily reward calendar (configuration record of the configuration root).
#pragma once

#include "game/data/SerializableData.h"

namespace Tierfall {

// No fields yet: its owner adds them, each listed in Fields() in declaration order.
class DailyRewardData : public SerializableDataOf<DailyRewardData> {
public:
    static constexpr const char* CLASS_NAME = "DailyRewardData";

    template <class V>
    void Fields(V&) {}
};

}  // namespace Tierfall
