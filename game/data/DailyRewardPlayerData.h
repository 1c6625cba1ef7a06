// The daily-reward calendar of the player: the login days collected and the day due next,
// kept in "daily_reward_data.json".
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "game/data/PersistenceData.h"

namespace Tierfall {

class DailyRewardPlayerData : public PersistenceDataOf<DailyRewardPlayerData> {
public:
    static constexpr const char* DATA_PATH = "daily_reward_data.json";
    std::string DataPath() const override { return DATA_PATH; }

    // Never below day 1, whatever the file says.
    int32_t CurrentLoginDay() const { return std::max<int32_t>(_currentLoginDay, 1); }
    void SetCurrentLoginDay(int32_t day) {
        _currentLoginDay = day;
        SetDirty();
    }
    bool DailyRewardFirstTimeShown() const { return _dailyRewardFirstTimeShown; }
    void SetDailyRewardFirstTimeShown(bool shown) {
        _dailyRewardFirstTimeShown = shown;
        SetDirty();
    }
    const std::vector<int32_t>& DailyRewardDays() const { return _dailyRewardDays; }

    bool ContainDay(int32_t day) const {
        return std::find(_dailyRewardDays.begin(), _dailyRewardDays.end(), day) != _dailyRewardDays.end();
    }
    // Records a collected day and makes the following one due; a day already listed changes nothing.
    void AddDailyDay(int32_t day) {
        if (ContainDay(day)) return;
        _dailyRewardDays.push_back(day);
        // A day read from a damaged file can be the largest number: the next day then stays the same.
        _currentLoginDay = day < std::numeric_limits<int32_t>::max() ? day + 1 : day;
        SetDirty();
    }

    template <class V>
    void Fields(V& v) {
        v("_dailyRewardDays", _dailyRewardDays);
        v("_currentLoginDay", _currentLoginDay);
        v("_dailyRewardFirstTimeShown", _dailyRewardFirstTimeShown);
    }

protected:
    void InternalInit() override {}
    void InternalReset() override {
        _dailyRewardFirstTimeShown = false;
        _currentLoginDay = 1;
        _dailyRewardDays.clear();
    }

private:
    std::vector<int32_t> _dailyRewardDays;
    int32_t _currentLoginDay = 1;
    bool _dailyRewardFirstTimeShown = false;
};

}  // namespace Tierfall
