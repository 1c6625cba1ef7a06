// A long seeded autoplay run of the test build (ASan + UBSan) must end cleanly and keep what it holds bounded:
// no sanitizer report, no unexpected error line, no object, pooled item or memory that piles up with shots.
// `make test` plays a few hundred shots; `make soak` sets TIERFALL_SOAK_SHOTS=20000.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "soak/RunReport.h"
#include "support/Process.h"

namespace {

// Error lines the game is right to log during a healthy autoplay run, each with its reason. None so far.
const std::vector<soak::ExpectedError> kExpectedErrors = {};

constexpr long kShortShots = 300;
// Under ASan on a loaded machine a shot takes about 0.25 s of wall time; a run slower than 2 s a shot hangs.
constexpr double kWallSecondsPerShotLimit = 2.0;
// The board holds a bounded number of balls, so after the first boards the live objects and the pooled items
// only swing with the board's fill. A longer run may meet a fuller board than the reference run did, which is
// what the margin allows for; a leak of one object every few shots passes it within a few hundred shots.
constexpr long kObjectsMargin = 150;
constexpr long kPoolItemsMargin = 40;

struct FinishedRun {
    testing_support::ProcessResult process;
    nlohmann::json summary;
    std::string log;
};

FinishedRun Autoplay(long shots, const std::string& seed) {
    FinishedRun run;
    const std::string folder = testing_support::MakeTempFolder("tierfall-soak");
    const std::string logFile = folder + "/run.log";
    run.process = testing_support::RunProcess(
        TIERFALL_BINARY_PATH,
        {"--headless", "--autoplay", "--seed", seed, "--shots", std::to_string(shots), "--data-dir",
         folder + "/data", "--log-file", logFile},
        30.0 + kWallSecondsPerShotLimit * static_cast<double>(shots));
    run.summary = soak::Summary(run.process.output);
    run.log = soak::ReadText(logFile);
    std::filesystem::remove_all(folder);
    return run;
}

std::string Tail(const std::string& text) { return text.substr(text.size() > 4000 ? text.size() - 4000 : 0); }

// The run's own health: it ended by itself, with no sanitizer report and no error line it should not log.
void ExpectClean(const FinishedRun& run, long shots, const char* name) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(run.process.timedOut) << Tail(run.process.output);
    EXPECT_EQ(run.process.exitCode, 0) << Tail(run.process.output);
    const std::vector<std::string> reports = soak::SanitizerReports(run.process.output);
    EXPECT_TRUE(reports.empty()) << soak::Joined(reports) << Tail(run.process.output);
    const std::vector<std::string> errors = soak::UnexpectedErrorLines(run.log, kExpectedErrors);
    EXPECT_TRUE(errors.empty()) << soak::Joined(errors);
    ASSERT_TRUE(run.summary.is_object()) << Tail(run.process.output);
    EXPECT_EQ(run.summary.value("shots", 0L), shots);
    // The run counts its error lines itself too; with no unexpected ones, every counted one was allowed.
    const long allowed = static_cast<long>(soak::UnexpectedErrorLines(run.log, {}).size());
    EXPECT_EQ(run.summary.value("error_lines", -1L), allowed);
}

// Memory after the warm-up: from a third of the run on, resident memory may not keep climbing. The growth
// over the last half of the samples is compared with the growth over the half before it: a plateau grows
// less and less, a leak grows by the same amount again.
void ExpectMemoryLevelsOff(const std::vector<long>& byMinute) {
    if (byMinute.size() < 6) return;  // too short to tell a warm-up from a trend
    const size_t first = byMinute.size() / 3;
    const size_t middle = first + (byMinute.size() - first) / 2;
    const long early = byMinute[middle] - byMinute[first];
    const long late = byMinute.back() - byMinute[middle];
    constexpr long kNoiseKb = 16 * 1024;
    EXPECT_LE(late, early / 2 + kNoiseKb) << "resident memory keeps growing: " << nlohmann::json(byMinute).dump();
}

TEST(Soak, LongAutoplayRunStaysCleanAndHoldsNothingThatGrowsWithShots) {
    const long shots = soak::EnvironmentCount("TIERFALL_SOAK_SHOTS", kShortShots);
    // The same seed replays the first shots of the long run exactly, so its peaks are those of a shorter run.
    const long referenceShots = std::max(100L, shots / 5);
    auto reference = std::async(std::launch::async, [referenceShots] { return Autoplay(referenceShots, "11"); });
    const FinishedRun run = Autoplay(shots, "11");
    const FinishedRun shorter = reference.get();
    ExpectClean(run, shots, "long run");
    ExpectClean(shorter, referenceShots, "reference run");
    ASSERT_TRUE(run.summary.is_object() && shorter.summary.is_object());
    std::printf("soak: %s\nreference: %s\n", run.summary.dump().c_str(), shorter.summary.dump().c_str());

    EXPECT_LE(run.summary.value("objects_peak", 0L), shorter.summary.value("objects_peak", 0L) + kObjectsMargin)
        << run.summary.dump() << "\n" << shorter.summary.dump();
    EXPECT_LE(run.summary.value("pool_items_peak", 0L),
              shorter.summary.value("pool_items_peak", 0L) + kPoolItemsMargin)
        << run.summary.dump() << "\n" << shorter.summary.dump();
    ExpectMemoryLevelsOff(run.summary.value("rss_kb_by_minute", std::vector<long>{}));
}

}  // namespace
