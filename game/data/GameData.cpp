/*
 * Loads the configuration root from its asset, exports its tuning records as text and lists its
 * properties for replacement. The export and the property list name the same fourteen records in
 * the same order, so a new tuning record has to be added to both, and to Fields() in the header.
 */
#include "game/data/GameData.h"

#include "game/data/ConfigAsset.h"

namespace Tierfall {

bool GameData::Load(const std::string& relative) { return LoadConfigAsset(relative, *this); }

std::string GameData::Serialize() const {
    // The tuning records in this order; number textures, skins and conversion tables are not part of it.
    const SerializableData* records[] = {
        &_physicsData,      &_limitRotationData, &_mergeData,         &_cheeringData,
        &_shooterData,      &_visualsLevelData,  &_rewardedCoinsData, &_progressionDefinitionData,
        &_dailyRewardData,  &_spinningWheelData, &_shopData,          &_interstitialsData,
        &_appRaterData,     &_gameFlowData,
    };
    std::string text;
    // Each record is turned into text through its virtual Serialize(), and that text is then
    // wrapped together with the class name.
    for (const SerializableData* record : records)
        text += ScriptableSerializableData::Serialize(std::string(record->ClassName()), record->Serialize());
    return text;
}

// The names are type names, which is why the two skin lists appear under the same one. A null
// pointer marks an entry that cannot be replaced. The other pointers lead into this object and
// must not outlive it.
std::vector<ScriptableSerializableData::Property> GameData::Properties() {
    // Every public property in declaration order; the read-only ones cannot be replaced.
    return {
        {"PhysicsGameData", &_physicsData},
        {"LimitRotationPieceData", &_limitRotationData},
        {"MergePieceData", &_mergeData},
        {"CheeringData", &_cheeringData},
        {"ShooterPieceData", &_shooterData},
        {"VisualsLevelData", &_visualsLevelData},
        {"RewardedCoinsData", &_rewardedCoinsData},
        {"ProgressionDefinitionData", &_progressionDefinitionData},
        {"DailyRewardData", &_dailyRewardData},
        {"SpinningWheelData", &_spinningWheelData},
        {"ShopData", &_shopData},
        {"InterstitialsData", &_interstitialsData},
        {"AppRaterData", &_appRaterData},
        {"GameFlowData", &_gameFlowData},
        {"NumbersPieceData", nullptr},
        {"List<ShopSkinData>", nullptr},
        {"List<ShopSkinData>", nullptr},
        {"DorunConversionData", nullptr},
    };
}

}  // namespace Tierfall
