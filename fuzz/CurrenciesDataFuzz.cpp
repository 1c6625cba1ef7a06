// The wallet file: no balance may come out negative, whatever the file holds.
#include "fuzz/PersistedFileFuzz.h"
#include "game/data/CurrenciesData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzPersistedFile<Tierfall::CurrenciesData>(data, size, [](Tierfall::CurrenciesData& wallet) {
        for (const Tierfall::Currency& entry : wallet.ResourcesList()) {
            FUZZ_CHECK(entry.Value >= 0, "a balance was read below zero");
            FUZZ_CHECK(wallet.GetResources(entry.CurrencyType) >= 0, "a balance answers below zero");
        }
    });
    return 0;
}
