/*
 * Compares the list of required assets with the shipped folders, then damages copies of those
 * files to see what the startup check reports. The fixture copies the full set into a temporary
 * folder and points the asset root there, so the shipped files stay untouched. The root is shared
 * state and must be set before a check runs. FindMissingAssets returns the problem as text, empty
 * when there is none, and CheckAssets turns the outcome into a log line and a bool.
 */
#include "game/scenes/AssetCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "engine/core/Log.h"
#include "engine/io/Assets.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using Tierfall::FindMissingAssets;
using Tierfall::RequiredAssets;

namespace {

// Every configuration file and strings table the game ships is one it cannot start without, and every
// required file ships.
TEST(AssetCheck, RequiredFilesAreTheShippedConfigurationAndShaders) {
    // Sets make the comparison independent of order and work both ways: a shipped file left off
    // the list fails, and so does a listed file that does not ship.
    std::set<std::string> shippedConfig;
    for (const char* folder : {"config", "strings"})
        for (const auto& entry : fs::directory_iterator(fs::path(TIERFALL_ASSETS_DIR) / folder))
            if (entry.path().extension() == ".json")
                shippedConfig.insert(std::string(folder) + "/" + entry.path().filename().string());
    const std::vector<std::string>& headless = RequiredAssets(false);
    EXPECT_EQ(std::set<std::string>(headless.begin(), headless.end()), shippedConfig);
    // The windowed list is checked for existence only. It must also be longer than the headless
    // one, because shaders matter only with a window.
    for (const std::string& relative : RequiredAssets(true))
        EXPECT_TRUE(fs::is_regular_file(fs::path(TIERFALL_ASSETS_DIR) / relative)) << relative;
    EXPECT_GT(RequiredAssets(true).size(), headless.size());
}

// A copy of the required files, changed by each case.
class AssetCheckFolder : public ::testing::Test {
protected:
    void SetUp() override {
        for (const std::string& relative : RequiredAssets(true)) {
            // copy_file does not create folders, so the parent, such as config or shaders, has to
            // be there first.
            fs::create_directories(fs::path(root.File(relative)).parent_path());
            fs::copy_file(fs::path(TIERFALL_ASSETS_DIR) / relative, root.File(relative));
        }
        engine::Assets::SetRoot(root.Path());
    }
    // The root would otherwise keep pointing at a folder that belongs to this fixture and affect
    // later tests.
    void TearDown() override { engine::Assets::SetRoot(""); }
    testsupport::TempFolder root;
};

// Each case damages its own copy and lists the pieces of text the message must contain. The
// windowed flag decides whether shaders count: the same missing shader is a problem with a window
// and none without.
TEST_F(AssetCheckFolder, EachMissingFileIsNamedWithTheFolderSearched) {
    struct Case {
        const char* what;
        // Receives the path of the case's copy and changes the files there before the check runs.
        std::function<void(const std::string&)> change;
        bool windowed;
        std::vector<std::string> named;  // empty: the folder is fine
    };
    const std::vector<Case> cases = {
        {"complete", [](const std::string&) {}, true, {}},
        // Present but unparsable: its loader logs it and keeps the defaults, as before.
        {"broken json", [](const std::string& r) { testsupport::WriteFile(r + "/config/ui_hud.json", "{\"_x\": "); },
         false, {}},
        {"one config file gone", [](const std::string& r) { fs::remove(r + "/config/ui_hud.json"); }, false,
         {"config/ui_hud.json", "(SetRoot)"}},
        {"two gone", [](const std::string& r) {
             fs::remove(r + "/config/player_data.json");
             // With two files gone the message names one and counts the other, hence the expected
             // "and 1 more".
             fs::remove(r + "/config/ui_screens.json");
         }, false, {"config/player_data.json", "and 1 more"}},
        {"a folder in place of a file", [](const std::string& r) {
             fs::remove(r + "/config/board_template.json");
             // Something with the right name now exists, so a plain existence test would pass. A
             // required asset has to be a regular file.
             fs::create_directory(r + "/config/board_template.json");
         }, false, {"config/board_template.json"}},
        {"a shader gone, with a window", [](const std::string& r) { fs::remove(r + "/shaders/blur_kawase.frag"); },
         true, {"shaders/blur_kawase.frag"}},
        {"a shader gone, headless", [](const std::string& r) { fs::remove(r + "/shaders/blur_kawase.frag"); }, false,
         {}},
        {"nothing at all", [](const std::string& r) { fs::remove_all(r); }, false, {"does not exist", "(SetRoot)"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        testsupport::TempFolder copy;
        // Copying afresh keeps one case's damage out of the next. The recursive option is needed
        // to bring the subfolders along.
        fs::copy(root.Path(), copy.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        test.change(copy.Path());
        engine::Assets::SetRoot(copy.Path());
        const std::string problem = FindMissingAssets(test.windowed);
        if (test.named.empty()) {
            EXPECT_EQ(problem, "");
            // The remaining checks look for a path in the message, which an empty result cannot
            // contain.
            continue;
        }
        for (const std::string& text : test.named) EXPECT_NE(problem.find(text), std::string::npos) << problem;
        EXPECT_NE(problem.find(copy.Path()), std::string::npos) << problem;
    }
}

TEST_F(AssetCheckFolder, TheCheckLogsTheFolderInUseOrOneError) {
    {
        // The inner scope ends this capture before the second one starts, so the error count
        // further down covers the failing check alone.
        engine::LogCapture log;
        EXPECT_TRUE(Tierfall::CheckAssets(true));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "assets: " + root.Path() + " (SetRoot)"));
        EXPECT_EQ(log.CountAtLevel(engine::LogLevel::Error), 0);
    }
    // Removing a file from the fixture's own folder is enough here, since the root already points
    // at it.
    fs::remove(root.File("config/game_data.json"));
    engine::LogCapture log;
    EXPECT_FALSE(Tierfall::CheckAssets(false));
    // One failed check gives exactly one error, and that line names the file.
    EXPECT_EQ(log.CountAtLevel(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "cannot start: the asset file config/game_data.json"));
}

}  // namespace
