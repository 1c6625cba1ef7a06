// One entry of the level table: the board it builds and whether it takes part in the extension past the end.
#pragma once

#include <cstdint>
#include <string>

#include "game/data/LevelData.h"

namespace Tierfall {

class LevelProgressionData {
public:
    LevelProgressionData() = default;
    LevelProgressionData(int32_t levelNumber, int32_t smallerTier, int32_t goalTiers)
        : _levelData(smallerTier, goalTiers), _levelNumber(levelNumber) {}

    // Past the end of the table, this entry raises the start tier by one.
    bool IncBag() const { return _incBag; }
    const Tierfall::LevelData& LevelData() const { return _levelData; }
    // The entry is one of those cycled through past the end of the table.
    bool Repeat() const { return _repeat; }
    int32_t LevelNumber() const { return _levelNumber; }
    std::string LevelTitle() const { return "LEVEL - " + std::to_string(_levelNumber); }

    void SetLevelNumber(int32_t levelNumber) { _levelNumber = levelNumber; }
    void SetSmallerTier(int32_t tier) { _levelData.SetSmallerTier(tier); }
    void SetIncBag(bool incBag) { _incBag = incBag; }
    void SetRepeat(bool repeat) { _repeat = repeat; }

    template <class V>
    void Fields(V& v) {
        v("_incBag", _incBag);
        v("_levelData", _levelData);
        v("_repeat", _repeat);
        v("_levelNumber", _levelNumber);
    }

private:
    bool _incBag = true;
    Tierfall::LevelData _levelData;
    bool _repeat = false;
    int32_t _levelNumber = 1;
};

}  // namespace Tierfall
