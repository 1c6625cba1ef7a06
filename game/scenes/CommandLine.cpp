#include "game/scenes/CommandLine.h"

#include <charconv>

namespace Tierfall {

namespace {
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--frames") {
            if (!value(v) || !ParseNumber(v, cl.frames) || cl.frames < 0)
                return {std::nullopt, "--frames needs a whole number of frames, 0 or more"};
        } else if (a == "--seed") {
            if (!value(v) || !ParseNumber(v, cl.seed)) return {std::nullopt, "--seed needs a whole number"};
            cl.seedGiven = true;
        } else if (a == "--data-dir") {
            if (!value(cl.dataDir) || cl.dataDir.empty()) return {std::nullopt, "--data-dir needs a folder"};
        } else if (a == "--log-file") {
            if (!value(cl.logFile) || cl.logFile.empty()) return {std::nullopt, "--log-file needs a file name"};
        } else {
            return {std::nullopt, "unknown option '" + a + "' (see --help)"};
        }
    }
    return {cl, {}};
}

std::string CommandLineHelp() {
    return "usage: tierfall [options]\n"
           "  --help            show this text\n"
           "  --headless        run without a window\n"
           "  --frames N        stop after N frames\n"
           "  --seed N          seed the random numbers (same seed, same game)\n"
           "  --data-dir DIR    keep saves in DIR instead of the default data folder\n"
           "  --log-file F      also write the log to F\n";
}

}  // namespace Tierfall
