// Every event record sent on the bus: the wallet's change notices and the analytics vocabulary.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/meta/Currency.h"

namespace Ostrel {

// Marker base of every event record; records are plain values, copied on send.
struct IGameEvent {};

// Coins or boosters were added, or a balance was set with notification.
struct AddResources : IGameEvent {
    Tierfall::Currency Currency;  // the request that was applied
    int CurrentValue = 0;         // balance of that currency after the change

    AddResources() = default;
    AddResources(const Tierfall::Currency& currency, int currentValue)
        : Currency(currency), CurrentValue(currentValue) {}
};

// A spend succeeded.
struct RemoveResources : IGameEvent {
    Tierfall::Currency Currency;  // the request that was applied
    int CurrentValue = 0;         // balance after the change, never below 0

    RemoveResources() = default;
    RemoveResources(const Tierfall::Currency& currency, int currentValue)
        : Currency(currency), CurrentValue(currentValue) {}
};

struct TrackDailyRewardEvent : IGameEvent {
    int Day = 0;                                    // day count of the time system
    std::vector<Tierfall::Currency> CurrencyList;  // rewards granted, already multiplied
    bool RvUsed = false;                           // taken with the rewarded-video multiplier

    TrackDailyRewardEvent() = default;
    TrackDailyRewardEvent(int day, std::vector<Tierfall::Currency> currencyList, bool rvUsed)
        : Day(day), CurrencyList(std::move(currencyList)), RvUsed(rvUsed) {}
};

struct TrackSpinningWheelEvent : IGameEvent {
    std::vector<Tierfall::Currency> CurrencyList;  // rewards of the winning slice
    bool RvUsed = false;                           // multiplied by a rewarded video
    bool SpinAgain = false;                        // came from a repeated spin

    TrackSpinningWheelEvent() = default;
    TrackSpinningWheelEvent(std::vector<Tierfall::Currency> currencyList, bool rvUsed, bool spinAgain)
        : CurrencyList(std::move(currencyList)), RvUsed(rvUsed), SpinAgain(spinAgain) {}
};

struct TrackUseItemEvent : IGameEvent {
    int ItemId = 0;        // the skin's id
    std::string ItemName;  // the skin asset's name

    TrackUseItemEvent() = default;
    TrackUseItemEvent(int itemId, std::string itemName) : ItemId(itemId), ItemName(std::move(itemName)) {}
};

// The rest of the analytics vocabulary: nothing sends these yet.
struct TrackButtonEvent : IGameEvent {
    std::string Location;
};

struct TrackRVButtonEvent : IGameEvent {
    std::string Location;
    bool Completed = false;
};

struct TrackBuyItemEvent : IGameEvent {
    int ItemId = 0;
    std::string ItemName;
    int ItemPrice = 0;
};

struct TrackNoAdsEvent : IGameEvent {};

}  // namespace Ostrel
