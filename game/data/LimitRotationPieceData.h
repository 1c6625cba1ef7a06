// Rotation limits of a ball (configuration record of the configuration root).
#pragma once

#include "game/data/SerializableData.h"

namespace Tierfall {

// No fields yet: its owner adds them, each listed in Fields() in declaration order.
class LimitRotationPieceData : public SerializableDataOf<LimitRotationPieceData> {
public:
    static constexpr const char* CLASS_NAME = "LimitRotationPieceData";

    template <class V>
    void Fields(V&) {}
};

}  // namespace Tierfall
