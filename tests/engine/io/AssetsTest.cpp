#include "engine/io/Assets.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "support/TempFolder.h"

using namespace engine;

TEST(Assets, RootComesFromSetRootThenEnvironmentThenBuild) {
    testsupport::TempFolder temp;
    testsupport::WriteFile(temp.File("hello.txt"), "hi");
    unsetenv("TIERFALL_ASSETS");
    Assets::SetRoot("");
    EXPECT_EQ(Assets::Root(), TIERFALL_ASSETS_DIR);

    setenv("TIERFALL_ASSETS", temp.Path().c_str(), 1);
    EXPECT_EQ(Assets::Path("hello.txt"), temp.File("hello.txt"));
    EXPECT_EQ(Assets::ReadText("hello.txt"), std::optional<std::string>("hi"));

    Assets::SetRoot("/elsewhere");
    EXPECT_EQ(Assets::Path("config/game_data.json"), "/elsewhere/config/game_data.json");
    unsetenv("TIERFALL_ASSETS");
    Assets::SetRoot("");
}

TEST(Assets, MissingAssetIsLogged) {
    LogCapture log;
    EXPECT_EQ(Assets::ReadText("no/such/asset.json"), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no/such/asset.json"));
}
