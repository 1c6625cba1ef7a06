// One skin entry: which skin, and whether it is the one in use.
#pragma once

#include <cstdint>

namespace Tierfall {

struct ShopSkinData {
    std::int32_t SkinId = 0;
    bool IsUsed = false;

    ShopSkinData() = default;
    ShopSkinData(std::int32_t skinId, bool isUsed) : SkinId(skinId), IsUsed(isUsed) {}

    template <class V>
    void Fields(V& v) {
        v("SkinId", SkinId);
        v("IsUsed", IsUsed);
    }
    bool operator==(const ShopSkinData&) const = default;
};

}  // namespace Tierfall
