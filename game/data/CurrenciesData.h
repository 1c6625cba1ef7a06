// The wallet: coins and the two booster stocks, kept in "currencies_data.json". Every change is announced on
// the event bus and written at once; a balance never goes below zero.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ObjRef.h"
#include "game/base/Currency.h"
#include "game/data/PersistenceData.h"

namespace Ostrel {
class MessengerSystem;
}

namespace Tierfall {

class CurrenciesData : public PersistenceDataOf<CurrenciesData> {
public:
    static constexpr const char* DATA_PATH = "currencies_data.json";
    using CurrencyType = Tierfall::CurrencyType;
    using Currency = Tierfall::Currency;

    // One entry per resource, all starting empty; the player-data asset sets the real starting amounts.
    CurrenciesData();

    std::string DataPath() const override { return DATA_PATH; }

    void InitSystems(Ostrel::MessengerSystem* messengerSystem);

    // Credits the entry of currency.CurrencyType, sends AddResources and writes the file. A negative amount
    // is refused (logged, nothing changes); a sum past the 32-bit range stops at its largest value.
    void AddResources(const Currency& currency);
    // Debits only when the entry holds enough: then sends RemoveResources, writes the file and returns true.
    // Otherwise (or for a negative amount) nothing changes, nothing is sent or written, and it returns false.
    [[nodiscard]] bool RemoveResources(const Currency& currency);
    // Overwrites the entry's amount (a negative amount is refused), optionally announcing it as AddResources.
    void SetResources(const Currency& currency, bool sendMessage);

    bool HasEnoughResources(const Currency& currency) const;
    bool HasEnoughCoins(int32_t coins) const;
    // The entry's amount, or 0 when the wallet has no entry of that type.
    int32_t GetResources(CurrencyType currencyKey) const;
    int32_t BoostersAmountEachRV() const { return _boostersAmountEachRV; }
    // The booster kind shot and still at work (Coins when none), written at once: a run that ends before the
    // booster is done gets it back when the file is next read.
    void SetBoosterInFlight(CurrencyType boosterId);
    CurrencyType BoosterInFlight() const { return static_cast<CurrencyType>(_boosterInFlight); }

    const std::vector<Currency>& ResourcesList() const { return _resourcesList; }

    template <class V>
    void Fields(V& v) {
        v("_resourcesList", _resourcesList);
        v("_boostersAmountEachRV", _boostersAmountEachRV);
        v("_boosterInFlight", _boosterInFlight);
    }

protected:
    void InternalInit() override {}
    // Every entry back to its InitValue; entries are neither added nor removed.
    void InternalReset() override;
    // The file cannot take entries away from the wallet: an entry it lacks comes back at its initial amount,
    // one of a type the wallet does not hold (or listed twice) is dropped, a negative amount is read as 0, a
    // negative initial amount or _boostersAmountEachRV takes the configured one. Each is logged and written back.
    void ReadJson(const engine::Json& object) override;

private:
    const Currency* GetCurrency(CurrencyType currencyId) const;
    Currency* GetCurrency(CurrencyType currencyId);
    template <class Event>
    void Announce(const Currency& request, int32_t currentValue);

    std::vector<Currency> _resourcesList;
    int32_t _boostersAmountEachRV = 1;
    int32_t _boosterInFlight = 0;
    engine::ObjRef<Ostrel::MessengerSystem> _messengerSystem;
};

}  // namespace Tierfall
