#include "game/scenes/CommandLine.h"

#include <algorithm>
#include <charconv>

namespace Tierfall {

namespace {
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// "WxH" with both sides from 1 to 8192 points.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
    constexpr int kMaxSide = 8192;
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) return false;
    width = w;
    height = h;
    return true;
}

std::string JoinedDemoNames() {
    std::string names;
    for (const std::string& name : DemoNames()) names += (names.empty() ? "" : ", ") + name;
    return names;
}
}  // namespace

const std::vector<std::string>& DemoNames() {
    static const std::vector<std::string> names = {"render"};
    return names;
}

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
        } else if (a == "--window") {
            if (!value(v) || !ParseWindowSize(v, cl.windowWidth, cl.windowHeight))
                return {std::nullopt, "--window needs a size WxH such as 540x960 (1 to 8192 each)"};
        } else if (a == "--demo") {
            const auto& names = DemoNames();
            if (!value(cl.demo) || cl.demo.empty())
                return {std::nullopt, "--demo needs the name of a demo (" + JoinedDemoNames() + ")"};
            if (std::find(names.begin(), names.end(), cl.demo) == names.end())
                return {std::nullopt, "unknown demo '" + cl.demo + "' (known demos: " + JoinedDemoNames() + ")"};
        } else if (a == "--autoplay") {
            cl.autoplay = true;
        } else if (a == "--shots") {
            if (!value(v) || !ParseNumber(v, cl.shots) || cl.shots < 0)
                return {std::nullopt, "--shots needs a whole number of shots, 0 or more"};
        } else if (a == "--game-seconds") {
            if (!value(v) || !ParseNumber(v, cl.gameSeconds) || !(cl.gameSeconds >= 0.0))
                return {std::nullopt, "--game-seconds needs a number of seconds, 0 or more"};
        } else if (a == "--progress-log") {
            if (!value(cl.progressLog) || cl.progressLog.empty())
                return {std::nullopt, "--progress-log needs a file name"};
        } else if (a == "--screenshot") {
            if (!value(cl.screenshot) || cl.screenshot.empty())
                return {std::nullopt, "--screenshot needs a PNG file name"};
        } else {
            return {std::nullopt, "unknown option '" + a + "' (see --help)"};
        }
    }
    if (!cl.autoplay) {
        if (cl.shots >= 0) return {std::nullopt, "--shots needs --autoplay"};
        if (cl.gameSeconds >= 0.0) return {std::nullopt, "--game-seconds needs --autoplay"};
        if (!cl.progressLog.empty()) return {std::nullopt, "--progress-log needs --autoplay"};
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
           "  --log-file F      also write the log to F\n"
           "  --window WxH      window size in points (default 540x960)\n"
           "  --autoplay        the game plays itself and prints a JSON summary as its last line\n"
           "  --shots N         with --autoplay: stop after N shots (0: at the first gameplay frame)\n"
           "  --game-seconds S  with --autoplay: stop after S seconds of game time\n"
           "  --progress-log F  with --autoplay: append a JSON line to F whenever the player's progress changes\n"
           "  --screenshot F    save the last frame as a PNG file F when the run ends\n"
           "  --demo NAME       show a demo scene instead of the game (render)\n";
}

}  // namespace Tierfall
