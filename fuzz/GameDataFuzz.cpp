// The configuration root, config/game_data.json, read the way the game settings read it at start-up.
#include "fuzz/ConfigAssetFuzz.h"
#include "game/data/GameData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzConfigAsset<Tierfall::GameData>(
        data, size, Tierfall::GameData::ASSET_PATH,
        [](Tierfall::GameData& record, const std::string& path) { (void)record.Load(path); },
        [](Tierfall::GameData& record) { (void)record.Serialize(); });
    return 0;
}
