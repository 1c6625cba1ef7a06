/*
 * Checks how GameData loads its configuration assets and how single records are written to and
 * rebuilt from JSON text. Values are read back through the getters while a LogCapture records the
 * messages, so message wording and message counts are part of the contract here. The asset root
 * belongs to engine::Assets and not to a GameData object, which is why the test that redirects it
 * sets it again before it ends.
 */
#include "game/data/GameData.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/io/Assets.h"
#include "game/data/GameDebugSettings.h"
#include "support/TempFolder.h"

using namespace Tierfall;
using engine::LogCapture;
using engine::LogLevel;

TEST(GameData, ShippedAssetsLoadCleanly) {
    // Opened before both loads, so the zero count below covers GameData and GameDebugSettings
    // together.
    LogCapture log;
    GameData data;
    EXPECT_TRUE(data.Load());
    GameDebugSettings debug;
    EXPECT_TRUE(debug.Load());
    EXPECT_EQ(log.CountAtLevel(LogLevel::Warning) + log.CountAtLevel(LogLevel::Error), 0);
    EXPECT_EQ(data.InterstitialsData().secondsForFirstInterstitial, 60);
    ASSERT_FALSE(data.InitialBallSkins().empty());
    EXPECT_TRUE(data.InitialBallSkins()[0].IsUsed);
    EXPECT_TRUE(debug.showIntroLevel);
}

TEST(GameData, MissingOrBrokenAssetKeepsTheDefaultsAndIsLogged) {
    testsupport::TempFolder root;
    testsupport::WriteFile(root.File("broken.json"), R"({"_interstitialsData":{"secondsForInterstitial":)");
    testsupport::WriteFile(root.File("partial.json"), R"({"_appRaterData":{"activationLevel":12},"_shopData":[]})");
    engine::Assets::SetRoot(root.Path());
    // A fresh log and a fresh GameData per asset keep one failure's message or values from
    // satisfying the checks of the other.
    for (const char* asset : {"missing.json", "broken.json"}) {
        LogCapture log;
        GameData data;
        EXPECT_FALSE(data.Load(asset));
        EXPECT_EQ(data.InterstitialsData().secondsForInterstitial, 45);
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("Configuration asset ") + asset));
    }
    LogCapture log;
    GameData data;
    // One record of the wrong type does not fail the load: the valid record beside it is taken and
    // the array is reported as a warning.
    EXPECT_TRUE(data.Load("partial.json"));
    EXPECT_EQ(data.AppRaterData().activationLevel, 12);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "partial.json:_shopData has the wrong type"));
    engine::Assets::SetRoot("");
}

TEST(GameData, SerializeWritesTheFourteenRecordsAsTypeAndJsonPairs) {
    GameData data;
    InterstitialsData ads;
    ads.secondsForInterstitial = 30;
    data.SetInterstitialsData(ads);
    // Opened after the setter, so the line counts at the end cover Serialize alone.
    LogCapture log;
    std::string text = data.Serialize();

    const char* order[] = {"PhysicsGameData",   "LimitRotationPieceData", "MergePieceData",
                           "CheeringData",      "ShooterPieceData",       "VisualsLevelData",
                           "RewardedCoinsData", "ProgressionDefinitionData", "DailyRewardData",
                           "SpinningWheelData", "ShopData",               "InterstitialsData",
                           "AppRaterData",      "GameFlowData"};
    // Start of the pair being checked. The search for the next head begins at at + 1 so that it
    // cannot find the current one again. After the last pair it becomes text.size(), so a
    // fifteenth pair would leave it short of the end.
    size_t at = 0;
    for (const char* type : order) {
        std::string head = std::string(R"({"keyData":["Type","Json"],"valueData":[")") + type + "\",";
        ASSERT_EQ(text.compare(at, head.size(), head), 0) << type << " at " << at << " in " << text;
        // Record texts may hold "]}" themselves, so step to the next pair's head.
        size_t next = text.find(R"({"keyData":)", at + 1);
        at = next == std::string::npos ? text.size() : next;
        EXPECT_TRUE(log.Contains(LogLevel::Info, std::string("************ ") + type + "************")) << type;
    }
    EXPECT_EQ(at, text.size());
    EXPECT_NE(text.find(R"(\"secondsForInterstitial\":30)"), std::string::npos);
    EXPECT_EQ(log.Count("************ "), 14);
    EXPECT_EQ(log.Lines().size(), 28u);
}

TEST(GameData, DeserializeSwapsTheRecordOfTheNamedType) {
    GameData data;
    LogCapture log;
    auto former = data.Deserialize("InterstitialsData", R"({"secondsForInterstitial":10})");
    // Null does not mean failure: the rejected calls of the next test return it too, so success
    // shows in the values and the log.
    EXPECT_EQ(former, nullptr);
    EXPECT_EQ(data.InterstitialsData().secondsForInterstitial, 10);
    EXPECT_EQ(data.InterstitialsData().secondsForFirstInterstitial, 60) << "rebuilt from the record's defaults";
    EXPECT_TRUE(log.Contains("************TYPE: InterstitialsData"));
    // InterstitialsData stands twelfth in the order list above, and the lookup logs 12 candidates;
    // a name that matches nothing logs 18.
    EXPECT_EQ(log.Count("************DESERIALIZE: "), 12);
    EXPECT_TRUE(log.Contains("************PROPERTY: InterstitialsData"));
    EXPECT_TRUE(log.Contains("************************Change TYPE InterstitialsData PROPERTY InterstitialsData"));
}

TEST(GameData, DeserializeOfBadTextOrAnUnknownTypeChangesNothing) {
    GameData data;
    {
        LogCapture log;
        EXPECT_EQ(data.Deserialize("AppRaterData", "not json"), nullptr);
        EXPECT_EQ(data.AppRaterData().activationLevel, 0);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "current values are kept"));
        EXPECT_FALSE(log.Contains("Change TYPE"));
    }
    {
        LogCapture log;
        EXPECT_EQ(data.Deserialize("NoSuchData", "{}"), nullptr);
        EXPECT_TRUE(log.Contains("************TYPE: "));
        EXPECT_EQ(log.Count("************DESERIALIZE: "), 18);
        EXPECT_FALSE(log.Contains("PROPERTY: "));
    }
}
