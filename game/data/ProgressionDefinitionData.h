// Player-level thresholds (configuration record of the configuration root).
#pragma once

#include "game/data/SerializableData.h"

namespace Tierfall {

// No fields yet: its owner adds them, each listed in Fields() in declaration order.
class ProgressionDefinitionData : public SerializableDataOf<ProgressionDefinitionData> {
public:
    static constexpr const char* CLASS_NAME = "ProgressionDefinitionData";

    template <class V>
    void Fields(V&) {}
};

}  // namespace Tierfall
