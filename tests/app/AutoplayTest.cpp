// A seeded headless autoplay run, played twice on fresh data folders: it merges, chains, wins boards and ends
// the same way both times.
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/Process.h"

namespace {

// Searches from the end, so the last summary wins over anything similar logged earlier. The line
// runs to the newline, or to the end of the output if there is none. Without a summary the result
// is empty, which then fails to parse as an object in the tests.
std::string SummaryLine(const std::string& output) {
    const size_t at = output.rfind("{\"shots\":");
    if (at == std::string::npos) return {};
    return output.substr(at, output.find('\n', at) - at);
}

std::string RunAutoplay(const std::string& seed, const std::string& shots, std::vector<std::string> more = {}) {
    const std::string dataDir = testing_support::MakeTempFolder("tierfall-autoplay");
    std::vector<std::string> args{"--headless", "--autoplay", "--seed", seed, "--shots", shots, "--data-dir", dataDir};
    args.insert(args.end(), more.begin(), more.end());
    testing_support::ProcessResult r = testing_support::RunProcess(TIERFALL_BINARY_PATH, args);
    // Shows just the last 4000 characters: an output of 5000 starts at 1000. The size is tested
    // first because the unsigned subtraction would wrap around for a shorter one.
    EXPECT_EQ(r.exitCode, 0) << r.output.substr(r.output.size() > 4000 ? r.output.size() - 4000 : 0);
    std::filesystem::remove_all(dataDir);
    return SummaryLine(r.output);
}

TEST(Autoplay, FourHundredSeededShotsMergeChainWinBoardsAndRepeatExactly) {
    // Both runs at once: each is a separate process with its own data folder.
    auto second = std::async(std::launch::async, [] { return RunAutoplay("7", "400"); });
    const std::string first = RunAutoplay("7", "400");
    // With exceptions off, malformed text gives a discarded value instead of a throw, and the
    // assertion below reports it along with the raw line.
    const nlohmann::json summary = nlohmann::json::parse(first, nullptr, false);
    ASSERT_TRUE(summary.is_object()) << first;
    for (const char* field : {"shots", "merges", "longest_chain", "boards_completed", "player_level", "score",
                              "best_score", "coins", "max_value", "lost", "state_hash"})
        EXPECT_TRUE(summary.contains(field)) << field;
    EXPECT_EQ(summary.value("shots", 0), 400);
    EXPECT_GT(summary.value("merges", 0), 0);
    EXPECT_GE(summary.value("longest_chain", 0), 3);
    EXPECT_GE(summary.value("boards_completed", 0), 1);
    EXPECT_GT(summary.value("score", 0), 0);
    // The player level goes up every few boards, not after almost every one.
    const int levelUps = summary.value("player_level", 1) - 1;
    EXPECT_GE(levelUps, 1);
    // At least two boards for each level gained: reaching level 4 from level 1 is three level-ups
    // and needs six boards.
    EXPECT_GE(summary.value("boards_completed", 0), 2 * levelUps) << first;
    // Everything the game decides repeats; what the machine measures (time, memory) does not.
    auto played = [](const std::string& line) {
        nlohmann::json game = nlohmann::json::parse(line, nullptr, false);
        if (game.is_object())
            for (const char* measured : {"wall_seconds", "startup_ms", "peak_rss_kb", "rss_kb_by_minute"}) game.erase(measured);
        // A line that isn't an object is returned unchanged.
        return game;
    };
    // Getting the result waits for the second process to end. Any field not erased above has to
    // match, the state hash included.
    EXPECT_EQ(played(second.get()), played(first));
    EXPECT_EQ(summary.value("frames", 0L) > 0 && summary.value("game_seconds", 0.0) > 0.0, true) << first;
    // The default of -1 makes a missing field fail, where 0 would let it pass.
    EXPECT_EQ(summary.value("error_lines", -1), 0) << first;
    EXPECT_FALSE(summary.contains("shop_visits")) << "no shop unless asked";
}

TEST(Autoplay, ShopVisitsBuySkinsAndRepeatExactly) {
    auto second = std::async(std::launch::async, [] { return RunAutoplay("7", "150", {"--autoplay-shop", "1"}); });
    const std::string first = RunAutoplay("7", "150", {"--autoplay-shop", "1"});
    // Both results stay mutable, since the measured fields are cut out of them before the
    // comparison.
    nlohmann::json a = nlohmann::json::parse(first, nullptr, false);
    nlohmann::json b = nlohmann::json::parse(second.get(), nullptr, false);
    ASSERT_TRUE(a.is_object() && b.is_object()) << first;
    EXPECT_GE(a.value("shop_visits", 0), 1) << first;
    EXPECT_GE(a.value("shop_purchases", 0), 1) << first;
    EXPECT_EQ(a.value("error_lines", -1), 0) << first;
    for (const char* measured : {"wall_seconds", "startup_ms", "peak_rss_kb", "rss_kb_by_minute"}) {
        a.erase(measured);
        b.erase(measured);
    }
    // Compares whole objects, so a field present in just one of the runs fails as well as a
    // differing value.
    EXPECT_EQ(a, b);
}

}  // namespace
