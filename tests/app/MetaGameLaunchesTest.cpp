// The daily reward across launch days and the prize wheel's cooldown across a restart: the real game started
// again and again on one data folder, each launch a day later on the clock offset. Autoplay collects whatever is
// due and spins the wheel when it is offered; a launch without it leaves the day standing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/Process.h"

using testing_support::RunProcess;

namespace {

class DailyRewardLaunchDays : public ::testing::Test {
protected:
    void SetUp() override { dataDir = testing_support::MakeTempFolder("tierfall-daily"); }
    void TearDown() override { std::filesystem::remove_all(dataDir); }

    // One launch `day` days after the first; with `collect`, autoplay plays until the day's bundle is taken.
    std::string Launch(int day, bool collect) {
        std::vector<std::string> args = {"--headless", "--data-dir", dataDir, "--clock-offset-days", std::to_string(day)};
        // The main scene starts after the loader's two seconds and the start-up splash ad (at most 5 s: 420
        // frames in all); the screen waits half a second for autoplay, and the icons about a second more.
        if (collect) args.insert(args.end(), {"--autoplay", "--frames", "600"});
        else args.insert(args.end(), {"--frames", "450"});
        testing_support::ProcessResult r = RunProcess(TIERFALL_BINARY_PATH, args, 120.0);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return r.output;
    }
    static bool Due(const std::string& log, int day) {
        return log.find("DailyRewardManager: day " + std::to_string(day) + " is due") != std::string::npos;
    }
    static bool AnyDue(const std::string& log) { return log.find(" is due") != std::string::npos; }
    static bool Collected(const std::string& log, int day) {
        return log.find("DailyRewardManager: day " + std::to_string(day) + " collected") != std::string::npos;
    }
    nlohmann::json File(const std::string& name) const {
        std::ifstream in(dataDir + "/" + name);
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str(), nullptr, false);
    }

    std::string dataDir;
};

TEST_F(DailyRewardLaunchDays, TheCalendarFollowsLaunchDaysAndCollections) {
    std::string log = Launch(0, true);
    EXPECT_FALSE(AnyDue(log)) << "nothing on the first launch day\n" << log;

    log = Launch(1, true);
    EXPECT_TRUE(Due(log, 1)) << log;
    EXPECT_TRUE(Collected(log, 1)) << log;
    EXPECT_EQ(File("daily_reward_data.json")["_currentLoginDay"], 2);

    // A second session of the same day, the bundle taken in the first: nothing.
    log = Launch(1, true);
    EXPECT_FALSE(AnyDue(log)) << log;

    log = Launch(2, true);
    EXPECT_TRUE(Due(log, 2)) << log;
    EXPECT_TRUE(Collected(log, 2)) << log;

    // Day 3 is shown but not taken; the next launch day starts the calendar over.
    log = Launch(3, false);
    EXPECT_TRUE(Due(log, 3)) << log;
    log = Launch(4, false);
    EXPECT_TRUE(Due(log, 1)) << log;
    EXPECT_FALSE(Due(log, 4)) << log;
    const nlohmann::json calendar = File("daily_reward_data.json");
    EXPECT_EQ(calendar["_currentLoginDay"], 1);
    EXPECT_TRUE(calendar["_dailyRewardDays"].empty());
}

TEST(ClockOffsetOption, AnOffsetThatIsNoWholeNumberOfDaysInRangeIsRefused) {
    for (const char* bad : {"x", "1.5", "", "10001", "-10001", "99999999999"}) {
        const auto r = RunProcess(TIERFALL_BINARY_PATH, {"--clock-offset-days", bad});
        EXPECT_EQ(r.exitCode, 2) << bad << "\n" << r.output;
        EXPECT_NE(r.output.find("--clock-offset-days"), std::string::npos) << r.output;
    }
    EXPECT_NE(RunProcess(TIERFALL_BINARY_PATH, {"--help"}).output.find("--clock-offset-days"), std::string::npos);
}

TEST_F(DailyRewardLaunchDays, ThePrizeWheelsCooldownRunsOnAfterARestart) {
    // A player on board 2, where the wheel is offered.
    std::ofstream(dataDir + "/player_progression_data.json")
        << R"({"_currentLevel":2,"_currentBoardLevel":2,"_progressInLevel":0.0,"_totalScore":0,"_bestScore":0,)"
           R"("_scoreInMatch":0,"_ballsMergedInLevel":0,"_ballsShootInLevel":0,"_lastLevelBallsShootInLevel":0})";
    const std::vector<std::string> args = {"--headless", "--data-dir", dataDir, "--autoplay", "--seed", "3"};
    auto run = [&](const char* frames) {
        std::vector<std::string> a = args;
        a.insert(a.end(), {"--frames", frames});
        testing_support::ProcessResult r = RunProcess(TIERFALL_BINARY_PATH, a, 120.0);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return r.output;
    };
    std::string log = run("800");
    ASSERT_NE(log.find("SpinningWheelScreen: spin for prize"), std::string::npos) << log;
    const nlohmann::json prefs = File("prefs.json");
    ASSERT_NE(prefs.dump().find("SpinningWheel"), std::string::npos) << prefs.dump();

    log = run("500");
    EXPECT_EQ(log.find("SpinningWheelScreen: spin for prize"), std::string::npos) << "spun again in its cooldown\n" << log;
}

}  // namespace
