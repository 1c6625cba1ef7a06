/*
 * Answers which board a number builds: a table lookup up to the last entry, and past it a start
 * tier computed from the number of raises the repeating entries add up to. Load replaces the table
 * in place.
 */
#include "game/data/LevelsProgressionData.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "game/data/ConfigAsset.h"

namespace Tierfall {

bool LevelsProgressionData::Load(const std::string& relative) { return LoadConfigAsset(relative, *this); }

LevelData LevelsProgressionData::GetLevelData(int levelNumber) const {
    if (_levels.empty()) {
        engine::Debug::LogError("The level table is empty; board " + std::to_string(levelNumber) +
                                " uses the default board");
        return LevelData();
    }
    if (levelNumber < 1) {
        engine::Debug::LogWarning("Board number " + std::to_string(levelNumber) + " is below 1; board 1 is used");
        levelNumber = 1;
    }
    const size_t count = _levels.size();
    if (static_cast<size_t>(levelNumber) <= count) return _levels[levelNumber - 1].LevelData();

    std::vector<const LevelProgressionData*> repeats;
    for (const LevelProgressionData& entry : _levels)
        if (entry.Repeat()) repeats.push_back(&entry);
    if (repeats.empty()) {
        engine::Debug::LogWarning("The level table has no entry marked to repeat; its last entry is repeated");
        repeats.push_back(&_levels.back());
    }

    // Entry i past the end is repeats[i mod r]; counted in closed form, so a huge saved board number
    // costs no more than a small one.
    const int64_t extra = static_cast<int64_t>(levelNumber) - static_cast<int64_t>(count);
    const int64_t r = static_cast<int64_t>(repeats.size());
    // With r = 3, raises on repeats 0 and 2, and extra = 5, one full cycle adds 2 and the
    // remaining part of 2 entries adds 1, so the tier rises by 3.
    int64_t raisesPerCycle = 0;
    int64_t raisesInPart = 0;
    for (int64_t i = 0; i < r; ++i) {
        if (!repeats[i]->IncBag()) continue;
        ++raisesPerCycle;
        if (i < extra % r) ++raisesInPart;
    }
    const int64_t tier = _levels.back().LevelData().StartTier() + (extra / r) * raisesPerCycle + raisesInPart;
    // extra counts from 1, so extra = 1 picks repeats[0], and extra = 5 with r = 3 picks
    // repeats[1].
    const LevelProgressionData& remembered = *repeats[(extra - 1) % r];
    const int32_t goalTiers = remembered.LevelData().GoalTiers();
    // Leaves room for goalTiers, so that the sum in TargetTier still fits in int32_t.
    const int64_t clamped = std::min<int64_t>(tier, std::numeric_limits<int32_t>::max() - int64_t{goalTiers});
    return LevelData(static_cast<int32_t>(clamped), goalTiers);
}

}  // namespace Tierfall
