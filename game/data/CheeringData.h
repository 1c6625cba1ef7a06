// The combo counter's cheering entries (configuration record of the configuration root).
#pragma once

#include "game/data/SerializableData.h"

namespace Tierfall {

// No fields yet: its owner adds them, each listed in Fields() in declaration order.
class CheeringData : public SerializableDataOf<CheeringData> {
public:
    static constexpr const char* CLASS_NAME = "CheeringData";

    template <class V>
    void Fields(V&) {}
};

}  // namespace Tierfall
