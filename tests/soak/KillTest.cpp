// The game killed without warning at any moment (a phone reclaiming memory, a power cut) must start again from
// what it left: every data file loads as it is, the board comes back ball for ball, and no progress older than
// the save delay is lost. `make test` kills it 8 times; `make soak` sets TIERFALL_KILL_ROUNDS=30.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "soak/RunReport.h"
#include "support/Process.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr long kShortRounds = 8;
// A data file writes itself this long (game time) after it was first marked changed.
constexpr double kSaveDelay = 5.0;
constexpr double kFrame = 1.0 / 60.0;
// The saved ball states the restore leaves out, and the value scale of the empty (booster) value it drops.
constexpr int kInShooter = 1;
constexpr int kEmptyScale = -1;

// Where in a run the kill falls.
enum class Moment { Anytime, AfterBoardChange, AfterSave };
const char* MomentName(Moment m) {
    switch (m) {
        case Moment::Anytime: return "at a random time";
        case Moment::AfterBoardChange: return "just after a board change";
        case Moment::AfterSave: return "just after a file was written";
    }
    return "?";
}

// Every file in the data folder with what is wrong with it ("" when it reads as a JSON object).
std::vector<std::pair<std::string, std::string>> DataFileFaults(const fs::path& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos) {
            files.emplace_back(name, "a file was moved aside");
        } else if (entry.path().extension() == ".json") {
            const std::string text = soak::ReadText(entry.path().string());
            const json parsed = json::parse(text, nullptr, false);
            files.emplace_back(name, parsed.is_object() ? "" : "does not read as a JSON object: " + text.substr(0, 80));
        }
    }
    return files;
}

json ReadJsonFile(const fs::path& path) { return json::parse(soak::ReadText(path.string()), nullptr, false); }

// What the files promise the next start: the balls it restores and the player's progress.
struct Saved {
    long restoredBalls = 0;
    long bestScore = 0;
    long playerLevel = 1;
    long coins = 0;
};

Saved ReadSaved(const fs::path& data) {
    Saved saved;
    const json board = ReadJsonFile(data / "board_data.json");
    if (board.is_object() && board.contains("_boardPiecesData") && board["_boardPiecesData"].is_array())
        for (const json& ball : board["_boardPiecesData"]) {
            const int scale = ball.value("PieceValue", json::object()).value("_pieceScale", 1);
            if (ball.value("State", 0) != kInShooter && scale != kEmptyScale) ++saved.restoredBalls;
        }
    const json progression = ReadJsonFile(data / "player_progression_data.json");
    if (progression.is_object()) {
        saved.bestScore = progression.value("_bestScore", 0L);
        saved.playerLevel = progression.value("_currentLevel", 1L);
    }
    const json currencies = ReadJsonFile(data / "currencies_data.json");
    if (currencies.is_object() && currencies.contains("_resourcesList") && currencies["_resourcesList"].is_array())
        for (const json& entry : currencies["_resourcesList"])
            if (entry.value("CurrencyType", -1) == 0) saved.coins = entry.value("Value", 0L);
    return saved;
}

std::vector<json> ProgressLines(const fs::path& file) {
    std::vector<json> lines;
    std::ifstream in(file);
    std::string line;
    // The last line may be cut short by the kill; an unreadable line is left out.
    while (std::getline(in, line))
        if (json parsed = json::parse(line, nullptr, false); parsed.is_object()) lines.push_back(std::move(parsed));
    return lines;
}

// The progress lines that the files must hold: those at least a save delay (and a frame) older than the last.
std::string LostProgress(const std::vector<json>& lines, const Saved& saved) {
    if (lines.empty()) return "";
    const double last = lines.back().value("game_time", 0.0);
    // A lost board whose revive is declined starts the progression over (the best score drops): what came before
    // it is rightly gone from the files.
    size_t from = 0;
    for (size_t i = 1; i < lines.size(); ++i)
        if (lines[i].value("best_score", 0L) < lines[i - 1].value("best_score", 0L)) from = i;
    for (size_t i = from; i < lines.size(); ++i) {
        const json& line = lines[i];
        if (line.value("game_time", 0.0) > last - kSaveDelay - kFrame) break;
        if (line.value("best_score", 0L) > saved.bestScore || line.value("player_level", 1L) > saved.playerLevel ||
            line.value("coins", 0L) > saved.coins)
            return line.dump() + " is not in the files (best score " + std::to_string(saved.bestScore) +
                   ", player level " + std::to_string(saved.playerLevel) + ", coins " +
                   std::to_string(saved.coins) + "); the last line was " + lines.back().dump();
    }
    return "";
}

// Temporary files of writes that a kill cut short: harmless to loading; the next start removes them.
int LeftoverTempFiles(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos) ++count;
    return count;
}

// The identity of every file in the folder: an atomic write gives a file a new inode.
std::vector<std::pair<std::string, ino_t>> FileIds(const fs::path& folder) {
    std::vector<std::pair<std::string, ino_t>> ids;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        struct stat info {};
        if (::stat(entry.path().c_str(), &info) == 0) ids.emplace_back(entry.path().filename().string(), info.st_ino);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The complete lines that a running game has added to its progress log since the last read.
class ProgressTail {
public:
    explicit ProgressTail(fs::path file) : _file(std::move(file)) {}
    std::vector<json> NewLines() {
        std::vector<json> lines;
        std::ifstream in(_file, std::ios::binary);
        if (!in) return lines;
        in.seekg(static_cast<std::streamoff>(_offset));
        std::string line;
        while (std::getline(in, line) && !in.eof()) {  // a line without its newline is still being written
            _offset += line.size() + 1;
            if (json parsed = json::parse(line, nullptr, false); parsed.is_object()) lines.push_back(std::move(parsed));
        }
        return lines;
    }

private:
    fs::path _file;
    size_t _offset = 0;
};

// Plays until the chosen moment comes (or a time limit passes), then kills the game. Returns whether it was
// still running when the signal came.
bool PlayAndKill(const std::vector<std::string>& args, const fs::path& output, const fs::path& progress,
                 const fs::path& data, Moment moment, double playFirst, double delay) {
    using Clock = std::chrono::steady_clock;
    testing_support::ChildProcess game(TIERFALL_BINARY_PATH, args, output.string());
    const auto started = Clock::now();
    auto elapsed = [&started] { return std::chrono::duration<double>(Clock::now() - started).count(); };
    // A moment that never comes (no board finished in time) still ends in a kill.
    constexpr double kGiveUpSeconds = 40.0;
    std::optional<double> killAt;
    if (moment == Moment::Anytime) killAt = delay;
    ProgressTail tail(progress);
    long lastBoard = -1;
    std::vector<std::pair<std::string, ino_t>> ids;
    std::optional<double> armedAt;  // the trigger is watched after `playFirst` seconds of play
    while (game.Running()) {
        const double now = elapsed();
        if ((killAt && now >= *killAt) || now >= kGiveUpSeconds) break;
        if (!killAt) {
            for (const json& line : tail.NewLines()) {
                // The first line comes with the first gameplay frame.
                if (!armedAt) armedAt = now + playFirst;
                const long board = line.value("board_level", -1L);
                if (moment == Moment::AfterBoardChange && now >= *armedAt && lastBoard >= 0 && board != lastBoard)
                    killAt = now + delay;
                lastBoard = board;
            }
            if (moment == Moment::AfterSave && armedAt && now >= *armedAt) {
                std::vector<std::pair<std::string, ino_t>> current = FileIds(data);
                if (!ids.empty() && current != ids) killAt = now + delay;
                ids = std::move(current);
            }
        }
        usleep(killAt ? 200 : 2000);
    }
    return game.Kill();
}

TEST(KillTest, KilledAtRandomMomentsTheGameRestartsWithItsBoardAndEveryProgressOlderThanTheSaveDelay) {
    const long rounds = soak::EnvironmentCount("TIERFALL_KILL_ROUNDS", kShortRounds);
    const fs::path folder = testing_support::MakeTempFolder("tierfall-kill");
    ASSERT_FALSE(folder.empty());
    const fs::path data = folder / "data";
    fs::create_directories(data);

    std::mt19937 random(20261222);
    int killed = 0;
    for (long round = 0; round < rounds; ++round) {
        const auto moment = static_cast<Moment>(round % 3);
        // Anywhere in the first seconds (boot included), or after some play soon after a board change or a
        // write: then the other files of the same frame may be half written.
        auto uniform = [&random](double from, double to) {
            return std::uniform_real_distribution<double>(from, to)(random);
        };
        const double playFirst = uniform(0.0, 5.0);
        const double delay = moment == Moment::Anytime            ? uniform(0.05, 10.0)
                             : moment == Moment::AfterBoardChange ? uniform(0.0, 0.3)
                                                                  : uniform(0.0, 0.02);
        const std::string tag = std::to_string(round);
        const fs::path progress = folder / ("progress-" + tag + ".jsonl");
        SCOPED_TRACE("kill " + tag + " " + MomentName(moment) + " (play " + std::to_string(playFirst) + " s, then " +
                     std::to_string(delay) + " s)");

        const std::vector<std::string> play = {"--headless", "--autoplay", "--seed", std::to_string(7 + round),
                                               "--shots", "100000000", "--data-dir", data.string(),
                                               "--progress-log", progress.string()};
        const fs::path output = folder / ("run-" + tag + ".txt");
        const bool wasRunning = PlayAndKill(play, output, progress, data, moment, playFirst, delay);
        EXPECT_TRUE(wasRunning) << "the game ended before the kill:\n" << soak::ReadText(output.string());
        if (wasRunning) ++killed;

        for (const auto& [name, fault] : DataFileFaults(data)) EXPECT_EQ(fault, "") << name;
        const Saved saved = ReadSaved(data);
        const std::vector<json> lines = ProgressLines(progress);
        EXPECT_EQ(LostProgress(lines, saved), "");
        std::printf("kill %ld %s: %zu progress lines up to game time %.2f; files hold best score %ld, level %ld, "
                    "coins %ld, %ld balls; %d temporary files left\n",
                    round, MomentName(moment), lines.size(), lines.empty() ? 0.0 : lines.back().value("game_time", 0.0),
                    saved.bestScore, saved.playerLevel, saved.coins, saved.restoredBalls, LeftoverTempFiles(data));

        // It starts from those files without a complaint and restores the board at its first gameplay frame.
        const fs::path restartLog = folder / ("restart-" + tag + ".log");
        const testing_support::ProcessResult restart = testing_support::RunProcess(
            TIERFALL_BINARY_PATH,
            {"--headless", "--autoplay", "--shots", "0", "--data-dir", data.string(), "--log-file",
             restartLog.string()},
            120.0);
        const std::string log = soak::ReadText(restartLog.string());
        EXPECT_EQ(restart.exitCode, 0) << restart.output;
        EXPECT_EQ(soak::Joined(soak::SanitizerReports(restart.output)), "");
        // Nothing to complain about: a start after a kill reads like any other start (no warning either).
        EXPECT_EQ(soak::Joined(soak::UnexpectedErrorLines(log, {})), "");
        EXPECT_EQ(soak::Joined(soak::LinesAtLevel(log, "warning")), "");
        EXPECT_EQ(log.find("moved aside"), std::string::npos) << log;
        const json summary = soak::Summary(restart.output);
        ASSERT_TRUE(summary.is_object()) << restart.output;
        EXPECT_EQ(summary.value("board_balls", -1L), saved.restoredBalls) << summary.dump();
        EXPECT_EQ(summary.value("best_score", -1L), saved.bestScore) << summary.dump();
        EXPECT_EQ(summary.value("player_level", -1L), saved.playerLevel) << summary.dump();
        EXPECT_GE(summary.value("coins", -1L), saved.coins) << summary.dump();
        for (const auto& [name, fault] : DataFileFaults(data)) EXPECT_EQ(fault, "") << name << " after the restart";
        EXPECT_EQ(LeftoverTempFiles(data), 0) << "the restart left the temporaries of cut-short writes";
        if (HasFatalFailure()) break;
    }
    EXPECT_EQ(killed, rounds) << "the game ended by itself: those rounds tested nothing";
    // A failure keeps the folder, with every run's output, progress log and restart log, for a look.
    if (HasFailure()) std::printf("kill test files kept in %s\n", folder.c_str());
    else fs::remove_all(folder);
}

}  // namespace
