// One prize of the shop's wheel: coins, or a skin the player does not own yet.
#pragma once

#include <cstdint>
#include <optional>

#include "game/data/ShopData.h"

namespace Tierfall {

struct ShopSpinningReward {
    static constexpr int32_t COINS = 1;
    static constexpr int32_t SKIN = 2;

    int32_t type = COINS;
    int32_t value = 0;  // the coin amount, or the skin id
    std::optional<ShopSkin> shopSkin;

    bool IsSkin() const { return type == SKIN && shopSkin.has_value(); }
};

}  // namespace Tierfall
