// The options of the tierfall executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Tierfall {

struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool debugPanel = false; // the testers' panel is open from the start
    long frames = -1;       // stop after this many frames; -1 runs until quit
    uint64_t seed = 1;
    bool seedGiven = false;
    std::string dataDir;    // empty: the default data folder
    std::string logFile;
    int windowWidth = 540;  // window size in points; portrait like a phone
    int windowHeight = 960;
    std::string demo;        // empty: the game; otherwise one of DemoNames()
    std::string screenshot;  // PNG of the last frame, written when the run ends
    bool autoplay = false;   // the game plays itself
    long shots = -1;         // with autoplay: stop after this many shots; -1 runs until quit
    double gameSeconds = -1; // with autoplay: stop after this much game time; -1 runs until quit
    std::string progressLog; // with autoplay: one JSON line per change of the player's progress
    int clockOffsetDays = 0; // the calendar's clock runs this many days ahead of the device's (behind when < 0)
    int autoplayShopEvery = 0;  // with autoplay: visit the shop after every N-th finished board; 0 never
    std::string region;      // "cn": the real-name check of the Chinese distribution; empty: the settings decide
    std::string autoplayPolicy = "greedy";  // with autoplay: how it aims, one of AutoplayPolicyNames()
    std::string boardLog;       // with autoplay: one JSON line per board won or lost
    int stopAfterBoards = 0;    // with autoplay: stop once this many boards are won; 0: no limit
    bool stopAtLoss = false;    // with autoplay: stop at the first board lost without a revive

    bool operator==(const CommandLine&) const = default;
};

struct CommandLineResult {
    std::optional<CommandLine> options;
    std::string error;      // set when options is empty
};

// Options with a value take it as the next argument or after '=' (`--seed 7`, `--seed=7`).
CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
// The scenes --demo can show instead of the game.
const std::vector<std::string>& DemoNames();
// The ways autoplay can aim: random, greedy (the default), careful.
const std::vector<std::string>& AutoplayPolicyNames();
std::string CommandLineHelp();
// "tierfall 0.9.0": what --version prints.
std::string VersionLine();

}  // namespace Tierfall
