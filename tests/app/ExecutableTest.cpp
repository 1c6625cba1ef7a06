// The tierfall executable, run as a player or CI would run it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/Process.h"

using testing_support::RunProcess;

namespace {

// Each test gets a fresh temporary data folder, deleted afterwards. The helper runs headless on
// that folder; tests that need another folder, a window or a bare command line start the process
// directly.
class ExecutableTest : public ::testing::Test {
protected:
    void SetUp() override { dataDir = testing_support::MakeTempFolder("tierfall-exe"); }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    testing_support::ProcessResult Run(std::vector<std::string> extra) {
        std::vector<std::string> args = {"--headless", "--data-dir", dataDir};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunProcess(TIERFALL_BINARY_PATH, args);
    }
    std::string dataDir;
};

TEST_F(ExecutableTest, HeadlessRunNamesEachBootStepAndShutsDownCleanly) {
    // The loader holds its screen for at least two seconds, and until the start-up splash ad has closed (up to
    // its load time and three seconds more), before the main scene comes in.
    auto r = Run({"--frames", "480"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* step : {"registry ready", "scene \"TovMain\" loaded", "made active",
                             "systems told that the game is loaded", "shutdown: clean"}) {
        EXPECT_NE(r.output.find(step), std::string::npos) << step << "\n" << r.output;
    }
    // Checks the order of these two steps by their position in the log; the loop above only checks
    // that each step is there.
    EXPECT_LT(r.output.find("registry ready"), r.output.find("made active"));
}

TEST_F(ExecutableTest, BadCommandLinesAreRefusedWithStatusTwo) {
    // Covers unknown options, missing or malformed values, numbers out of range, and options given
    // without the autoplay they depend on. The first entry spells out its type because the element
    // type of the list can't be deduced from nested braces alone.
    for (std::vector<std::string> args : {std::vector<std::string>{"--bogus"}, {"--frames"}, {"--frames", "x"},
                                          {"--seed", "-"}, {"--seed", "-1"}, {"--data-dir"}, {"--window", "540"},
                                          {"--window", "0x960"}, {"--window", "540x960x2"}, {"--demo"},
                                          {"--demo", "nope"}, {"--screenshot"}, {"--autoplay", "--game-seconds", "-1"},
                                          {"--autoplay", "--game-seconds", "nan"}, {"--game-seconds", "5"},
                                          {"--progress-log", "p.log"}, {"--autoplay", "--progress-log"}}) {
        auto r = RunProcess(TIERFALL_BINARY_PATH, args);
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_NE(r.output.find("tierfall:"), std::string::npos) << r.output;
    }
    auto help = RunProcess(TIERFALL_BINARY_PATH, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--data-dir", "--window", "--screenshot", "--demo"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
}

// A start that could save nothing, or log nowhere it was asked to, stops at once with one line, touching nothing.
TEST_F(ExecutableTest, UnusableDataFolderLogFileOrProgressLogExitsTwoBeforeAnythingStarts) {
    // An ordinary file placed where the cases below need a folder, so that opening or creating
    // anything beneath it fails.
    std::ofstream(dataDir + "/plain") << "x";
    const std::string file = dataDir + "/plain";
    struct Case {
        std::vector<std::string> args;
        std::string line;
    };
    const Case cases[] = {
        {{"--data-dir", file}, "tierfall: the data folder " + file + " is not a folder\n"},
        {{"--data-dir", file + "/below"}, "tierfall: the data folder " + file + "/below cannot be created: Not a directory\n"},
        {{"--data-dir", dataDir, "--log-file", file + "/x.log"},
         "tierfall: cannot open the log file " + file + "/x.log: Not a directory\n"},
        {{"--data-dir", dataDir, "--autoplay", "--progress-log", dataDir + "/none/p.jsonl"},
         "tierfall: cannot open the progress log " + dataDir + "/none/p.jsonl: No such file or directory\n"},
        {{"--seed", "-1"}, "tierfall: --seed needs a non-negative whole number\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--frames", "5"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = RunProcess(TIERFALL_BINARY_PATH, args);
        EXPECT_EQ(r.exitCode, 2) << c.line;
        // Compares the whole output, so a single boot message before the refusal would fail the
        // case.
        EXPECT_EQ(r.output, c.line);
    }
    // Just the plain file made above may remain. Two of the cases name this folder as a valid data
    // folder, so this shows that their refusal came before any save or log was written.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dataDir), std::filesystem::directory_iterator()), 1)
        << "a refused start wrote into the folder";
}

// The player can learn from --help what the game keeps on their disk.
TEST_F(ExecutableTest, HelpNamesEveryFileARunLeavesInTheDataFolder) {
    auto r = Run({"--autoplay", "--shots", "3"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string help = RunProcess(TIERFALL_BINARY_PATH, {"--help"}).output;
    int files = 0;
    // Goes by what the run really left behind, so a new save file that the help text doesn't name
    // fails here without a change to the test.
    for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
        ++files;
        EXPECT_NE(help.find(entry.path().filename().string()), std::string::npos) << entry.path();
    }
    // Keeps the loop from passing on an empty or nearly empty folder.
    EXPECT_GE(files, 5);
}

// With a display the run draws in a window, without one it says so and runs headless; either way the picture of
// the last frame is saved.
TEST_F(ExecutableTest, ScreenshotIsSavedAfterTheLastFrameWithOrWithoutADisplay) {
    const std::string png = dataDir + "/last.png";
    // Started directly because the fixture's helper would add the headless option, and the window
    // has to be tried here.
    auto r = RunProcess(TIERFALL_BINARY_PATH,
                        {"--data-dir", dataDir, "--frames", "3", "--window", "120x200", "--screenshot", png});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("screenshot saved to " + png), std::string::npos) << r.output;
    std::ifstream file(png, std::ios::binary);
    char magic[4] = {};
    file.read(magic, 4);
    // A PNG file starts with one non-text byte followed by these three letters, hence the offset
    // of 1. If the file can't be read the buffer stays zero and the comparison fails.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST_F(ExecutableTest, RenderDemoWithoutAWindowIsRefused) {
    auto r = Run({"--demo", "render", "--frames", "2"});
    // The command line itself is valid, so the status is 1 and not the 2 of a refused one.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("needs a window"), std::string::npos) << r.output;
}

TEST_F(ExecutableTest, TheSameSeedGivesTheSameLog) {
    auto a = Run({"--frames", "300", "--seed", "7"});
    // The second run must not find what the first one saved, or it would start from a different
    // state. Emptying the same folder also keeps both command lines identical.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    auto b = Run({"--frames", "300", "--seed", "7"});
    ASSERT_EQ(a.exitCode, 0);
    ASSERT_EQ(b.exitCode, 0);
    // Times are taken out first, as they can differ between two runs that played alike.
    EXPECT_EQ(testing_support::WithoutTimes(a.output), testing_support::WithoutTimes(b.output));
}

// A file that can't be opened gives an empty string, so a comparison fails with a readable
// message.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST_F(ExecutableTest, CorruptFilesAreMovedAsideLoggedAndReplacedByDefaults) {
    // Both files are cut off in mid-JSON: an object that ends inside a value, and an array that is
    // never closed.
    std::ofstream(dataDir + "/settings_data.json") << "{\"_soundActive\": fal";
    std::ofstream(dataDir + "/prefs.json") << "[1, 2";
    auto r = Run({"--frames", "60"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("settings_data.json"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("prefs.json"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("shutdown: clean"), std::string::npos);

    int asideSettings = 0, asidePrefs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. Whatever follows the prefix is left open.
        if (name.rfind("settings_data.json.corrupt-", 0) == 0) {
            ++asideSettings;
            EXPECT_EQ(ReadAll(entry.path()), "{\"_soundActive\": fal");  // kept as it was
        }
        if (name.rfind("prefs.json.corrupt-", 0) == 0) ++asidePrefs;
    }
    // Exactly one copy of each: none would mean the damaged data was lost, and two that a file was
    // set aside twice.
    EXPECT_EQ(asideSettings, 1);
    EXPECT_EQ(asidePrefs, 1);
    // The text must match to the letter, including the order of the keys and the lack of spaces.
    EXPECT_EQ(ReadAll(dataDir + "/settings_data.json"), "{\"_vibrationActive\":true,\"_soundActive\":true,\"_language\":\"\"}");
}

}  // namespace
