// Bundles of amounts: one reward given together (a daily-reward day) and one weighted prize of a wheel.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ObjRef.h"
#include "game/base/Currency.h"

namespace Tierfall {

struct CurrencyList {
    std::vector<Currency> Currencies;

    template <class V>
    void Fields(V& v) {
        v("Currencies", Currencies);
    }
    bool operator==(const CurrencyList&) const = default;
};

struct RewardList {
    int32_t weight = 0;  // relative chance of being drawn
    std::vector<Currency> Currencies;
    // The model shown on the wheel slice; scene wiring, so it is not part of the text.
    engine::ObjRef<engine::GameObject> template3d;

    template <class V>
    void Fields(V& v) {
        v("weight", weight);
        v("Currencies", Currencies);
    }
};

}  // namespace Tierfall
