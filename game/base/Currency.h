// One amount of one resource (coins or a booster kind): a wallet entry, a price, a reward or a grant.
#pragma once

#include <cstdint>

namespace Tierfall {

enum class CurrencyType : int32_t { Coins = 0, Booster1 = 1, Booster2 = 2 };

struct Currency {
    // Qualified: the field bears the name of its type.
    Tierfall::CurrencyType CurrencyType = Tierfall::CurrencyType::Coins;
    // In a wallet entry the amount held; anywhere else the amount to add, remove, compare or show.
    int32_t Value = 0;
    // In a wallet entry the amount it is reset to; 0 elsewhere.
    int32_t InitValue = 0;

    Currency() = default;
    Currency(Tierfall::CurrencyType currencyType, int32_t value) : CurrencyType(currencyType), Value(value) {}
    Currency(Tierfall::CurrencyType currencyType, int32_t value, int32_t initialValue)
        : CurrencyType(currencyType), Value(value), InitValue(initialValue) {}

    bool operator==(const Currency&) const = default;

    template <class V>
    void Fields(V& v) {
        v("CurrencyType", CurrencyType);
        v("Value", Value);
        v("InitValue", InitValue);
    }
};

}  // namespace Tierfall
