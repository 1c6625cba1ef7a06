// The shop's layout and categories (configuration record of the configuration root).
#pragma once

#include "game/data/SerializableData.h"

namespace Tierfall {

// No fields yet: its owner adds them, each listed in Fields() in declaration order.
class ShopData : public SerializableDataOf<ShopData> {
public:
    static constexpr const char* CLASS_NAME = "ShopData";

    template <class V>
    void Fields(V&) {}
};

}  // namespace Tierfall
