// How the numbers are drawn into ball textures (configuration record of the configuration root).
#pragma once

namespace Tierfall {

// No fields yet: its owner adds them, each listed in Fields() in declaration order.
struct NumbersPieceData {
    template <class V>
    void Fields(V&) {}
};

}  // namespace Tierfall
