// The level table: which board each board number builds, extended without end past its last entry.
#pragma once

#include <string>
#include <vector>

#include "game/data/LevelProgressionData.h"
#include "game/data/ScriptableSerializableData.h"

namespace Tierfall {

class LevelsProgressionData : public ScriptableSerializableData {
public:
    static constexpr const char* ASSET_PATH = "config/levels_progression.json";

    // Overwrites the table from the asset; false (logged, table unchanged) if it cannot be used.
    bool Load(const std::string& relative = ASSET_PATH);

    // The board of a board number counted from 1. Within the table it is that entry's own record; past the
    // end the entries marked to repeat are cycled, each raising the start tier when it says so, starting
    // from the last entry's start tier. Bad input is logged and answered safely: a number below 1 reads
    // as 1, an empty table gives the default board, a table with no repeating entry repeats its last one.
    LevelData GetLevelData(int levelNumber) const;

    const std::vector<LevelProgressionData>& Levels() const { return _levels; }
    void SetLevels(std::vector<LevelProgressionData> levels) { _levels = std::move(levels); }

    template <class V>
    void Fields(V& v) {
        v("_levels", _levels);
    }

private:
    std::vector<LevelProgressionData> _levels;
};

}  // namespace Tierfall
