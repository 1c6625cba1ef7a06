// Every event record sent on the bus: the wallet's change notices and the analytics vocabulary.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "game/base/Currency.h"
#include "game/base/PieceValue.h"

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

// Every player file went back to its first-start state (a confirmed reset, or a lost board under the reset
// flow): what shows the player's values reads them again, as no change notice was sent for them.
struct PlayerDataReset : IGameEvent {};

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

// The shooter's ball has appeared and may be launched.
struct ShooterPieceLoaded : IGameEvent {
    Tierfall::PieceValue Value;  // (-1, -1) for a booster ball
    bool IsBooster = false;
    Tierfall::PieceValue Next{-1, -1};  // the value the shooter loads after this one; (-1, -1) when not known

    ShooterPieceLoaded() = default;
    ShooterPieceLoaded(Tierfall::PieceValue value, bool isBooster, Tierfall::PieceValue next = {-1, -1})
        : Value(value), IsBooster(isBooster), Next(next) {}
};

// The shooter launched its ball.
struct ShooterPieceShot : IGameEvent {
    Tierfall::PieceValue Value;  // (-1, -1) for a booster ball
    bool IsBooster = false;
    glm::vec3 Position{0.0f};    // where the ball left the shooter

    ShooterPieceShot() = default;
    ShooterPieceShot(Tierfall::PieceValue value, bool isBooster, glm::vec3 position)
        : Value(value), IsBooster(isBooster), Position(position) {}
};

// A board finished its start animation: play is on.
struct LevelStarted : IGameEvent {
    int LevelNumber = 0;

    LevelStarted() = default;
    explicit LevelStarted(int levelNumber) : LevelNumber(levelNumber) {}
};

// A board was won: its largest ball reached the target and the finish animation begins.
struct LevelFinished : IGameEvent {
    int LevelNumber = 0;
    Tierfall::PieceValue Target;  // the value that was reached

    LevelFinished() = default;
    LevelFinished(int levelNumber, Tierfall::PieceValue target) : LevelNumber(levelNumber), Target(target) {}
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

// A ball paid the coins it carried, at this world point. The screen system, while it has a heads-up display,
// flies them to the coin counter, which credits the wallet on arrival; with nobody listening (headless play)
// the ball pays the wallet itself.
struct PieceCoinsPaid : IGameEvent {
    Tierfall::Currency Coins;
    glm::vec3 WorldPosition{0.0f};

    PieceCoinsPaid() = default;
    PieceCoinsPaid(const Tierfall::Currency& coins, const glm::vec3& worldPosition)
        : Coins(coins), WorldPosition(worldPosition) {}
};

}  // namespace Ostrel
