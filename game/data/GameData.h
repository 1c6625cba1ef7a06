// The configuration root: every tuning record of the game, read from config/game_data.json.
#pragma once

#include <string>
#include <vector>

#include "game/data/AppRaterData.h"
#include "game/data/CheeringData.h"
#include "game/data/DailyRewardData.h"
#include "game/data/DorunConversionData.h"
#include "game/data/GameFlowData.h"
#include "game/data/InterstitialsData.h"
#include "game/data/LimitRotationPieceData.h"
#include "game/data/MergePieceData.h"
#include "game/data/NumbersPieceData.h"
#include "game/data/PhysicsGameData.h"
#include "game/data/ProgressionDefinitionData.h"
#include "game/data/RewardedCoinsData.h"
#include "game/data/ScriptableSerializableData.h"
#include "game/data/ShooterPieceData.h"
#include "game/data/ShopData.h"
#include "game/data/ShopSkinData.h"
#include "game/data/SpinningWheelData.h"
#include "game/data/VisualsLevelData.h"

namespace Tierfall {

// Several properties share their type's name, so types are written qualified inside the class.
class GameData : public ScriptableSerializableData {
public:
    // Default argument of Load(); another path can be passed to read a different asset.
    static constexpr const char* ASSET_PATH = "config/game_data.json";

    // Overwrites the records from the asset; false (logged, values unchanged) if it cannot be used.
    bool Load(const std::string& relative = ASSET_PATH);

    using ScriptableSerializableData::Serialize;
    // The fourteen tuning records, each as {"keyData":["Type","Json"],"valueData":[class name, text]},
    // concatenated without separator.
    std::string Serialize() const override;

    // The getters return references into this object, so a later setter call or Load() changes
    // what a held reference shows. Copy the record if it has to stay fixed. The setters copy the
    // whole record and do nothing else: no file is written and nobody is notified.
    const Tierfall::PhysicsGameData& PhysicsData() const { return _physicsData; }
    void SetPhysicsData(const Tierfall::PhysicsGameData& value) { _physicsData = value; }
    const Tierfall::LimitRotationPieceData& LimitRotationData() const { return _limitRotationData; }
    void SetLimitRotationData(const Tierfall::LimitRotationPieceData& value) { _limitRotationData = value; }
    const Tierfall::MergePieceData& MergeData() const { return _mergeData; }
    void SetMergeData(const Tierfall::MergePieceData& value) { _mergeData = value; }
    const Tierfall::CheeringData& CheeringData() const { return _cheeringData; }
    void SetCheeringData(const Tierfall::CheeringData& value) { _cheeringData = value; }
    const Tierfall::ShooterPieceData& ShooterData() const { return _shooterData; }
    void SetShooterData(const Tierfall::ShooterPieceData& value) { _shooterData = value; }
    // The accessors say VisualLevelData, while the type, the member and the stored key say
    // VisualsLevelData. The key is the spelling that configuration files depend on.
    const Tierfall::VisualsLevelData& VisualLevelData() const { return _visualsLevelData; }
    void SetVisualLevelData(const Tierfall::VisualsLevelData& value) { _visualsLevelData = value; }
    const Tierfall::RewardedCoinsData& RewardedCoinsData() const { return _rewardedCoinsData; }
    void SetRewardedCoinsData(const Tierfall::RewardedCoinsData& value) { _rewardedCoinsData = value; }
    const Tierfall::ProgressionDefinitionData& ProgressionDefinitionData() const { return _progressionDefinitionData; }
    void SetProgressionDefinitionData(const Tierfall::ProgressionDefinitionData& value) {
        _progressionDefinitionData = value;
    }
    const Tierfall::DailyRewardData& DailyRewardData() const { return _dailyRewardData; }
    // Replaces the calendar as a whole, its reward list included; to change one value, copy the
    // current record, edit the copy and set it.
    void SetDailyRewardData(const Tierfall::DailyRewardData& value) { _dailyRewardData = value; }
    const Tierfall::SpinningWheelData& SpinningWheelData() const { return _spinningWheelData; }
    void SetSpinningWheelData(const Tierfall::SpinningWheelData& value) { _spinningWheelData = value; }
    const Tierfall::ShopData& ShopData() const { return _shopData; }
    void SetShopData(const Tierfall::ShopData& value) { _shopData = value; }
    const Tierfall::InterstitialsData& InterstitialsData() const { return _interstitialsData; }
    void SetInterstitialsData(const Tierfall::InterstitialsData& value) { _interstitialsData = value; }
    const Tierfall::AppRaterData& AppRaterData() const { return _appRaterData; }
    void SetAppRaterData(const Tierfall::AppRaterData& value) { _appRaterData = value; }
    const Tierfall::GameFlowData& GameFlowData() const { return _gameFlowData; }
    void SetGameFlowData(const Tierfall::GameFlowData& value) { _gameFlowData = value; }
    // The number textures and the two skin lists have no setter and are listed with null pointers
    // in Properties(), so their values come in through Fields().
    const Tierfall::NumbersPieceData& NumbersPieceData() const { return _numbersPieceData; }
    // Ball skins and backgrounds share ids, so an id alone does not tell which of the two lists it
    // belongs to.
    const std::vector<ShopSkinData>& InitialBallSkins() const { return _initialBallSkins; }
    const std::vector<ShopSkinData>& InitialBackgroundSkins() const { return _initialBackgroundSkins; }
    // DorunSaveDataConverter reads these tables twice, for the earlier ids when gathering and for
    // this game's ids when writing. Replacing them between the two steps would break that pairing.
    const Tierfall::DorunConversionData& DorunConversionData() const { return _dorunConversionData; }
    // This setter is the only way to replace the tables singly, because Properties() lists them as
    // not replaceable.
    void SetDorunConversionData(const Tierfall::DorunConversionData& value) { _dorunConversionData = value; }

    // Hands every member to the visitor with its stored name, so one list serves whatever the
    // visitor does with the fields. The names are part of the file format: a member can be renamed
    // freely, but a changed string no longer matches existing configuration files.
    template <class V>
    void Fields(V& v) {
        v("_physicsData", _physicsData);
        v("_limitRotationData", _limitRotationData);
        v("_mergeData", _mergeData);
        v("_cheeringData", _cheeringData);
        v("_shooterData", _shooterData);
        v("_visualsLevelData", _visualsLevelData);
        v("_rewardedCoinsData", _rewardedCoinsData);
        v("_progressionDefinitionData", _progressionDefinitionData);
        v("_dailyRewardData", _dailyRewardData);
        v("_spinningWheelData", _spinningWheelData);
        v("_shopData", _shopData);
        v("_interstitialsData", _interstitialsData);
        v("_appRaterData", _appRaterData);
        v("_gameFlowData", _gameFlowData);
        // The visitor also gets these last four members, which Serialize() leaves out. The two
        // outputs therefore differ in content as well as in form.
        v("_numbersPieceData", _numbersPieceData);
        v("_initialBallSkins", _initialBallSkins);
        v("_initialBackgroundSkins", _initialBackgroundSkins);
        v("_dorunConversionData", _dorunConversionData);
    }

protected:
    // Not const, because it hands out pointers through which the records can be changed. Such a
    // change bypasses the setters, which is harmless as long as they only assign.
    std::vector<Property> Properties() override;

private:
    // The records are held by value, so their addresses stay the same for the life of the object,
    // and the pointers from Properties() and the references from the getters survive a setter
    // call. A copy of GameData has its own records, and pointers taken from the first object do
    // not follow it.
    Tierfall::PhysicsGameData _physicsData;
    Tierfall::LimitRotationPieceData _limitRotationData;
    Tierfall::MergePieceData _mergeData;
    Tierfall::CheeringData _cheeringData;
    Tierfall::ShooterPieceData _shooterData;
    Tierfall::VisualsLevelData _visualsLevelData;
    Tierfall::RewardedCoinsData _rewardedCoinsData;
    Tierfall::ProgressionDefinitionData _progressionDefinitionData;
    // Until it is filled, the calendar is disabled, with seven days, a multiplier of 2 and an
    // empty reward list. Code that takes a day modulo the list length has to rule out the empty
    // list first.
    Tierfall::DailyRewardData _dailyRewardData;
    Tierfall::SpinningWheelData _spinningWheelData;
    Tierfall::ShopData _shopData;
    Tierfall::InterstitialsData _interstitialsData;
    Tierfall::AppRaterData _appRaterData;
    Tierfall::GameFlowData _gameFlowData;
    Tierfall::NumbersPieceData _numbersPieceData;
    // A reference to a single skin in these lists can dangle once the list is filled again, unlike
    // a reference to the list itself.
    std::vector<ShopSkinData> _initialBallSkins;
    std::vector<ShopSkinData> _initialBackgroundSkins;
    // Starts with four empty tables. In that state each currency lookup logs an error and returns
    // nothing, and the skin tables yield no skins, so an earlier save passes on only its levels,
    // scores and login day.
    Tierfall::DorunConversionData _dorunConversionData;
};

}  // namespace Tierfall
