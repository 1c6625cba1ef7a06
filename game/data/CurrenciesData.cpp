/*
 * Keeps one balance per currency and takes changes along one path: refuse a negative amount,
 * change the entry, announce it, save the file. The event bus has to be set before the first
 * change, otherwise the change is saved but not announced. On loading, the entries held before the
 * read decide which currencies exist, and the file's entries are repaired against them. A booster
 * in flight is recorded beside the balances so that a later load can return it.
 */
#include "game/data/CurrenciesData.h"

#include <limits>

#include "engine/core/Log.h"
#include "game/frame/MessengerSystem.h"

namespace Tierfall {

namespace {
std::string TypeText(CurrencyType type) { return std::to_string(static_cast<int32_t>(type)); }
}  // namespace

// These entries also settle which types can be credited: a type without an entry is never added by
// a credit.
CurrenciesData::CurrenciesData()
    : _resourcesList{Currency(CurrencyType::Coins, 0, 0), Currency(CurrencyType::Booster1, 0, 0),
                     Currency(CurrencyType::Booster2, 0, 0)} {}

void CurrenciesData::InitSystems(Ostrel::MessengerSystem* messengerSystem) { _messengerSystem = messengerSystem; }

const Currency* CurrenciesData::GetCurrency(CurrencyType currencyId) const {
    // The result points into the vector, so it must not be kept across a read, which replaces the
    // list.
    for (const Currency& entry : _resourcesList)
        if (entry.CurrencyType == currencyId) return &entry;
    return nullptr;
}

Currency* CurrenciesData::GetCurrency(CurrencyType currencyId) {
    // Reuses the const search; casting the const away is sound because this object is not const
    // here.
    return const_cast<Currency*>(static_cast<const CurrenciesData&>(*this).GetCurrency(currencyId));
}

// The event carries the amount asked for and the balance after the change, so call this after
// updating the entry.
template <class Event>
void CurrenciesData::Announce(const Currency& request, int32_t currentValue) {
    Ostrel::MessengerSystem* bus = _messengerSystem.Get();
    if (!bus) {
        // Listeners would miss this change; they read the wallet again when they are next shown.
        engine::Debug::LogWarning("CurrenciesData: no event bus is set; the change of currency " +
                                  TypeText(request.CurrencyType) + " is not announced");
        return;
    }
    bus->Send(Event(request, currentValue));
}

void CurrenciesData::AddResources(const Currency& currency) {
    if (currency.Value < 0) {
        engine::Debug::LogError("CurrenciesData: refused to add a negative amount (" +
                                std::to_string(currency.Value) + ") of currency " + TypeText(currency.CurrencyType));
        return;
    }
    if (Currency* entry = GetCurrency(currency.CurrencyType)) {
        constexpr int32_t MAX = std::numeric_limits<int32_t>::max();
        // The room left is compared before adding, since signed overflow is undefined. With a
        // balance of 2147483000 and a credit of 1000, only 647 fit, so the balance becomes
        // 2147483647 while the event still says 1000.
        entry->Value = entry->Value > MAX - currency.Value ? MAX : entry->Value + currency.Value;
        Announce<Ostrel::AddResources>(currency, entry->Value);
    }
    // The save also runs when no entry matched, though nothing was credited or announced.
    ForceSave();
}

bool CurrenciesData::RemoveResources(const Currency& currency) {
    if (currency.Value < 0) {
        engine::Debug::LogError("CurrenciesData: refused to remove a negative amount (" +
                                std::to_string(currency.Value) + ") of currency " + TypeText(currency.CurrencyType));
        return false;
    }
    // A currency without an entry counts as not enough too, so the lookup below cannot return
    // null.
    if (!HasEnoughResources(currency)) return false;
    Currency* entry = GetCurrency(currency.CurrencyType);
    entry->Value = entry->Value - currency.Value < 0 ? 0 : entry->Value - currency.Value;
    Announce<Ostrel::RemoveResources>(currency, entry->Value);
    ForceSave();
    return true;
}

void CurrenciesData::SetResources(const Currency& currency, bool sendMessage) {
    if (currency.Value < 0) {
        engine::Debug::LogError("CurrenciesData: refused to set currency " + TypeText(currency.CurrencyType) +
                                " to a negative amount (" + std::to_string(currency.Value) + ")");
        return;
    }
    if (Currency* entry = GetCurrency(currency.CurrencyType)) {
        entry->Value = currency.Value;
        // The event's amount is the new total, not the difference: setting 50 over a balance of 20
        // announces 50.
        if (sendMessage) Announce<Ostrel::AddResources>(currency, entry->Value);
    }
    ForceSave();
}

bool CurrenciesData::HasEnoughResources(const Currency& currency) const {
    const Currency* entry = GetCurrency(currency.CurrencyType);
    // An amount of 0 is covered by any entry the wallet holds, but not by a type it lacks.
    return entry && entry->Value >= currency.Value;
}

bool CurrenciesData::HasEnoughCoins(int32_t coins) const {
    return HasEnoughResources(Currency(CurrencyType::Coins, coins));
}

int32_t CurrenciesData::GetResources(CurrencyType currencyKey) const {
    const Currency* entry = GetCurrency(currencyKey);
    return entry ? entry->Value : 0;
}

void CurrenciesData::SetBoosterInFlight(CurrencyType boosterId) {
    const auto id = static_cast<int32_t>(boosterId);
    // Setting the same kind again costs no file write.
    if (id == _boosterInFlight) return;
    _boosterInFlight = id;
    ForceSave();
}

void CurrenciesData::InternalReset() {
    for (Currency& entry : _resourcesList) entry.Value = entry.InitValue < 0 ? 0 : entry.InitValue;
    // Cleared along with the balances, so that a booster shot before the reset is not given back
    // afterwards. Nothing is announced or saved here.
    _boosterInFlight = 0;
}

void CurrenciesData::ReadJson(const engine::Json& object) {
    // The entries before the read are the ones the player-data asset authors: the file may not take them away.
    const std::vector<Currency> authored = _resourcesList;
    const int32_t authoredBoostersEachRV = _boostersAmountEachRV;
    // Overwrites the members in place, which is why the authored values had to be copied first.
    PersistenceDataOf<CurrenciesData>::ReadJson(object);
    auto repaired = [this](const std::string& what) {
        engine::Debug::LogWarning(std::string(DATA_PATH) + ": " + what);
        NoteRepaired();
    };
    auto authoredEntry = [&authored](CurrencyType type) -> const Currency* {
        for (const Currency& entry : authored)
            if (entry.CurrencyType == type) return &entry;
        return nullptr;
    };
    std::vector<Currency> kept;
    // Each entry is a copy; corrections reach the wallet only through kept, which follows the
    // file's order.
    for (Currency entry : _resourcesList) {
        const Currency* asset = authoredEntry(entry.CurrencyType);
        // This test comes first so that asset is not null where its initial amount is used below.
        if (!asset) {
            repaired("currency " + TypeText(entry.CurrencyType) + " is not one the wallet holds; dropped");
            continue;
        }
        bool listed = false;
        // Looks only at entries already accepted: with coins listed as 5 and then 9, the 5 stays.
        for (const Currency& other : kept) listed = listed || other.CurrencyType == entry.CurrencyType;
        if (listed) {
            repaired("currency " + TypeText(entry.CurrencyType) + " is listed twice; the first entry is kept");
            continue;
        }
        if (entry.Value < 0) {
            repaired("currency " + TypeText(entry.CurrencyType) + " holds a negative amount (" +
                     std::to_string(entry.Value) + "); read as 0");
            entry.Value = 0;
        }
        if (entry.InitValue < 0) {
            repaired("currency " + TypeText(entry.CurrencyType) + " has a negative initial amount; the configured " +
                     std::to_string(asset->InitValue) + " is used");
            entry.InitValue = asset->InitValue;
        }
        kept.push_back(entry);
    }
    // A missing entry would drop every later credit of its kind: it comes back at its initial amount.
    for (const Currency& asset : authored) {
        bool listed = false;
        for (const Currency& entry : kept) listed = listed || entry.CurrencyType == asset.CurrencyType;
        if (listed) continue;
        // Only the balance is raised to 0; the entry keeps its configured initial amount, which a
        // reset likewise treats as 0 when negative.
        const int32_t initial = asset.InitValue < 0 ? 0 : asset.InitValue;
        repaired("currency " + TypeText(asset.CurrencyType) + " is missing; it starts again at " +
                 std::to_string(initial));
        kept.emplace_back(asset.CurrencyType, initial, asset.InitValue);
    }
    // Must happen before the booster is given back below, because that credit goes to an entry of
    // this list.
    _resourcesList = std::move(kept);
    if (_boostersAmountEachRV < 0) {
        repaired("_boostersAmountEachRV is negative; the configured " + std::to_string(authoredBoostersEachRV) +
                 " is used");
        _boostersAmountEachRV = authoredBoostersEachRV;
    }
    // A booster that was shot but never finished its work (the run was killed or quit) is given back, once.
    if (_boosterInFlight != 0) {
        // Only the two booster kinds are repaid. For any other number no entry is looked up, and
        // the mark is simply cleared.
        if (Currency* entry = _boosterInFlight == static_cast<int32_t>(CurrencyType::Booster1) ||
                                      _boosterInFlight == static_cast<int32_t>(CurrencyType::Booster2)
                                  ? GetCurrency(static_cast<CurrencyType>(_boosterInFlight))
                                  : nullptr) {
            engine::Debug::Log(std::string(DATA_PATH) + ": a booster of kind " + std::to_string(_boosterInFlight) +
                               " was shot but never finished; it is given back");
            // A full stock stays as it is, since one more would overflow.
            if (entry->Value < std::numeric_limits<int32_t>::max()) ++entry->Value;
        }
        // Clearing the mark and flagging the data as changed belong together: a file with 2
        // boosters and one in flight reads as 3 and none, and once that is saved the next load
        // adds nothing.
        _boosterInFlight = 0;
        SetDirty();
    }
}

}  // namespace Tierfall
