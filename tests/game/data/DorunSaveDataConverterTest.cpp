#include "game/data/DorunSaveDataConverter.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/PlayerPrefs.h"
#include "game/data/BinaryPrefs.h"
#include "game/data/GameSettings.h"
#include "game/data/PersistenceDataSystem.h"
#include "game/data/PlayerData.h"
#include "game/frame/GameSettingsSystem.h"
#include "game/frame/ServiceLocator.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using namespace Tierfall;
using engine::LogCapture;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::ScopedDataFolder;

namespace {

const std::string SAVES = std::string(TIERFALL_FIXTURES_DIR) + "/kesusave/";
constexpr int32_t INT_MAX32 = std::numeric_limits<int32_t>::max();
constexpr int32_t INT_MIN32 = std::numeric_limits<int32_t>::min();

// Every file of the folder with its bytes, without the temporaries of a write cut short (the game's start
// removes those).
std::map<std::string, std::string> FolderFiles(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".tmp-") == std::string::npos) files[name] = ReadFile(entry.path().string());
    }
    return files;
}

// The conversion runs in PlayerData::Init, with the shipped configuration and its tables.
class DorunConversionTest : public testing_support::EngineFixture {
protected:
    DorunConversionTest() {
        settings = std::make_shared<GameSettings>();
        settings->Load();
        Ostrel::ServiceLocator::AddSystem<Ostrel::GameSettingsSystem>()->SetSettings(settings);
        Ostrel::ServiceLocator::AddSystem<PersistenceDataSystem>();
        Frames(1);
    }
    ~DorunConversionTest() override { (void)BinaryPrefs::ForceSave(); }

    // The earlier game's binary files and its preference store in the current data folder.
    static void PlaceEarlierSave(const std::string& save, std::optional<int> currentLevel = std::nullopt) {
        (void)BinaryPrefs::ForceSave();  // the table of another folder
        for (const auto& entry : std::filesystem::directory_iterator(SAVES + save))
            std::filesystem::copy_file(entry.path(), engine::DataFolder::File(entry.path().filename().string()));
        engine::PlayerPrefs::SetString(DorunSaveDataConverter::DORUN_GAME_VERSION, "1.4.2");
        if (currentLevel) engine::PlayerPrefs::SetInt(DorunSaveDataConverter::DORUN_CURRENT_LEVEL, *currentLevel);
    }
    static std::unique_ptr<PlayerData> Start() {
        auto player = std::make_unique<PlayerData>();
        player->Init();
        return player;
    }

    std::shared_ptr<GameSettings> settings;
};

std::string SkinsFile(const std::string& folder) { return ReadFile(folder + "/skins_data.json"); }

}  // namespace

TEST_F(DorunConversionTest, AnEarlierSaveIsCarriedIntoEveryDataFile) {
    ScopedDataFolder data;
    PlaceEarlierSave("save_full", 6);
    LogCapture log;
    auto player = Start();

    const PlayerProgressionData& progression = player->PlayerProgressionData();
    EXPECT_EQ(progression.CurrentBoardLevel(), 5);
    EXPECT_EQ(progression.CurrentLevel(), 7);
    EXPECT_EQ(progression.BestScore(), 99999);
    EXPECT_EQ(progression.TotalScore(), 12345);
    EXPECT_EQ(progression.ScoreInMatch(), 12345);
    EXPECT_EQ(player->DailyRewardData().CurrentLoginDay(), 3);
    EXPECT_EQ(player->CurrenciesData().GetResources(CurrencyType::Coins), 250);
    EXPECT_EQ(player->CurrenciesData().GetResources(CurrencyType::Booster1), 3);
    EXPECT_EQ(player->CurrenciesData().GetResources(CurrencyType::Booster2), 2);  // 2.75 in whole units
    // Skin 111 was in use and is ball skin 2 here; 107 was only seen; the backgrounds keep their ids apart
    // from the balls' although both lists use 1 to 3.
    EXPECT_EQ(SkinsFile(data.Path()),
              R"({"_piecesSkinData":[{"SkinId":1,"IsUsed":false},{"SkinId":2,"IsUsed":true}],)"
              R"("_backgroundsSkinData":[{"SkinId":1,"IsUsed":false},{"SkinId":2,"IsUsed":false},)"
              R"({"SkinId":3,"IsUsed":true}]})");
    // Written, not only marked changed: the files say so before any save delay.
    EXPECT_NE(ReadFile(data.File("player_progression_data.json")).find("\"_bestScore\":99999"), std::string::npos);
    EXPECT_NE(ReadFile(data.File("daily_reward_data.json")).find("\"_currentLoginDay\":3"), std::string::npos);
    EXPECT_TRUE(FileExists(data.File("GameConverted.kesusave")));
    EXPECT_FALSE(DorunSaveDataConverter(player.get(), settings.get()).NeedsConversion());

    EXPECT_EQ(log.Count("************************************"), 2);
    for (const char* line : {"CurrentArea: 5", "HighScore: 99999", "Coins: 250", "Booster2: 2.75", "CurrentLevel: 7",
                             "CurrentLoginDay: 3", "ID: 2", "ID: 3"})
        EXPECT_TRUE(log.Contains(line)) << line;
    const auto after = DorunSaveDataConverter(player.get(), settings.get()).GetPlayerDataConversion();
    EXPECT_EQ(after.at("AllSkins"), "1 - 2 - 3 - 1 - 2 - ");
    EXPECT_EQ(after.at("Coins"), "250");
}

TEST_F(DorunConversionTest, WithoutGameVersionNothingIsConverted) {
    ScopedDataFolder fresh;
    Start();
    const auto firstStart = FolderFiles(fresh.Path());

    ScopedDataFolder data;
    PlaceEarlierSave("save_full", 6);
    engine::PlayerPrefs::DeleteKey(DorunSaveDataConverter::DORUN_GAME_VERSION);
    auto player = Start();
    EXPECT_EQ(player->CurrenciesData().GetResources(CurrencyType::Coins), 100);
    EXPECT_EQ(player->PlayerProgressionData().CurrentBoardLevel(), 1);
    EXPECT_FALSE(FileExists(data.File("GameConverted.kesusave")));
    for (const auto& [name, bytes] : firstStart)
        if (name != "prefs.json") {
            EXPECT_EQ(ReadFile(data.File(name)), bytes) << name;
        }
}

TEST_F(DorunConversionTest, OnlyACoinsRecordSetsTheCoins) {
    const struct {
        const char* save;
        int32_t coins, booster1;
    } cases[] = {
        {"save_no_coins", 100, 5},  // this game's starting coins stay
        {"save_zero_coins", 0, 2},  // a record of 0 is 0
    };
    for (const auto& c : cases) {
        ScopedDataFolder data;
        PlaceEarlierSave(c.save);
        auto player = Start();
        EXPECT_EQ(player->CurrenciesData().GetResources(CurrencyType::Coins), c.coins) << c.save;
        EXPECT_EQ(player->CurrenciesData().GetResources(CurrencyType::Booster1), c.booster1) << c.save;
        EXPECT_TRUE(FileExists(data.File("GameConverted.kesusave"))) << c.save;
    }
}

TEST_F(DorunConversionTest, ValuesBeyondThe32BitRangeSaturateAndUnusableAmountsAreIgnored) {
    ScopedDataFolder data;
    PlaceEarlierSave("save_extreme", INT_MAX32);
    LogCapture log;
    auto player = Start();
    const PlayerProgressionData& progression = player->PlayerProgressionData();
    EXPECT_EQ(progression.BestScore(), INT_MAX32);    // 5 000 000 000
    EXPECT_EQ(progression.TotalScore(), INT_MIN32);   // -5 000 000 000
    EXPECT_EQ(progression.CurrentBoardLevel(), INT_MAX32);  // the largest area stays the largest
    EXPECT_EQ(progression.CurrentLevel(), INT_MAX32);
    EXPECT_EQ(player->CurrenciesData().GetResources(CurrencyType::Coins), 100);  // NaN: not carried over
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "coins amount NaN is not carried over"));
    EXPECT_EQ(player->CurrenciesData().GetResources(CurrencyType::Booster1), INT_MAX32);  // infinity
    EXPECT_EQ(player->CurrenciesData().GetResources(CurrencyType::Booster2), INT_MAX32);  // 1e12
}

TEST_F(DorunConversionTest, ASecondStartDoesNotConvertAgain) {
    ScopedDataFolder data;
    PlaceEarlierSave("save_full", 6);
    {
        auto player = Start();
        ASSERT_TRUE(player->CurrenciesData().RemoveResources(Currency(CurrencyType::Coins, 50)));
    }
    LogCapture log;
    auto player = Start();
    EXPECT_EQ(player->CurrenciesData().GetResources(CurrencyType::Coins), 200);
    EXPECT_FALSE(log.Contains("converting the earlier game's save"));
}

// The process is killed (SIGKILL, as a phone reclaiming memory does) right after each file the conversion
// writes. The next start converts again where the conversion was not recorded, and every kill ends in the
// files of one clean conversion: after the sixth, the data files are converted a second time over the first.
TEST_F(DorunConversionTest, AKillDuringTheConversionConvertsCleanlyAtTheNextStart) {
    std::map<std::string, std::string> clean;
    int writes = 0;
    {
        ScopedDataFolder reference;
        PlaceEarlierSave("save_full", 6);
        DorunSaveDataConverter::SetAfterWriteHook([&](const std::string&) { ++writes; });
        Start();
        DorunSaveDataConverter::SetAfterWriteHook(nullptr);
        clean = FolderFiles(reference.Path());
    }
    ASSERT_EQ(writes, 7);  // progression, daily reward, three currencies, skins, "GameConverted"

    for (int kill = 1; kill <= writes; ++kill) {
        ScopedDataFolder data;
        PlaceEarlierSave("save_full", 6);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int count = 0;
            DorunSaveDataConverter::SetAfterWriteHook([&](const std::string&) {
                if (++count == kill) raise(SIGKILL);
            });
            Start();
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill " << kill;
        EXPECT_EQ(FileExists(data.File("GameConverted.kesusave")), kill == writes) << "kill " << kill;

        (void)BinaryPrefs::ForceSave();  // this process's table predates the child's writes
        Start();
        EXPECT_EQ(FolderFiles(data.Path()), clean) << "kill after write " << kill;
    }
}
