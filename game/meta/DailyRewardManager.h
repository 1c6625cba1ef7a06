// The daily reward: decides at scene start whether today's bundle is due, and collects it once, plainly or
// multiplied after a rewarded video. Launch days come from the time system's day counter; the calendar moves
// on only when the player collects, and starts again at day 1 after a launch day without a collection.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/ObjRef.h"
#include "game/base/Currency.h"
#include "game/base/CurrencyList.h"
#include "game/data/DailyRewardData.h"

namespace Ostrel {
class MessengerSystem;
}
namespace TovPackages::TimerUtils {
class TimeSystem;
}

namespace Tierfall {

class DailyRewardPlayerData;

// What the manager needs of the screen that shows the calendar (built in a layer above it).
class IDailyRewardView {
public:
    virtual ~IDailyRewardView() = default;
    // Flies one paid amount to its counter, from the rewarded-video button or the claim button; the wallet is
    // credited when it arrives.
    virtual void OnFlyingResources(const Currency& currency, bool fromRV) = 0;
    // The screen's continue event: the menu state leaves the screen.
    virtual void RaiseContinue() = 0;
    // Stacks the screen (a debug command opened it) or takes it off the stack.
    virtual void StackScreen() = 0;
    virtual void RemoveScreen() = 0;
};

class DailyRewardManager : public engine::Component {
public:
    // Scene wiring (before Start): a component that implements IDailyRewardView. Without one the bundle is
    // credited at once.
    void SetView(engine::Component* view) { _view = view; }
    void SetDisplayAtStart(bool display) { _displayAtStart = display; }

    // Fetches the configuration, the player data and the bus, then decides.
    void Start() override;
    // The decision of the scene start; also run by the debug commands.
    void Initialize();

    const Tierfall::DailyRewardData& DailyRewardData() const { return _dailyRewardData; }
    int32_t CurrentLoginDay() const;
    bool ShowDailyReward() const { return _showDailyReward; }
    // The day before the first tile of the cycle that holds the current day.
    int32_t CycleBaseQuantity() const;

    void Collect() { CollectMultiplied(1, false); }
    void OnRVCompleted(bool completed);
    void CollectMultiplied(int32_t multiplier, bool instant);

    // The bundle of the current login day, or of a given day; none for day 0 or less or an empty calendar.
    std::optional<CurrencyList> GetDailyReward() const { return GetDailyReward(CurrentLoginDay()); }
    std::optional<CurrencyList> GetDailyReward(int32_t currentDay) const;

    // Debug commands: the next launch day, or the calendar from day 1; each opens the screen.
    void NextDay();
    void ResetDay();

    // Tests replace the configuration and the player file.
    void SetData(const Tierfall::DailyRewardData& data) { _dailyRewardData = data; _hasData = true; }
    void SetPlayerData(DailyRewardPlayerData* playerData) { _playerData = playerData; }

private:
    void FetchParts();
    bool IsDailyRewadBySesssion() const;
    void RestartCalendar();
    void MarkDue();

    IDailyRewardView* View() const;

    engine::ObjRef<engine::Component> _view;
    bool _displayAtStart = true;
    engine::ObjRef<TovPackages::TimerUtils::TimeSystem> _timeSystem;
    engine::ObjRef<Ostrel::MessengerSystem> _messengerSystem;
    DailyRewardPlayerData* _playerData = nullptr;  // owned by the player data, which outlives the scene
    Tierfall::DailyRewardData _dailyRewardData;
    bool _hasData = false;
    bool _showDailyReward = false;
    bool _test = false;
};

}  // namespace Tierfall
