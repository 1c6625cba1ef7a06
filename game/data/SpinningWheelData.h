// The prize wheel: prizes, weights and cooldown (configuration record of the configuration root).
#pragma once

#include "game/data/SerializableData.h"

namespace Tierfall {

// No fields yet: its owner adds them, each listed in Fields() in declaration order.
class SpinningWheelData : public SerializableDataOf<SpinningWheelData> {
public:
    static constexpr const char* CLASS_NAME = "SpinningWheelData";

    template <class V>
    void Fields(V&) {}
};

}  // namespace Tierfall
