// The testers' switches, config/game_debug_settings.json.
#include "fuzz/ConfigAssetFuzz.h"
#include "game/data/GameDebugSettings.h"

// The check is empty because no range is demanded of the switches; what remains is loading any
// bytes and the write-and-reload comparison.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzConfigAsset<Tierfall::GameDebugSettings>(
        data, size, Tierfall::GameDebugSettings::ASSET_PATH,
        [](Tierfall::GameDebugSettings& record, const std::string& path) { (void)record.Load(path); },
        [](Tierfall::GameDebugSettings&) {});
    return 0;
}
