// The level table, config/levels_progression.json: every board number the game may ask for (the saved one
// included, which can be anything) must give a board.
#include <climits>

#include "fuzz/ConfigAssetFuzz.h"
#include "game/data/LevelsProgressionData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzConfigAsset<Tierfall::LevelsProgressionData>(
        data, size, Tierfall::LevelsProgressionData::ASSET_PATH,
        [](Tierfall::LevelsProgressionData& record, const std::string& path) { (void)record.Load(path); },
        [](Tierfall::LevelsProgressionData& table) {
            const int count = static_cast<int>(table.Levels().size());
            for (int number : {INT_MIN, 0, 1, count, count + 1, count + 2, 3 * count + 7, INT_MAX}) {
                const Tierfall::LevelData board = table.GetLevelData(number);
                if (number >= 1 && number <= count)
                    FUZZ_CHECK(board.StartTier() == table.Levels()[number - 1].LevelData().StartTier(),
                               "a board inside the table is not its own entry");
            }
        });
    return 0;
}
