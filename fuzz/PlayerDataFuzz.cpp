// The player-data asset, config/player_data.json: the starting values of the eight data files.
#include "fuzz/ConfigAssetFuzz.h"
#include "game/data/PlayerData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzConfigAsset<Tierfall::PlayerData>(
        data, size, Tierfall::PlayerData::ASSET_PATH,
        [](Tierfall::PlayerData& record, const std::string& path) { (void)record.LoadAsset(path); },
        [](Tierfall::PlayerData&) {});
    return 0;
}
