// The game killed without warning at any moment (a phone reclaiming memory, a power cut) must start again
// from data files that all load: writes are whole-file and atomic, so a kill leaves the old file or the new.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/Process.h"

namespace fs = std::filesystem;
using testing_support::MakeTempFolder;
using testing_support::RunAndKill;
using testing_support::RunProcess;

namespace {

// Every file the game keeps in its data folder, with what is wrong with it ("" when it reads as JSON).
std::vector<std::pair<std::string, std::string>> DataFiles(const fs::path& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
        files.emplace_back(entry.path().filename().string(),
                           parsed.is_object() ? "" : "does not read as a JSON object: " + text.str().substr(0, 80));
    }
    return files;
}

TEST(KillTest, KilledAtRandomMomentsTheGameAlwaysRestartsFromFilesThatLoad) {
    const std::string folder = MakeTempFolder("tierfall-kill");
    ASSERT_FALSE(folder.empty());
    // Autoplay makes the game save while it plays; without it the run still boots, saves and idles.
    std::vector<std::string> play = {"--headless", "--data-dir", folder, "--seed", "7"};
    const auto probe = RunProcess(TIERFALL_BINARY_PATH, {"--help"});
    if (probe.output.find("--autoplay") != std::string::npos) {
        play.insert(play.end(), {"--autoplay", "--shots", "100000"});
    } else {
        play.insert(play.end(), {"--frames", "100000000"});
    }

    std::mt19937 random(20261222);
    std::uniform_real_distribution<double> moment(0.05, 1.5);
    int killed = 0;
    for (int round = 0; round < 8; ++round) {
        if (RunAndKill(TIERFALL_BINARY_PATH, play, moment(random))) ++killed;
        for (const auto& [name, fault] : DataFiles(folder)) EXPECT_EQ(fault, "") << name << " after kill " << round;
        // No leftovers of a half-done write, and nothing had to be moved aside.
        for (const auto& entry : fs::directory_iterator(folder)) {
            EXPECT_EQ(entry.path().string().find(".corrupt-"), std::string::npos) << entry.path();
        }
    }
    EXPECT_GT(killed, 0) << "the game ended by itself every time: nothing was tested";

    // And it starts cleanly from what the kills left.
    const auto restart = RunProcess(TIERFALL_BINARY_PATH, {"--headless", "--frames", "30", "--data-dir", folder});
    EXPECT_EQ(restart.exitCode, 0) << restart.output;
    EXPECT_EQ(restart.output.find("aside"), std::string::npos) << restart.output;
    EXPECT_FALSE(DataFiles(folder).empty());
    fs::remove_all(folder);
}

}  // namespace
