// The data folder as a hostile user (or bad luck) leaves it: damaged, odd or huge files, two copies of the game
// on one folder, signals at any moment. Every case starts, plays and leaves files the next start reads cleanly.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "soak/RunReport.h"
#include "support/Process.h"

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::ProcessResult;
using testing_support::RunProcess;

namespace {

// A hang guard, not a measure: a run that blocks is killed and fails instead of stalling the suite.
constexpr double kHangSeconds = 120.0;

void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

json ReadJson(const fs::path& path) { return json::parse(soak::ReadText(path.string()), nullptr, false); }

int MovedAside(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        count += entry.path().filename().string().find(".corrupt-") != std::string::npos;
    return count;
}

// The coins entry of the wallet file, or -1 when it has none.
long FileCoins(const fs::path& folder) {
    const json wallet = ReadJson(folder / "currencies_data.json");
    if (!wallet.is_object() || !wallet.contains("_resourcesList")) return -1;
    for (const json& entry : wallet["_resourcesList"])
        if (entry.value("CurrencyType", -1) == 0) return entry.value("Value", -1L);
    return -1;
}

std::string OneBall(const std::string& value) {
    return R"({"_boardPiecesData":[{"Id":5,"PieceValue":)" + value +
           R"(,"Position":{"x":0,"y":2,"z":0},"Rotation":{"x":0,"y":0,"z":0,"w":1},"State":0,"Behaviors":[]}]})";
}

struct Fault {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool movedAside;  // otherwise the file is repaired in place
};

const std::vector<Fault>& Faults() {
    static const std::vector<Fault> faults = {
        {"nested 100000 deep",
         [](const fs::path& d) {
             Write(d / "player_progression_data.json", R"({"_currentLevel":)" + std::string(100000, '[') +
                                                           std::string(100000, ']') + R"(,"_bestScore":5})");
         },
         true},
        {"a FIFO", [](const fs::path& d) { ASSERT_EQ(mkfifo((d / "settings_data.json").c_str(), 0644), 0); }, true},
        {"a link to /dev/zero", [](const fs::path& d) { fs::create_symlink("/dev/zero", d / "board_data.json"); },
         true},
        {"over the size cap",
         [](const fs::path& d) { Write(d / "skins_data.json", "{" + std::string(5 << 20, ' ') + "}"); }, true},
        {"a wallet with no entries",
         [](const fs::path& d) { Write(d / "currencies_data.json", R"({"_resourcesList":[]})"); }, false},
        {"a wallet of an unknown currency",
         [](const fs::path& d) {
             Write(d / "currencies_data.json", R"({"_resourcesList":[{"CurrencyType":7,"Value":50,"InitValue":0}]})");
         },
         false},
        {"a wallet with a negative amount",
         [](const fs::path& d) {
             Write(d / "currencies_data.json",
                   R"({"_resourcesList":[{"CurrencyType":0,"Value":-5,"InitValue":-100}],"_boostersAmountEachRV":-2})");
         },
         false},
        {"the largest board level",
         [](const fs::path& d) {
             Write(d / "player_progression_data.json", R"({"_currentLevel":2147483647,"_currentBoardLevel":2147483647})");
         },
         false},
        {"a ball of the lowest scale",
         [](const fs::path& d) {
             Write(d / "board_data.json", OneBall(R"({"_pieceValueInScale":2,"_pieceScale":-2147483648})"));
         },
         false},
        {"a ball of a negative value",
         [](const fs::path& d) {
             Write(d / "board_data.json", OneBall(R"({"_pieceValueInScale":-2147483648,"_pieceScale":1})"));
         },
         false},
        {"members of the wrong type",
         [](const fs::path& d) {
             Write(d / "settings_data.json", R"({"_vibrationActive":"yes","_soundActive":false})");
             Write(d / "player_progression_data.json", R"({"_bestScore":"lots","_currentLevel":3})");
         },
         false},
    };
    return faults;
}

// The two starts of a case: a few shots on the damaged folder, then one more start on what that run left.
std::vector<std::string> FirstStart(const fs::path& folder) {
    return {"--headless", "--autoplay", "--seed", "7", "--shots", "3", "--data-dir", (folder / "data").string(),
            "--log-file", (folder / "first.log").string()};
}
std::vector<std::string> SecondStart(const fs::path& folder) {
    return {"--headless", "--autoplay", "--shots", "0", "--data-dir", (folder / "data").string(), "--log-file",
            (folder / "second.log").string()};
}

// Runs one start per folder side by side (each is some seconds of start-up under the sanitizers); returns their
// exit statuses, -1 for one that hung and was killed.
std::vector<int> StartAll(const std::vector<fs::path>& folders,
                          std::vector<std::string> (*arguments)(const fs::path&), const char* output) {
    std::vector<std::unique_ptr<testing_support::ChildProcess>> games;
    for (const fs::path& folder : folders)
        games.push_back(std::make_unique<testing_support::ChildProcess>(TIERFALL_BINARY_PATH, arguments(folder),
                                                                        (folder / output).string()));
    std::vector<int> statuses;
    for (auto& game : games) statuses.push_back(game->Wait(kHangSeconds));
    return statuses;
}

class SaveFaultsTest : public ::testing::Test {
protected:
    void SetUp() override { root = testing_support::MakeTempFolder("tierfall-faults"); }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(root);
        else std::printf("files kept in %s\n", root.c_str());
    }
    fs::path root;
};

}  // namespace

TEST_F(SaveFaultsTest, EveryDamagedFileIsMovedAsideOrRepairedAndTheNextStartIsClean) {
    const std::vector<Fault>& faults = Faults();
    std::vector<fs::path> folders;
    for (size_t i = 0; i < faults.size(); ++i) {
        folders.push_back(root / std::to_string(i));
        fs::create_directories(folders.back() / "data");
        faults[i].make(folders.back() / "data");
    }
    const std::vector<int> first = StartAll(folders, FirstStart, "first.txt");
    const std::vector<int> second = StartAll(folders, SecondStart, "second.txt");
    for (size_t i = 0; i < faults.size(); ++i) {
        const Fault& fault = faults[i];
        SCOPED_TRACE(fault.name);
        const fs::path& folder = folders[i];
        const fs::path data = folder / "data";
        const std::string output = soak::ReadText((folder / "first.txt").string());
        const std::string firstLog = soak::ReadText((folder / "first.log").string());
        const std::string secondLog = soak::ReadText((folder / "second.log").string());
        EXPECT_EQ(first[i], 0) << "it hung or failed:\n" << output;
        EXPECT_EQ(soak::Joined(soak::SanitizerReports(output)), "");
        const json summary = soak::Summary(output);
        ASSERT_TRUE(summary.is_object()) << output;
        EXPECT_EQ(summary.value("shots", -1L), 3) << "it did not play";
        if (fault.movedAside) {
            EXPECT_EQ(MovedAside(data), 1) << firstLog;
            EXPECT_NE(firstLog.find("moved aside and replaced by defaults"), std::string::npos) << firstLog;
        } else {
            EXPECT_EQ(MovedAside(data), 0) << firstLog;
            EXPECT_NE(firstLog.find("written back"), std::string::npos) << firstLog;
        }
        // Coins earned are kept: the wallet file always holds the coins entry the run ended with.
        EXPECT_EQ(FileCoins(data), summary.value("coins", -2L));

        EXPECT_EQ(second[i], 0) << soak::ReadText((folder / "second.txt").string());
        EXPECT_EQ(soak::Joined(soak::LinesAtLevel(secondLog, "warning")), "");
        EXPECT_EQ(soak::Joined(soak::LinesAtLevel(secondLog, "error")), "");
        EXPECT_EQ(MovedAside(data), fault.movedAside ? 1 : 0);
    }
    // A wallet without entries gets them back at their initial amounts (the player-data asset gives 100 coins).
    EXPECT_GE(FileCoins(folders[4] / "data"), 100);
}

TEST_F(SaveFaultsTest, ASecondCopyOnTheSameFolderStopsAndTouchesNothingUntilTheFirstIsGone) {
    const fs::path data = root / "data";
    fs::create_directories(data);
    const fs::path progress = root / "progress.jsonl";
    testing_support::ChildProcess first(TIERFALL_BINARY_PATH,
                                        {"--headless", "--autoplay", "--seed", "7", "--shots", "100000000",
                                         "--data-dir", data.string(), "--progress-log", progress.string(),
                                         "--log-file", (root / "first.log").string()},
                                        (root / "first.txt").string());
    // The first copy has played and saved once its progress log is past the loader, the start-up splash ad and
    // the save delay.
    auto playedFor = [&progress] {
        const std::string text = soak::ReadText(progress.string());
        const size_t last = text.rfind('{');
        if (last == std::string::npos) return 0.0;
        const json line = json::parse(text.substr(last), nullptr, false);
        return line.is_object() ? line.value("game_time", 0.0) : 0.0;
    };
    for (int i = 0; i < 12000 && first.Running() && playedFor() < 14.0; ++i) usleep(10000);
    ASSERT_TRUE(first.Running()) << soak::ReadText((root / "first.txt").string());
    const long savedBest = ReadJson(data / "player_progression_data.json").value("_bestScore", 0L);
    ASSERT_GT(savedBest, 0);

    auto listing = [&data] {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& entry : fs::directory_iterator(data))
            files.emplace_back(entry.path().filename().string(), soak::ReadText(entry.path().string()));
        std::sort(files.begin(), files.end());
        return files;
    };
    // The first copy is held still (it keeps its lock) so that whatever changes in the folder is the second's.
    ASSERT_TRUE(first.Signal(SIGSTOP));
    const auto before = listing();
    // Even given the first copy's log file, the second leaves it as it was.
    const ProcessResult second = RunProcess(TIERFALL_BINARY_PATH,
                                            {"--headless", "--autoplay", "--shots", "5", "--data-dir", data.string(),
                                             "--log-file", (root / "first.log").string()},
                                            kHangSeconds);
    EXPECT_EQ(second.exitCode, 3) << second.output;
    EXPECT_EQ(second.output, "tierfall: the data folder " + data.string() + " is in use by another copy of the game\n");
    EXPECT_TRUE(first.Running());
    EXPECT_NE(soak::ReadText((root / "first.log").string()).find("boot: seed 7"), std::string::npos);
    // The second wrote nothing at all.
    const auto after = listing();
    EXPECT_EQ(after, before);
    ASSERT_TRUE(first.Signal(SIGCONT));

    // A killed copy leaves its lock file behind; the lock itself goes with the process.
    ASSERT_TRUE(first.Kill());
    ASSERT_TRUE(fs::exists(data / "tierfall.lock"));
    const ProcessResult next = RunProcess(TIERFALL_BINARY_PATH,
                                          {"--headless", "--autoplay", "--shots", "0", "--data-dir", data.string()},
                                          kHangSeconds);
    EXPECT_EQ(next.exitCode, 0) << next.output;
    const json summary = soak::Summary(next.output);
    ASSERT_TRUE(summary.is_object()) << next.output;
    EXPECT_GE(summary.value("best_score", 0L), savedBest) << "the first copy's saves were lost";
}

// A stop signal at any moment, from the first milliseconds of the start to the middle of play, ends the game as
// a quit does: a clean shutdown whose saves hold the last state.
TEST_F(SaveFaultsTest, StopSignalsEndTheGameWithTheQuitSaveFromTheFirstMoment) {
    struct Case {
        const char* name;
        int signal;
        bool midPlay;
    };
    for (const Case& c : {Case{"SIGTERM at the start", SIGTERM, false}, Case{"SIGHUP at the start", SIGHUP, false},
                          Case{"SIGQUIT at the start", SIGQUIT, false}, Case{"SIGTERM in play", SIGTERM, true},
                          Case{"SIGHUP in play", SIGHUP, true}}) {
        SCOPED_TRACE(c.name);
        const fs::path folder = root / c.name;
        const fs::path data = folder / "data";
        fs::create_directories(data);
        const fs::path output = folder / "output.txt";
        const fs::path progress = folder / "progress.jsonl";
        testing_support::ChildProcess game(TIERFALL_BINARY_PATH,
                                           {"--headless", "--autoplay", "--seed", "11", "--shots", "100000000",
                                            "--data-dir", data.string(), "--progress-log", progress.string()},
                                           output.string());
        ASSERT_TRUE(game.Started());
        // The first log line comes after the handlers are in place; a start takes some tens of milliseconds
        // more before its first frame, and the signal falls in there.
        const fs::path waitFor = c.midPlay ? progress : output;
        for (int i = 0; i < 60000 && game.Running() && soak::ReadText(waitFor.string()).empty(); ++i) usleep(100);
        if (c.midPlay) sleep(1);
        else usleep(5000);
        ASSERT_TRUE(game.Running()) << soak::ReadText(output.string());
        ASSERT_TRUE(game.Signal(c.signal));
        const int status = game.Wait(kHangSeconds);
        const std::string log = soak::ReadText(output.string());
        EXPECT_EQ(status, 0) << log;
        EXPECT_NE(log.find("shutdown: clean"), std::string::npos) << log;
        // The quit save: every file is there and holds the run's last state, which the next start restores.
        for (const char* file : {"board_data.json", "currencies_data.json", "player_progression_data.json"})
            EXPECT_TRUE(ReadJson(data / file).is_object()) << file;
        const json summary = soak::Summary(log);
        ASSERT_TRUE(summary.is_object()) << log;
        if (c.midPlay) {
            EXPECT_GT(summary.value("shots", 0L), 0);
            EXPECT_EQ(ReadJson(data / "player_progression_data.json").value("_bestScore", -1L),
                      summary.value("best_score", -2L));
            EXPECT_EQ(FileCoins(data), summary.value("coins", -2L));
        }
        long restorable = 0;
        for (const json& ball : ReadJson(data / "board_data.json").value("_boardPiecesData", json::array()))
            restorable += ball.value("State", 0) != 1 && ball["PieceValue"].value("_pieceScale", 1) != -1;
        const ProcessResult restart = RunProcess(
            TIERFALL_BINARY_PATH, {"--headless", "--autoplay", "--shots", "0", "--data-dir", data.string()},
            kHangSeconds);
        EXPECT_EQ(restart.exitCode, 0) << restart.output;
        EXPECT_EQ(soak::Summary(restart.output).value("board_balls", -1L), restorable) << restart.output;
    }
}
