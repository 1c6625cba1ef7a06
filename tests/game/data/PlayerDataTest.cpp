/*
 * Checks how a player's data lives on disk: what a first start writes, what a restart reads back,
 * how counters at the integer limit behave and what a reset leaves. The fixture supplies a data
 * folder and the services, then a test builds a PlayerData, calls Init to create or read the
 * files, and compares file texts and getters. A restart is played by ending one PlayerData and
 * building a second over the same folder. Waiting saves reach the disk as game time runs, so some
 * tests let seconds pass before they read a file.
 */
#include "game/data/PlayerData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/PlayerPrefs.h"
#include "game/data/GameSettings.h"
#include "game/data/PersistenceDataSystem.h"
#include "game/frame/GameSettingsSystem.h"
#include "game/frame/MessengerSystem.h"
#include "game/frame/ServiceLocator.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using namespace Tierfall;
using engine::LogCapture;
using testsupport::FileExists;
using testsupport::ReadFile;

namespace {

// Every file of a first start, with the shipped assets.
const std::vector<std::pair<std::string, std::string>> FIRST_START = {
    {"player_progression_data.json",
     R"({"_currentLevel":1,"_currentBoardLevel":1,"_progressInLevel":0.0,"_totalScore":0,"_bestScore":0,)"
     R"("_scoreInMatch":0,"_ballsMergedInLevel":0,"_ballsShootInLevel":0,"_lastLevelBallsShootInLevel":0})"},
    {"player_info_data.json",
     R"({"_userId":"","_userAttributesSettings":{"AbTestNumber":0,"AbTestId":"null","InABTest":false,)"
     R"("NewUser":true,"SessionCount":0},"_appAttributesSettings":{}})"},
    {"currencies_data.json",
     R"({"_resourcesList":[{"CurrencyType":0,"Value":100,"InitValue":100},{"CurrencyType":1,"Value":2,"InitValue":2},)"
     R"({"CurrencyType":2,"Value":2,"InitValue":2}],"_boostersAmountEachRV":1,"_boosterInFlight":0})"},
    {"skins_data.json",
     R"({"_piecesSkinData":[{"SkinId":1,"IsUsed":true}],"_backgroundsSkinData":[{"SkinId":1,"IsUsed":true}]})"},
    {"board_data.json", R"({"_boardPiecesData":[]})"},
    {"settings_data.json", R"({"_vibrationActive":true,"_soundActive":true,"_language":""})"},
    {"daily_reward_data.json", R"({"_dailyRewardDays":[],"_currentLoginDay":1,"_dailyRewardFirstTimeShown":false})"},
    {"remote_settings_data.json", R"({"_data":{"keyData":[],"valueData":[]}})"},
};

// The members are constructed before the constructor body runs, so the data folder is in place
// before the settings load and the services start. The two raw pointers come from the service
// locator and are not deleted here.
class PlayerDataTest : public testing_support::EngineFixture {
protected:
    PlayerDataTest() {
        auto settings = std::make_shared<GameSettings>();
        settings->Load();
        // The settings are loaded and handed over before the persistence system is added.
        Ostrel::ServiceLocator::AddSystem<Ostrel::GameSettingsSystem>()->SetSettings(settings);
        bus = Ostrel::ServiceLocator::AddSystem<Ostrel::MessengerSystem>();
        persistence = Ostrel::ServiceLocator::AddSystem<PersistenceDataSystem>();
        Frames(1);
    }
    // Compares whole texts, so member order and number format (0.0 against 0) count as well as
    // values. The argument only labels a failure.
    void ExpectFirstStartFiles(const char* when) {
        for (const auto& [name, text] : FIRST_START) {
            if (name == "remote_settings_data.json") continue;  // see the reset test
            EXPECT_EQ(ReadFile(data.File(name)), text) << name << " " << when;
        }
    }

    testsupport::ScopedDataFolder data;
    Ostrel::MessengerSystem* bus = nullptr;
    PersistenceDataSystem* persistence = nullptr;
};

}  // namespace

TEST_F(PlayerDataTest, FirstStartCreatesTheEightFilesWithTheirDefaults) {
    PlayerData player;
    player.Init();
    for (const auto& [name, text] : FIRST_START) EXPECT_EQ(ReadFile(data.File(name)), text) << name;
    // One registered data object stands behind each of the eight files; one that failed to
    // register would show here even with its file written.
    EXPECT_EQ(persistence->PersistenceDatas().size(), 8u);
}

TEST_F(PlayerDataTest, SavedValuesAreReadAtTheNextStart) {
    {
        // The scope ends the first player before the second one is built, so the values below can
        // come only from the files.
        PlayerData player;
        player.Init();
        player.InitSystems(bus);
        player.CurrenciesData().AddResources(Currency(CurrencyType::Coins, 11));
        player.PlayerProgressionData().AddScore(9);
        // Only the progression is saved by hand. The coins must reach their file without an
        // explicit save in this test.
        player.PlayerProgressionData().ForceSave();
    }
    PlayerData player;
    player.Init();
    // The default of 100 coins plus the 11 added gives 111.
    EXPECT_EQ(player.CurrenciesData().GetResources(CurrencyType::Coins), 111);
    // The best score started at 0, so a match score of 9 passes it and AddScore raises both.
    EXPECT_EQ(player.PlayerProgressionData().BestScore(), 9);
}

// A file may hold counters at the top of their range (an old save, a hand edit): play goes on from there
// without wrapping them negative. The board level, which the boards ahead are numbered from, is read as the
// highest level there is room after.
TEST_F(PlayerDataTest, CountersSavedAtTheirLimitStayThereInPlay) {
    const std::string max = std::to_string(INT32_MAX);
    testsupport::WriteFile(data.File("player_progression_data.json"),
                           "{\"_currentBoardLevel\":" + max + ",\"_totalScore\":" + max + ",\"_bestScore\":" + max +
                               ",\"_scoreInMatch\":" + max + ",\"_ballsShootInLevel\":" + max + "}");
    PlayerData player;
    player.Init();
    auto& progression = player.PlayerProgressionData();
    // Without a clamp, 2147483647 + 5 does not fit in 32 bits and would typically come out as
    // -2147483644.
    progression.AddScore(5);
    progression.UpdateBallsShoot();
    EXPECT_EQ(progression.TotalScore(), INT32_MAX);
    EXPECT_EQ(progression.ScoreInMatch(), INT32_MAX);
    EXPECT_EQ(progression.BestScore(), INT32_MAX);
    EXPECT_EQ(progression.BallsShootInLevel(), INT32_MAX);
    // The file held INT32_MAX for the board level too, but loading lowers it to MAX_LEVEL, so that
    // the step to the next level below still fits.
    EXPECT_EQ(progression.CurrentBoardLevel(), PlayerProgressionData::MAX_LEVEL);
    progression.UpdateBoardLevel();
    EXPECT_EQ(progression.CurrentBoardLevel(), PlayerProgressionData::MAX_LEVEL + 1);
    // Moving to the next board also hands the finished board's shot count over to the last-level
    // counter.
    EXPECT_EQ(progression.LastBallsShootInLevel(), INT32_MAX);
}

TEST_F(PlayerDataTest, ResetDataReturnsEveryFileToItsFirstStartState) {
    PlayerData player;
    player.Init();
    player.InitSystems(bus);
    // From here on each of the eight data objects gets a value that differs from its default, so a
    // file the reset forgot would show up in the comparison.
    player.CurrenciesData().AddResources(Currency(CurrencyType::Coins, 5));
    player.PlayerProgressionData().AddScore(30);
    player.PlayerInfoData().SetUserId("someone");
    player.ShopSkinsData().AddSkin(4, ShopSkinType::Ball, false);
    player.BoardData().SetSnapshot({BoardPieceData(3, PieceValue(8, 1), 0, {}, {1, 2, 0}, {1, 0, 0, 0})});
    player.SettingsData().SetSoundActive(false);
    player.DailyRewardData().AddDailyDay(1);
    ConfigDataSerialized remote;
    remote["ShopData"].Set("Type", "ShopData");
    player.RemoteSettingPersistentData().Init(remote);
    player.RemoteSettingPersistentData().ForceSave();
    engine::PlayerPrefs::SetInt("TimeManager_DayCount", 6);
    // A key the game has no use for shows that the reset clears the whole preference store and not
    // a list of known names.
    engine::PlayerPrefs::SetString("anything", "x");
    // Gives the waiting saves time to land, so the reset has to undo changes on disk and not just
    // in memory.
    Seconds(6);

    // Capturing starts after the changes, so the messages found below come from the reset.
    LogCapture log;
    player.ResetData();
    EXPECT_TRUE(log.Contains("*********ResetData"));
    ExpectFirstStartFiles("after the reset");
    // The remote configuration is deleted rather than rewritten, and comes back at its next save.
    EXPECT_FALSE(FileExists(data.File("remote_settings_data.json")));
    EXPECT_TRUE(log.Contains("Persistence Data file deleted from " + data.File("remote_settings_data.json")));
    EXPECT_EQ(player.RemoteSettingPersistentData().Data().Count(), 0u);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("anything"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("TimeManager_DayCount"));
    // A file still marked dirty would have a save ahead of it, which could change the state just
    // checked.
    for (PersistenceData* file : persistence->PersistenceDatas()) EXPECT_FALSE(file->IsDirty()) << file->DataPath();
}

TEST_F(PlayerDataTest, SoundAndVibrationTakeEffectAtOnceAndStayAcrossARestart) {
    std::vector<std::string> applied;
    // The callbacks are positional, vibration first and sound second. They hold a reference to the
    // list, which is declared before both players and so outlives them.
    SettingsData::Outputs outputs{[&](bool on) { applied.push_back(on ? "vibration on" : "vibration off"); },
                                  [&](bool on) { applied.push_back(on ? "sound on" : "sound off"); }};
    {
        PlayerData player;
        player.SettingsData().SetOutputs(outputs);
        player.Init();
        // Guards the step back of two from the end in the next check.
        ASSERT_GE(applied.size(), 2u);
        // Only the last two calls are compared, because outputs set before Init may already have
        // been called with the values held before the file was read.
        EXPECT_EQ(std::vector<std::string>(applied.end() - 2, applied.end()),
                  (std::vector<std::string>{"vibration on", "sound on"}));
        applied.clear();
        player.SettingsData().SetSoundActive(false);
        EXPECT_EQ(applied, (std::vector<std::string>{"sound off"}));
        // The sound output was called at once, but the file is written later, so time has to pass
        // before it is read.
        Seconds(5);
        EXPECT_EQ(ReadFile(data.File("settings_data.json")), R"({"_vibrationActive":true,"_soundActive":false,"_language":""})");
    }
    applied.clear();
    PlayerData player;
    player.Init();
    player.SettingsData().SetOutputs(outputs);  // the presentation side may come up after the data
    // Exactly one call per output, with the sound value the first player saved.
    EXPECT_EQ(applied, (std::vector<std::string>{"vibration on", "sound off"}));
}
