/*
 * Moves an earlier game's save into this game's player data in two steps: the old values are
 * gathered into a DorunSaveData, which is then written through the player data objects. The
 * conversion tables join the steps, since their DorunId column gives the keys to read and their
 * TovId column the ids to write. The flag that ends the conversion is stored after the data files,
 * so a run that stops earlier leaves NeedsConversion() true. Missing player data stops the
 * writing, while missing game settings leave out only currencies and skins.
 */
#include "game/data/DorunSaveDataConverter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "game/data/BinaryPrefs.h"
#include "game/data/GameSettings.h"
#include "game/data/PlayerData.h"
#include "game/frame/GameSettingsSystem.h"
#include "game/frame/ServiceLocator.h"

namespace Tierfall {

namespace {

using ConvertedItems = InfoConversionData::ConvertedItems;

// The static is built on first use, so the hook can be set whatever the order in which global
// objects are initialized. Returning a reference lets SetAfterWriteHook() replace it in place.
std::function<void(const std::string&)>& AfterWriteHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

// An empty std::function tests as false, so nothing happens while no hook is set.
void AfterWrite(const std::string& name) {
    if (const auto& hook = AfterWriteHook()) hook(name);
}

// The earlier game stored levels less one; its largest number stays as it is instead of wrapping.
int32_t PlusOne(int32_t value) { return value < std::numeric_limits<int32_t>::max() ? value + 1 : value; }

// The earlier game's scores are 64-bit; ours stop at the 32-bit limits.
int32_t Narrow(int64_t value) {
    // The clamp runs in 64 bits, before the cast could drop the upper half: 5000000000 becomes
    // 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// The wallet amount of an earlier currency: whole units, at most the wallet's largest amount. Not a number
// and negative amounts are not carried over (the wallet refuses them).
std::optional<int32_t> WalletAmount(double value, const char* name) {
    // NaN needs its own test because NaN < 0 is false. Amounts between -1 and 0 are refused as
    // well, although truncation would make them 0.
    if (std::isnan(value) || value < 0) {
        engine::Debug::LogWarning(std::string("DorunSaveDataConverter: the earlier ") + name + " amount " +
                                  DorunSaveData::NumberText(value) + " is not carried over");
        return std::nullopt;
    }
    // Checked before the cast, because converting a double outside the int32_t range is undefined
    // behaviour. Positive infinity ends here too.
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    // The cast cuts off the fraction: 12.9 becomes 12.
    return static_cast<int32_t>(value);
}

// The earlier id, written as decimal text, is the key in the binary store. An item without a table
// row yields NO_CURRENCY, the same value that is passed as the default for the stored entry, so
// the writing step has one case to test.
double CurrencyAmount(std::optional<int32_t> dorunId) {
    if (!dorunId) return DorunSaveData::NO_CURRENCY;
    const SavedCurrency none(*dorunId, DorunSaveData::NO_CURRENCY);
    return BinaryPrefs::GetClass<SavedCurrency>(std::to_string(*dorunId), none).value;
}

// Reads under the earlier id and keeps this game's id: a row with DorunId 12 and TovId 3 looks up
// "12" and adds skin 3. Skins not collected are left out, and the result follows the order of the
// table.
void GatherSkins(const std::vector<InfoConversionData>& rows, std::vector<SavedSkin>& skins) {
    for (const InfoConversionData& row : rows) {
        const SavedSkin saved = BinaryPrefs::GetClass<SavedSkin>(std::to_string(row.DorunId), SavedSkin());
        if (saved.isCollected) skins.emplace_back(row.TovId, true, saved.isUsed);
    }
}

}  // namespace

// _gameSettings stays null when the system is not registered or its settings are of another type;
// the methods test for that.
DorunSaveDataConverter::DorunSaveDataConverter() : _playerData(CurrentPlayerData()) {
    if (auto* system = Ostrel::ServiceLocator::GetSystem<Ostrel::GameSettingsSystem>())
        _gameSettings = dynamic_cast<GameSettings*>(system->Settings());
}

// Both pointers are kept without ownership, so the objects must outlive the converter. Either may
// be null.
DorunSaveDataConverter::DorunSaveDataConverter(PlayerData* playerData, GameSettings* gameSettings)
    : _playerData(playerData), _gameSettings(gameSettings) {}

// The hook is shared by all converters in the process. Passing an empty function removes it.
void DorunSaveDataConverter::SetAfterWriteHook(std::function<void(const std::string&)> hook) {
    AfterWriteHook() = std::move(hook);
}

// The two keys live in different stores: the version in the preferences, the flag in the binary
// store, where SetDorunDataToTovData() puts it.
bool DorunSaveDataConverter::NeedsConversion() const {
    return engine::PlayerPrefs::HasKey(DORUN_GAME_VERSION) && !BinaryPrefs::HasKey(DORUN_GAME_CONVERTED, true);
}

// The check is made only here; SetDorunDataToTovData() called directly converts whether or not the
// flag is set.
void DorunSaveDataConverter::ConvertDorunDataToTovData() {
    if (!NeedsConversion()) return;
    engine::Debug::Log("DorunSaveDataConverter: converting the earlier game's save");
    SetDorunDataToTovData(GetDorunDataConverted());
}

DorunSaveData DorunSaveDataConverter::GetDorunDataConverted() const {
    DorunSaveData data;
    // A stored level of 4 becomes 5, and a missing one defaults to 0 and so becomes 1, the first
    // level.
    data._currentLevel = PlusOne(engine::PlayerPrefs::GetInt(DORUN_CURRENT_LEVEL, 0));
    data._currentArea = PlusOne(BinaryPrefs::GetInt(DORUN_CURRENT_AREA, 0));
    data._currentScore = BinaryPrefs::GetLong(DORUN_CURRENT_SCORE, 0);
    data._highScore = BinaryPrefs::GetLong(DORUN_HIGH_SCORE, 0);
    // The login day is already counted from 1, so it is taken without adding one.
    data._currentLoginDay = BinaryPrefs::GetInt(DORUN_CURRENT_LOGIN_DAY, 1);
    // Without the tables the currencies keep NO_CURRENCY and the skin lists stay empty, which the
    // writing step treats as nothing to carry over.
    if (_gameSettings) {
        const DorunConversionData& tables = _gameSettings->GameData().DorunConversionData();
        // Coins are found in the resource table, both boosters in the powerup table; the writing
        // step has to use the same pairing.
        data._coins = CurrencyAmount(tables.GetResourceDorunId(ConvertedItems::Coins));
        data._booster1 = CurrencyAmount(tables.GetPowerupDorunId(ConvertedItems::Booster1));
        data._booster2 = CurrencyAmount(tables.GetPowerupDorunId(ConvertedItems::Booster2));
        GatherSkins(tables.SkinPieces(), data._ballSkins);
        GatherSkins(tables.SkinBackground(), data._backgroundSkins);
    } else {
        engine::Debug::LogError("DorunSaveDataConverter: no game settings; currencies and skins are not carried over");
    }
    data.PrintData();
    return data;
}

void DorunSaveDataConverter::SetDorunDataToTovData(const DorunSaveData& data) {
    if (!_playerData) {
        engine::Debug::LogError("DorunSaveDataConverter: no player data; nothing is converted");
        return;
    }
    PlayerProgressionData& progression = _playerData->PlayerProgressionData();
    progression.SetCurrentBoardLevel(data.CurrentArea());
    progression.SetCurrentLevel(data.CurrentLevel());
    progression.SetBestScore(Narrow(data.HighScore()));
    // The one earlier score fills both the total and the score of the running match.
    progression.SetTotalScore(Narrow(data.CurrentScore()));
    progression.SetScoreInMatch(Narrow(data.CurrentScore()));
    // The outcome of each save is judged further down through IsDirty(), not at the call.
    progression.ForceSave();
    AfterWrite(progression.DataPath());

    DailyRewardPlayerData& daily = _playerData->DailyRewardData();
    // Only the day due next is set; the list of collected days stays as it is. A day below 1 is
    // stored unchanged and read as 1 by CurrentLoginDay().
    daily.SetCurrentLoginDay(data.CurrentLoginDay());
    daily.ForceSave();
    AfterWrite(daily.DataPath());

    CurrenciesData& wallet = _playerData->CurrenciesData();
    if (_gameSettings) {
        const DorunConversionData& tables = _gameSettings->GameData().DorunConversionData();
        using TovIdLookup = std::optional<int32_t> (DorunConversionData::*)(ConvertedItems) const;
        // The lookup is passed as a member pointer because coins and boosters use different
        // tables. The exact comparison with NO_CURRENCY works because the gathering step assigns
        // that very constant; it returns silently, while other negative amounts reach
        // WalletAmount() and are logged.
        auto carry = [&](double amount, const char* name, TovIdLookup tovIdOf, ConvertedItems item) {
            if (amount == DorunSaveData::NO_CURRENCY) return;
            const std::optional<int32_t> tovId = (tables.*tovIdOf)(item);
            // Without a target id WalletAmount() is not called, so a missing row gives just the
            // error from the lookup.
            const std::optional<int32_t> value = tovId ? WalletAmount(amount, name) : std::nullopt;
            if (!value) return;
            // The TovId of a currency row is the number of a CurrencyType entry.
            wallet.SetResources(Currency(static_cast<CurrencyType>(*tovId), *value), false);
            AfterWrite(wallet.DataPath());
        };
        carry(data.Coins(), "coins", &DorunConversionData::GetResourceTovId, ConvertedItems::Coins);
        carry(data.Booster1(), "booster 1", &DorunConversionData::GetPowerupTovId, ConvertedItems::Booster1);
        carry(data.Booster2(), "booster 2", &DorunConversionData::GetPowerupTovId, ConvertedItems::Booster2);
    }

    // Ball skins and backgrounds share ids, so each list is set on its own.
    ShopSkinsData& skins = _playerData->ShopSkinsData();
    auto usedOf = [](const std::vector<SavedSkin>& list) {
        return std::any_of(list.begin(), list.end(), [](const SavedSkin& s) { return s.isUsed; });
    };
    // The present ball skin is deselected before the loop selects the carried one, and only if the
    // save has a used skin. Otherwise the player's present choice stays.
    if (usedOf(data.BallSkins()))
        if (std::optional<ShopSkinData> current = skins.CurrentBallSkin()) skins.SetBallSkin(current->SkinId, false);
    for (const SavedSkin& skin : data.BallSkins()) {
        skins.AddBallSkin(skin.id, skin.isUsed);
        skins.SetBallSkin(skin.id, skin.isUsed);
    }
    // Backgrounds follow the same steps with their own selection, so a save with a used ball skin
    // but no used background leaves the background choice alone.
    if (usedOf(data.BackgroundSkins()))
        if (std::optional<ShopSkinData> current = skins.CurrentBackgroundSkin())
            skins.SetBackgroundSkin(current->SkinId, false);
    for (const SavedSkin& skin : data.BackgroundSkins()) {
        skins.AddBackgroundSkin(skin.id, skin.isUsed);
        skins.SetBackgroundSkin(skin.id, skin.isUsed);
    }
    skins.ForceSave();
    AfterWrite(skins.DataPath());

    // An object still dirty after its save was not written. Returning here leaves the flag unset,
    // so NeedsConversion() stays true.
    if (progression.IsDirty() || daily.IsDirty() || wallet.IsDirty() || skins.IsDirty()) {
        engine::Debug::LogError("DorunSaveDataConverter: not every data file could be written; the conversion runs "
                                "again at the next start");
        return;
    }
    // Setting the flag is not enough: the conversion counts as recorded only when the binary store
    // has been saved as well.
    BinaryPrefs::SetBool(DORUN_GAME_CONVERTED, true);
    if (!BinaryPrefs::ForceSave()) {
        engine::Debug::LogError(
            "DorunSaveDataConverter: the conversion could not be recorded; it runs again at the next start");
        return;
    }
    AfterWrite(std::string(DORUN_GAME_CONVERTED) + BinaryUtility::EXTENSION);
    for (const auto& [key, value] : GetPlayerDataConversion())
        engine::Debug::Log("DorunSaveDataConverter: " + key + " = " + value);
}

// Reads the values back from the live player data, so the log shows them after narrowing and
// truncation. The names match those of DorunSaveData::GetData(), except that one "AllSkins" entry
// replaces the two skin lists. Without player data the map is empty.
std::map<std::string, std::string> DorunSaveDataConverter::GetPlayerDataConversion() const {
    std::map<std::string, std::string> values;
    if (!_playerData) return values;
    const PlayerProgressionData& progression = _playerData->PlayerProgressionData();
    const CurrenciesData& wallet = _playerData->CurrenciesData();
    std::string allSkins;
    for (const ShopSkinData& skin : _playerData->ShopSkinsData().AllSkins())
        allSkins += std::to_string(skin.SkinId) + " - ";
    values["CurrentArea"] = std::to_string(progression.CurrentBoardLevel());
    values["CurrentLevel"] = std::to_string(progression.CurrentLevel());
    values["CurrentScore"] = std::to_string(progression.TotalScore());
    values["HighScore"] = std::to_string(progression.BestScore());
    values["Coins"] = std::to_string(wallet.GetResources(CurrencyType::Coins));
    values["Booster1"] = std::to_string(wallet.GetResources(CurrencyType::Booster1));
    values["Booster2"] = std::to_string(wallet.GetResources(CurrencyType::Booster2));
    values["AllSkins"] = allSkins;
    return values;
}

}  // namespace Tierfall
