// The options of the tierfall executable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Tierfall {

struct CommandLine {
    bool help = false;
    bool headless = false;
    long frames = -1;       // stop after this many frames; -1 runs until quit
    uint64_t seed = 1;
    bool seedGiven = false;
    std::string dataDir;    // empty: the default data folder
    std::string logFile;
};

struct CommandLineResult {
    std::optional<CommandLine> options;
    std::string error;      // set when options is empty
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
std::string CommandLineHelp();

}  // namespace Tierfall
