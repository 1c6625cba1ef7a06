// A configuration record handed to the game settings as a class name and its text (how a received remote
// configuration is applied): any text leaves the settings usable, and applying the same record twice gives
// the same settings as applying it once.
#include <array>

#include "fuzz/FuzzSupport.h"
#include "game/data/GameSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static constexpr std::array<const char*, 17> CLASSES = {
        "PhysicsGameData",   "LimitRotationPieceData", "MergePieceData",  "CheeringData",
        "ShooterPieceData",  "VisualsLevelData",       "RewardedCoinsData", "ProgressionDefinitionData",
        "DailyRewardData",   "SpinningWheelData",      "ShopData",        "InterstitialsData",
        "AppRaterData",      "GameFlowData",           "RemoteSettingsData", "LevelsProgressionData",
        "NumbersPieceData"};
    (void)fuzz::Scratch::Get();
    if (size == 0) return 0;
    const std::string typeClass = CLASSES[data[0] % CLASSES.size()];
    const std::string json = fuzz::AsText(data + 1, size - 1);
    Tierfall::GameSettings settings;
    (void)settings.Deserialize(typeClass, json);
    const std::string once = settings.Serialize();
    (void)settings.Deserialize(typeClass, json);
    FUZZ_CHECK(settings.Serialize() == once, "applying the same record twice changed the settings");
    return 0;
}
