// One row of a conversion table: an item of the earlier game, its id there (also the key of its binary file)
// and its id in this game.
#pragma once

#include <cstdint>

namespace Tierfall {

struct InfoConversionData {
    // The items that can be carried over, in value order.
    enum class ConvertedItems : int32_t {
        Booster1 = 0,
        Booster2,
        Coins,
        Clam,
        Cup,
        Egg,
        Flower,
        Gem,
        Capsule,
        Heart,
        Hexagon,
        RoundedCube,
        RoundedTriangle,
        Star,
        Bear,
        Cheese,
        Cone,
        Gift,
        Pine,
        Square,
        Triangle,
        TV,
        Ball,
        Ice,
        Paint,
        Poker,
        Rock,
        Sand,
    };

    ConvertedItems Name = ConvertedItems::Booster1;
    int32_t DorunId = 0;
    int32_t TovId = 0;

    template <class V>
    void Fields(V& v) {
        v("Name", Name);
        v("DorunId", DorunId);
        v("TovId", TovId);
    }
};

}  // namespace Tierfall
