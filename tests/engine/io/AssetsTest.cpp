/*
 * Checks how the assets root is chosen and how files below it are found and read. A root given to
 * SetRoot beats the TIERFALL_ASSETS variable, which beats a search through candidate folders, and
 * RootOrigin tells which one won. Both settings outlive a single test, so the first test clears
 * them before it starts and again at its end.
 */
#include "engine/io/Assets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {
std::string Normal(const std::string& path) { return std::filesystem::path(path).lexically_normal().string(); }
}  // namespace

TEST(Assets, RootComesFromSetRootThenEnvironmentThenTheFirstFolderFound) {
    testsupport::TempFolder temp;
    testsupport::WriteFile(temp.File("hello.txt"), "hi");
    unsetenv("TIERFALL_ASSETS");
    Assets::SetRoot("");
    // The test program is not installed: nothing beside it, so the build's own assets are found.
    const std::vector<Assets::Candidate> found = Assets::Candidates();
    // Both places are listed although the first holds no assets; Root then takes the build tree as
    // the first that does.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].origin, "beside the executable");
    EXPECT_EQ(std::filesystem::path(found[0].folder).filename(), "tierfall");
    EXPECT_EQ(found[1].folder, Normal(TIERFALL_ASSETS_DIR));
    EXPECT_EQ(found[1].origin, "build tree");
    EXPECT_EQ(Assets::Root(), Normal(TIERFALL_ASSETS_DIR));
    EXPECT_EQ(Assets::RootOrigin(), "build tree");

    // The environment is taken as given, even a folder that holds no assets, so that a bad one is reported.
    setenv("TIERFALL_ASSETS", temp.Path().c_str(), 1);
    EXPECT_EQ(Assets::Path("hello.txt"), temp.File("hello.txt"));
    EXPECT_EQ(Assets::ReadText("hello.txt"), std::optional<std::string>("hi"));
    EXPECT_EQ(Assets::RootOrigin(), "TIERFALL_ASSETS");
    // With the variable set it is the only candidate, so a wrong value is not hidden by falling
    // back to the build tree.
    ASSERT_EQ(Assets::Candidates().size(), 1u);
    EXPECT_EQ(Assets::Candidates()[0].folder, temp.Path());

    // The variable is still set here, which shows that SetRoot wins over it.
    Assets::SetRoot("/elsewhere");
    EXPECT_EQ(Assets::Path("config/game_data.json"), "/elsewhere/config/game_data.json");
    EXPECT_EQ(Assets::RootOrigin(), "SetRoot");
    unsetenv("TIERFALL_ASSETS");
    Assets::SetRoot("");
    EXPECT_EQ(Assets::Root(), Normal(TIERFALL_ASSETS_DIR));
}

TEST(Assets, OnlyAFolderWithTheGameDataCountsAsAnAssetsRoot) {
    testsupport::TempFolder temp;
    EXPECT_TRUE(Assets::HoldsAssets(TIERFALL_ASSETS_DIR));
    EXPECT_FALSE(Assets::HoldsAssets(""));
    EXPECT_FALSE(Assets::HoldsAssets(temp.Path()));
    EXPECT_FALSE(Assets::HoldsAssets(temp.File("missing")));
    // This also makes the parent folder config, which the remove below leaves in place for
    // WriteFile.
    std::filesystem::create_directories(temp.File("config/game_data.json"));  // a folder of that name
    EXPECT_FALSE(Assets::HoldsAssets(temp.Path()));
    std::filesystem::remove(temp.File("config/game_data.json"));
    testsupport::WriteFile(temp.File("config/game_data.json"), "{}");
    EXPECT_TRUE(Assets::HoldsAssets(temp.Path()));
}

TEST(Assets, MissingAssetIsLogged) {
    LogCapture log;
    EXPECT_EQ(Assets::ReadText("no/such/asset.json"), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no/such/asset.json"));
}
