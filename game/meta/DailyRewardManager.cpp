#include "game/meta/DailyRewardManager.h"

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/base/Events.h"
#include "game/data/DailyRewardPlayerData.h"
#include "game/data/GameSettings.h"
#include "game/data/PlayerData.h"
#include "game/frame/GameSettingsSystem.h"
#include "game/frame/MessengerSystem.h"
#include "game/frame/ServiceLocator.h"
#include "game/frame/TimeSystem.h"

namespace Tierfall {

using TovPackages::TimerUtils::TimeSystem;

namespace {
// A configured amount times the multiplier, kept within the wallet's range.
int32_t Multiplied(int32_t amount, int32_t multiplier) {
    const int64_t value = static_cast<int64_t>(amount) * multiplier;
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return value < 0 ? 0 : static_cast<int32_t>(value);
}
}  // namespace

void DailyRewardManager::Start() {
    FetchParts();
    Initialize();
}

void DailyRewardManager::FetchParts() {
    if (!_hasData) {
        auto* system = Ostrel::ServiceLocator::GetSystem<Ostrel::GameSettingsSystem>();
        if (auto* settings = system ? dynamic_cast<GameSettings*>(system->Settings()) : nullptr) {
            _dailyRewardData = settings->GameData().DailyRewardData();
            _hasData = true;
        }
    }
    if (!_playerData)
        if (PlayerData* player = CurrentPlayerData()) _playerData = &player->DailyRewardData();
    if (!_messengerSystem) _messengerSystem = Ostrel::ServiceLocator::GetSystem<Ostrel::MessengerSystem>();
    if (!_timeSystem) _timeSystem = Ostrel::ServiceLocator::GetSystem<TimeSystem>();
    if (!_playerData) engine::Debug::LogError("DailyRewardManager: no player data; no daily reward is shown");
}

IDailyRewardView* DailyRewardManager::View() const { return dynamic_cast<IDailyRewardView*>(_view.Get()); }

int32_t DailyRewardManager::CurrentLoginDay() const { return _playerData ? _playerData->CurrentLoginDay() : 1; }

int32_t DailyRewardManager::CycleBaseQuantity() const {
    const int32_t days = _dailyRewardData.numberOfDays;
    // A cycle of no days cannot hold the current day: the tiles then start after day 0.
    if (days <= 0) return 0;
    return days * ((CurrentLoginDay() - 1) / days);
}

bool DailyRewardManager::IsDailyRewadBySesssion() const {
    return TimeSystem::DayCount() > 1 || (_playerData && _playerData->DailyRewardFirstTimeShown());
}

std::optional<CurrencyList> DailyRewardManager::GetDailyReward(int32_t currentDay) const {
    const auto& rewards = _dailyRewardData.dailyRewards;
    if (currentDay <= 0 || rewards.empty()) return std::nullopt;
    return rewards[static_cast<size_t>(currentDay - 1) % rewards.size()];
}

void DailyRewardManager::MarkDue() {
    if (!_showDailyReward) engine::Debug::Log("DailyRewardManager: day " + std::to_string(CurrentLoginDay()) + " is due");
    _showDailyReward = true;
    if (_playerData) _playerData->SetDailyRewardFirstTimeShown(true);
}

void DailyRewardManager::RestartCalendar() {
    if (TimeSystem* time = _timeSystem.Get()) time->ResetValues();
    else TimeSystem::ResetValuesEditor();
    if (_playerData) _playerData->Reset(true);
}

void DailyRewardManager::Initialize() {
    _showDailyReward = false;
    if (!_dailyRewardData.enabled || !_playerData) return;
    if (!_timeSystem) _timeSystem = Ostrel::ServiceLocator::GetSystem<TimeSystem>();
    // Nothing on the first launch day, before the screen was ever due.
    if (!IsDailyRewadBySesssion()) return;
    const int dayCount = TimeSystem::DayCount();
    const int32_t day = CurrentLoginDay();
    if (dayCount == day) {
        const std::optional<CurrencyList> bundle = GetDailyReward(day);
        if (!_playerData->ContainDay(day) && bundle && !bundle->Currencies.empty() && _displayAtStart) MarkDue();
        return;
    }
    if (dayCount > 0 && TimeSystem::DailySessionCount() == 1) {
        // A launch day went by without a collection (or this is the second launch day): day 1 again.
        RestartCalendar();
        MarkDue();
    }
}

void DailyRewardManager::OnRVCompleted(bool completed) {
    CollectMultiplied(completed ? _dailyRewardData.claimMultiplier : 1, false);
}

void DailyRewardManager::CollectMultiplied(int32_t multiplier, bool /*instant*/) {
    // Only the day found due pays: once it is recorded the next day is no longer collected either, and a second
    // press (or the video's answer after a claim) would pay it too.
    const bool due = _showDailyReward;
    _showDailyReward = false;
    IDailyRewardView* view = View();
    const int32_t day = CurrentLoginDay();
    if (due && _playerData && !_playerData->ContainDay(day)) {
        std::vector<Currency> paid;
        if (const std::optional<CurrencyList> bundle = GetDailyReward(day)) {
            for (const Currency& reward : bundle->Currencies) {
                const Currency amount(reward.CurrencyType, Multiplied(reward.Value, multiplier));
                paid.push_back(amount);
                if (view) {
                    view->OnFlyingResources(amount, multiplier > 1);
                } else if (PlayerData* player = CurrentPlayerData(); player && amount.Value > 0) {
                    player->CurrenciesData().AddResources(amount);
                }
            }
        }
        if (Ostrel::MessengerSystem* bus = _messengerSystem.Get())
            bus->Send(Ostrel::TrackDailyRewardEvent(TimeSystem::DayCount(), paid, multiplier > 1));
        // Recorded and written now, before the icons land: neither a second press nor a quit within the file's
        // save delay may pay the day twice.
        _playerData->AddDailyDay(day);
        _playerData->ForceSave();
        engine::Debug::Log("DailyRewardManager: day " + std::to_string(day) + " collected" +
                           (multiplier > 1 ? " x" + std::to_string(multiplier) : std::string()));
    }
    if (view) view->RaiseContinue();
    if (_test) {
        if (view) view->RemoveScreen();
        _test = false;
    }
}

void DailyRewardManager::NextDay() {
    if (TimeSystem* time = _timeSystem.Get()) time->IncreaseDayCount();
    Initialize();
    if (IDailyRewardView* view = View()) view->StackScreen();
    _test = true;
}

void DailyRewardManager::ResetDay() {
    RestartCalendar();
    MarkDue();
    Initialize();
    if (IDailyRewardView* view = View()) view->StackScreen();
    _test = true;
}

}  // namespace Tierfall
