// Merge tuning: pull, placement and chain steps (configuration record of the configuration root).
#pragma once

#include "game/data/SerializableData.h"

namespace Tierfall {

// No fields yet: its owner adds them, each listed in Fields() in declaration order.
class MergePieceData : public SerializableDataOf<MergePieceData> {
public:
    static constexpr const char* CLASS_NAME = "MergePieceData";

    template <class V>
    void Fields(V&) {}
};

}  // namespace Tierfall
