// Global tuning of the shooter (configuration record of the configuration root).
#pragma once

#include "game/data/SerializableData.h"

namespace Tierfall {

// No fields yet: its owner adds them, each listed in Fields() in declaration order.
class ShooterPieceData : public SerializableDataOf<ShooterPieceData> {
public:
    static constexpr const char* CLASS_NAME = "ShooterPieceData";

    template <class V>
    void Fields(V&) {}
};

}  // namespace Tierfall
