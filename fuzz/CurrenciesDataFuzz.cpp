// The wallet file: no balance may come out negative, whatever the file holds, every entry the wallet holds stays
// in it, and coins earned after the load are kept.
#include "fuzz/PersistedFileFuzz.h"
#include "game/data/CurrenciesData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Tierfall::Currency;
    using Tierfall::CurrencyType;
    fuzz::FuzzPersistedFile<Tierfall::CurrenciesData>(
        data, size,
        [](Tierfall::CurrenciesData& wallet) {
            for (const Currency& entry : wallet.ResourcesList()) {
                FUZZ_CHECK(entry.Value >= 0, "a balance was read below zero");
                FUZZ_CHECK(wallet.GetResources(entry.CurrencyType) >= 0, "a balance answers below zero");
            }
            FUZZ_CHECK(wallet.ResourcesList().size() == 3, "the file took an entry away from the wallet");
            FUZZ_CHECK(wallet.BoostersAmountEachRV() >= 0, "the boosters granted for a video were read below zero");
        },
        [](Tierfall::CurrenciesData& wallet) {
            const int32_t before = wallet.GetResources(CurrencyType::Coins);
            wallet.AddResources(Currency(CurrencyType::Coins, 25));
            FUZZ_CHECK(wallet.GetResources(CurrencyType::Coins) == (before > INT32_MAX - 25 ? INT32_MAX : before + 25),
                       "coins earned after the load were not kept");
            wallet.AddResources(Currency(CurrencyType::Booster1, wallet.BoostersAmountEachRV()));
            (void)wallet.RemoveResources(Currency(CurrencyType::Booster1, 1));
        });
    return 0;
}
