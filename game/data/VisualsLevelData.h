// Timings of the board animations (configuration record of the configuration root).
#pragma once

#include "game/data/SerializableData.h"

namespace Tierfall {

// No fields yet: its owner adds them, each listed in Fields() in declaration order.
class VisualsLevelData : public SerializableDataOf<VisualsLevelData> {
public:
    static constexpr const char* CLASS_NAME = "VisualsLevelData";

    template <class V>
    void Fields(V&) {}
};

}  // namespace Tierfall
