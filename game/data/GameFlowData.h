// What happens after a lost level is declined (configuration record of the configuration root).
#pragma once

#include "game/data/SerializableData.h"

namespace Tierfall {

// No fields yet: its owner adds them, each listed in Fields() in declaration order.
class GameFlowData : public SerializableDataOf<GameFlowData> {
public:
    static constexpr const char* CLASS_NAME = "GameFlowData";

    template <class V>
    void Fields(V&) {}
};

}  // namespace Tierfall
