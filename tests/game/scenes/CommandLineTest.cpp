/*
 * Checks the command line parser together with the help text and the version line. Tables of
 * argument lists go through ParseCommandLine: accepted ones must give exactly the options a row
 * describes, refused ones must give no options and an error that holds the expected words. The
 * help text is then searched for option names, and each name found is fed back to the parser, so
 * help and parser cannot drift apart unnoticed. The version line is taken apart piece by piece.
 */
#include "game/scenes/CommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

using Tierfall::CommandLine;
using Tierfall::ParseCommandLine;

namespace {

// One row of the accepted table. The expect function edits a default CommandLine, so a row names
// just the fields its arguments should change and leaves the others at their defaults.
struct Accepted {
    std::vector<std::string> before;  // arguments ahead of the option under test
    std::string option;
    std::string value;  // empty: a switch
    std::function<void(CommandLine&)> expect;
};

// Joins the arguments with single spaces for failure messages. Nothing is quoted, so an argument
// that itself holds a space looks like two in the output.
std::string Show(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& a : args) text += (text.empty() ? "" : " ") + a;
    return text;
}

// Builds the expected options from defaults, then parses each row in one or two spellings:
// "--frames 600" and "--frames=600" must both give frames = 600.
TEST(CommandLine, EveryOptionReadsItsValueAsTheNextArgumentOrAfterAnEqualsSign) {
    // Rows with "--autoplay" ahead test options that the parser refuses without it. The long seed
    // is 2^64 - 1, the largest value 64 bits hold, so a signed or narrower parse would fail there.
    // 8192 is the widest window allowed, as 8193 is refused in the next test.
    const std::vector<Accepted> cases = {
        {{}, "--help", "", [](CommandLine& c) { c.help = true; }},
        {{}, "-h", "", [](CommandLine& c) { c.help = true; }},
        {{}, "--version", "", [](CommandLine& c) { c.version = true; }},
        {{}, "--headless", "", [](CommandLine& c) { c.headless = true; }},
        {{}, "--debug-panel", "", [](CommandLine& c) { c.debugPanel = true; }},
        {{}, "--frames", "0", [](CommandLine& c) { c.frames = 0; }},
        {{}, "--frames", "600", [](CommandLine& c) { c.frames = 600; }},
        {{}, "--seed", "7", [](CommandLine& c) { c.seed = 7, c.seedGiven = true; }},
        {{}, "--seed", "18446744073709551615", [](CommandLine& c) { c.seed = UINT64_MAX, c.seedGiven = true; }},
        {{}, "--data-dir", "/tmp/x", [](CommandLine& c) { c.dataDir = "/tmp/x"; }},
        // Only the first '=' separates: the rest belongs to the value.
        {{}, "--data-dir", "/tmp/a=b", [](CommandLine& c) { c.dataDir = "/tmp/a=b"; }},
        {{}, "--log-file", "run.log", [](CommandLine& c) { c.logFile = "run.log"; }},
        {{}, "--window", "720x1280", [](CommandLine& c) { c.windowWidth = 720, c.windowHeight = 1280; }},
        {{}, "--window", "8192x1", [](CommandLine& c) { c.windowWidth = 8192, c.windowHeight = 1; }},
        {{}, "--demo", "render", [](CommandLine& c) { c.demo = "render"; }},
        {{}, "--screenshot", "last.png", [](CommandLine& c) { c.screenshot = "last.png"; }},
        {{}, "--region", "cn", [](CommandLine& c) { c.region = "cn"; }},
        {{}, "--region", "global", [](CommandLine& c) { c.region = "global"; }},
        {{}, "--autoplay", "", [](CommandLine& c) { c.autoplay = true; }},
        {{"--autoplay"}, "--shots", "20", [](CommandLine& c) { c.autoplay = true, c.shots = 20; }},
        {{"--autoplay"}, "--game-seconds", "2.5", [](CommandLine& c) { c.autoplay = true, c.gameSeconds = 2.5; }},
        {{"--autoplay"}, "--progress-log", "p.log", [](CommandLine& c) { c.autoplay = true, c.progressLog = "p.log"; }},
        {{"--autoplay"}, "--autoplay-shop", "3", [](CommandLine& c) { c.autoplay = true, c.autoplayShopEvery = 3; }},
        {{"--autoplay"}, "--autoplay-policy", "careful", [](CommandLine& c) { c.autoplay = true, c.autoplayPolicy = "careful"; }},
        {{"--autoplay"}, "--autoplay-policy", "random", [](CommandLine& c) { c.autoplay = true, c.autoplayPolicy = "random"; }},
        {{"--autoplay"}, "--board-log", "b.log", [](CommandLine& c) { c.autoplay = true, c.boardLog = "b.log"; }},
        {{"--autoplay"}, "--boards", "15", [](CommandLine& c) { c.autoplay = true, c.stopAfterBoards = 15; }},
        {{"--autoplay"}, "--stop-at-loss", "", [](CommandLine& c) { c.autoplay = true, c.stopAtLoss = true; }},
        // A value that looks like an option is still the value when it follows its option.
        {{}, "--data-dir", "--headless", [](CommandLine& c) { c.dataDir = "--headless"; }},
    };
    for (const Accepted& test : cases) {
        CommandLine expected;
        test.expect(expected);
        std::vector<std::vector<std::string>> spellings;
        std::vector<std::string> separate = test.before;
        separate.push_back(test.option);
        // An empty value marks a switch, so no argument is added; pushing an empty string would
        // hand the parser a stray argument.
        if (!test.value.empty()) separate.push_back(test.value);
        spellings.push_back(separate);
        // Switches have just the one spelling, and the form with an equals sign exists for long
        // options only: "-h=1" is refused as a whole in the next test.
        if (!test.value.empty() && test.option.starts_with("--")) {
            std::vector<std::string> attached = test.before;
            attached.push_back(test.option + "=" + test.value);
            spellings.push_back(attached);
        }
        for (const std::vector<std::string>& args : spellings) {
            const Tierfall::CommandLineResult parsed = ParseCommandLine(args);
            // This has to be an ASSERT, because the next line dereferences options and a refused
            // list has none.
            ASSERT_TRUE(parsed.options) << Show(args) << ": " << parsed.error;
            // Comparing the whole struct also catches an option that sets a field it has no
            // business with.
            EXPECT_TRUE(*parsed.options == expected) << Show(args);
        }
    }
    // An empty argument list is valid and leaves the defaults as they are.
    EXPECT_TRUE(*ParseCommandLine({}).options == CommandLine{});
}

// Each row pairs arguments with a part of the message they must cause. Rows that stop at "needs"
// leave the rest of the wording free to change.
TEST(CommandLine, BadArgumentsAreRefusedWithAReason) {
    // An unknown long option is reported without its value, so "--bogus=1" names '--bogus', while
    // "-h=1" is named whole. In the "--seed=", "7" row the empty value after the equals sign
    // counts as the value, and the 7 behind it is not taken instead. "--shots=5" fails for want of
    // --autoplay, "--shots=-2" behind --autoplay for its number. "--region=CN" shows that values
    // are case-sensitive.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"-h=1"}, "unknown option '-h=1'"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--autoplay="}, "--autoplay takes no value"},
        {{"--version=2"}, "--version takes no value"},
        {{"--frames"}, "--frames needs"},
        {{"--frames="}, "--frames needs"},
        {{"--frames=-1"}, "--frames needs"},
        {{"--frames", "12x"}, "--frames needs"},
        {{"--seed=", "7"}, "--seed needs"},
        {{"--seed", "-1"}, "--seed needs"},
        {{"--data-dir"}, "--data-dir needs a folder"},
        {{"--data-dir="}, "--data-dir needs a folder"},
        {{"--log-file="}, "--log-file needs"},
        {{"--window=540"}, "--window needs"},
        {{"--window", "0x960"}, "--window needs"},
        {{"--window", "8193x960"}, "--window needs"},
        {{"--demo="}, "--demo needs the name of a demo (render)"},
        {{"--demo=nope"}, "unknown demo 'nope'"},
        {{"--screenshot="}, "--screenshot needs"},
        {{"--region=CN"}, "--region needs cn"},
        {{"--region"}, "--region needs cn"},
        {{"--shots=5"}, "--shots needs --autoplay"},
        {{"--autoplay", "--shots=-2"}, "--shots needs"},
        {{"--autoplay", "--game-seconds=nan"}, "--game-seconds needs"},
        {{"--game-seconds", "5"}, "--game-seconds needs --autoplay"},
        {{"--progress-log=p.log"}, "--progress-log needs --autoplay"},
        {{"--autoplay", "--progress-log="}, "--progress-log needs a file name"},
        {{"--autoplay-shop", "2"}, "--autoplay-shop needs --autoplay"},
        {{"--autoplay", "--autoplay-shop=0"}, "--autoplay-shop needs a whole number of boards"},
        {{"--autoplay", "--autoplay-policy", "lucky"}, "--autoplay-policy needs one of random, greedy, careful"},
        {{"--autoplay", "--autoplay-policy="}, "--autoplay-policy needs one of"},
        {{"--autoplay-policy", "careful"}, "--autoplay-policy needs --autoplay"},
        {{"--autoplay", "--board-log="}, "--board-log needs a file name"},
        {{"--board-log", "b.log"}, "--board-log needs --autoplay"},
        {{"--autoplay", "--boards", "0"}, "--boards needs a whole number of boards"},
        {{"--boards", "3"}, "--boards needs --autoplay"},
        {{"--stop-at-loss"}, "--stop-at-loss needs --autoplay"},
        {{"--autoplay", "--stop-at-loss=1"}, "--stop-at-loss takes no value"},
    };
    for (const auto& [args, reason] : cases) {
        const Tierfall::CommandLineResult parsed = ParseCommandLine(args);
        EXPECT_FALSE(parsed.options) << Show(args);
        EXPECT_NE(parsed.error.find(reason), std::string::npos) << Show(args) << ": " << parsed.error;
    }
}

// Looks for fixed words first, then turns the check round: whatever looks like a long option in
// the help must also be accepted by the parser.
TEST(CommandLine, HelpListsEveryOptionTheEnvironmentTheFilesAndTheControls) {
    const std::string help = Tierfall::CommandLineHelp();
    for (const char* text : {"--help", "--version", "--headless", "--frames", "--seed", "--data-dir", "--log-file",
                             "--window", "--autoplay", "--shots", "--game-seconds", "--progress-log", "--autoplay-shop", "--screenshot",
                             "--autoplay-policy", "--board-log", "--boards", "--stop-at-loss",
                             "--demo", "--region", "--seed=7", "TIERFALL_ASSETS", "XDG_DATA_HOME", "HOME", "DISPLAY",
                             "SDL_AUDIODRIVER", "SDL_VIDEODRIVER", "share/tierfall", "config/game_data.json",
                             "prefs.json", "board_data.json", "corrupt", "Escape", "arrow", "space", "release",
                             "--debug-panel", "F1"})
        EXPECT_NE(help.find(text), std::string::npos) << text;
    // And it offers nothing the parser refuses.
    std::set<std::string> mentioned;
    // Collects each "--" together with the lower-case letters and hyphens that follow, so the
    // example "--seed=7" yields "--seed". The set folds repeated mentions into one.
    for (size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
        size_t end = at + 2;
        while (end < help.size() && (std::islower(static_cast<unsigned char>(help[end])) || help[end] == '-')) ++end;
        mentioned.insert(help.substr(at, end - at));
        // The loop step adds 2 again, so the search goes on exactly at end. For "--seed" found at
        // 100, end is 106, at becomes 104 and the next find starts at 106.
        at = end - 2;
    }
    // Guards the loop below, which would pass without checking anything if the scan found no
    // names.
    EXPECT_GE(mentioned.size(), 14u);
    for (const std::string& name : mentioned) {
        // --autoplay goes first because several options are refused without it. When name is
        // --autoplay itself it is given twice, which the parser has to accept.
        std::vector<std::string> args = {"--autoplay", name};
        // The names listed here are switches and get no value. A plain "1" serves as a number, a
        // file name or a folder; the four options in the chain below accept only particular
        // values. A new switch must be added to this list, or it is handed a stray "1".
        if (name != "--help" && name != "--version" && name != "--headless" && name != "--autoplay" &&
            name != "--debug-panel" && name != "--stop-at-loss")
            args.push_back(name == "--window"            ? "10x10"
                           : name == "--demo"            ? "render"
                           : name == "--region"          ? "cn"
                           : name == "--autoplay-policy" ? "careful"
                                                         : "1");
        const Tierfall::CommandLineResult parsed = ParseCommandLine(args);
        EXPECT_TRUE(parsed.options) << name << ": " << parsed.error;
    }
}

TEST(CommandLine, VersionLineNamesTheProgramAndTheBuildsVersion) {
    const std::string line = Tierfall::VersionLine();
    ASSERT_TRUE(line.starts_with("tierfall ")) << line;
    // "tierfall " is nine characters with its space, so what is left starts at the version number.
    std::string version = line.substr(9);
    // Built from a git checkout, the commit follows: "tierfall 0.9.0 (commit 1a2b3c4)".
    if (const size_t commit = version.find(" (commit "); commit != std::string::npos) {
        EXPECT_TRUE(version.ends_with(")")) << line;
        EXPECT_GE(version.size() - commit, 10u) << line;
        // Cuts the commit part off so that the checks below see the number alone: "0.9.0 (commit
        // 1a2b3c4)" has its suffix at index 5 and becomes "0.9.0".
        version.resize(commit);
    }
    // Two dots mean three parts, as in 0.9.0.
    EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << line;
    EXPECT_EQ(version.find_first_not_of("0123456789."), std::string::npos) << line;
    // A version such as ".9.0" would pass both checks above, so the first character is tested too.
    // The cast is needed because std::isdigit is undefined for negative char values.
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(version.front()))) << line;
}

}  // namespace
