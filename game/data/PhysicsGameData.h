// Physics tuning of the balls and the world (configuration record of the configuration root).
#pragma once

#include "game/data/SerializableData.h"

namespace Tierfall {

// No fields yet: its owner adds them, each listed in Fields() in declaration order.
class PhysicsGameData : public SerializableDataOf<PhysicsGameData> {
public:
    static constexpr const char* CLASS_NAME = "PhysicsGameData";

    template <class V>
    void Fields(V&) {}
};

}  // namespace Tierfall
