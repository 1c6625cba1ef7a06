/*
 * Turns the program's arguments into a checked CommandLine, or into one error line when anything
 * in them is wrong, and builds the help and version texts. The parser walks the arguments once,
 * converts each value as it meets it, and only after the last one checks the options that depend
 * on another. Name lists for demos and autoplay policies sit in small functions, so that a check
 * and its error message read the same list. Nothing here opens a file or starts the game: paths
 * are only stored, and RunGame tries some of them later.
 */
#include "game/scenes/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "engine/core/BuildInfo.h"
#include "engine/io/Assets.h"

#ifndef TIERFALL_VERSION
// Used when the build passes no version. It has to be a string literal or something else that can
// be appended to a std::string, because VersionLine adds it to one.
#define TIERFALL_VERSION "0.0.0-unknown"
#endif

namespace Tierfall {

namespace {
// Accepts the text only when the whole of it is one number: "12" passes, while "12x", " 12",
// "+12", an empty text and a number too big for T all fail. After "12x" out already holds 12, so
// callers must not use it when the result is false.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// "WxH" with both sides from 1 to 8192 points.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    // Splits at the first x: "540x960" gives "540" and "960". In "540x960x2" the second part is
    // "960x2", which ParseNumber refuses because of what is left over.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
    constexpr int kMaxSide = 8192;
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) return false;
    // Written only once both sides have passed, so a refused size leaves the caller's width and
    // height as they were.
    width = w;
    height = h;
    return true;
}

// A separator goes in front of a name only when something is already there, so three names give
// "random, greedy, careful" and an empty list gives an empty text.
std::string Joined(const std::vector<std::string>& list) {
    std::string names;
    for (const std::string& name : list) names += (names.empty() ? "" : ", ") + name;
    return names;
}
std::string JoinedDemoNames() { return Joined(DemoNames()); }
}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. The check of --demo, its error messages and the help all read it.
const std::vector<std::string>& DemoNames() {
    static const std::vector<std::string> names = {"render"};
    return names;
}

// Keep in step with ParseAutoplayPolicy, which takes a name it does not know as greedy: a policy
// added only here would be accepted and then play greedy. The help text spells these names out by
// hand and needs the same change.
const std::vector<std::string>& AutoplayPolicyNames() {
    static const std::vector<std::string> names = {"random", "greedy", "careful"};
    return names;
}

// Expects the arguments without the program's name, since the first element is already read as an
// option. The result holds either the options and an empty error, or no options and the message
// for the first problem found. --help and --version do not end the reading, so a mistake after
// them is still reported. When an option is repeated, the last value stays.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        // "--name=value" is "--name value" in one argument; the value may itself hold '='.
        std::string a = args[i];
        std::optional<std::string> attached;
        // Only the first '=' splits, so "--log-file=a=b" names the file "a=b". "--seed=" attaches
        // an empty value, which counts as given and then fails the number check. A short option is
        // not split: "-h=1" ends up as unknown.
        if (const size_t eq = a.find('='); a.starts_with("--") && eq != std::string::npos) {
            attached = a.substr(eq + 1);
            a.resize(eq);
        }
        // Tells the check at the end of the loop body whether the option's branch asked for a
        // value at all.
        bool valueRead = false;
        // Fetches the option's value, from the same argument if attached, else from the next one.
        // Stepping i here keeps the loop from reading that value as an option. The next argument
        // is taken even when it starts with a dash, which is what lets "--clock-offset-days -3"
        // work.
        auto value = [&](std::string& out) -> bool {
            valueRead = true;
            if (attached) {
                out = *attached;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--version") {
            cl.version = true;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--debug-panel") {
            cl.debugPanel = true;
        } else if (a == "--frames") {
            // The number is stored before its range is checked; that does no harm because cl is
            // dropped when an error is returned.
            if (!value(v) || !ParseNumber(v, cl.frames) || cl.frames < 0)
                return {std::nullopt, "--frames needs a whole number of frames, 0 or more"};
        } else if (a == "--seed") {
            if (!value(v) || !ParseNumber(v, cl.seed)) return {std::nullopt, "--seed needs a non-negative whole number"};
            // A given seed must be told apart from the default one: RunGame passes the seed on to
            // the shop only when it was given or the game plays itself.
            cl.seedGiven = true;
        } else if (a == "--data-dir") {
            // "--data-dir=" is refused because an empty folder name means "not given" to RunGame,
            // which would then use the default folder. The file name options follow the same rule.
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
            // Checked after the empty name, so that a missing value and a misspelt one get
            // different messages.
            if (std::find(names.begin(), names.end(), cl.demo) == names.end())
                return {std::nullopt, "unknown demo '" + cl.demo + "' (known demos: " + JoinedDemoNames() + ")"};
        } else if (a == "--autoplay") {
            cl.autoplay = true;
        } else if (a == "--shots") {
            if (!value(v) || !ParseNumber(v, cl.shots) || cl.shots < 0)
                return {std::nullopt, "--shots needs a whole number of shots, 0 or more"};
        } else if (a == "--game-seconds") {
            // Written as "not at least 0" rather than "below 0" so that "nan", which the number
            // parser accepts, is refused too: every ordering comparison with it is false.
            if (!value(v) || !ParseNumber(v, cl.gameSeconds) || !(cl.gameSeconds >= 0.0))
                return {std::nullopt, "--game-seconds needs a number of seconds, 0 or more"};
        } else if (a == "--progress-log") {
            if (!value(cl.progressLog) || cl.progressLog.empty())
                return {std::nullopt, "--progress-log needs a file name"};
        } else if (a == "--clock-offset-days") {
            // Up to about 27 years either way: far enough for any test, within the clock's range.
            if (!value(v) || !ParseNumber(v, cl.clockOffsetDays) || cl.clockOffsetDays < -10000 ||
                cl.clockOffsetDays > 10000)
                return {std::nullopt, "--clock-offset-days needs a whole number of days from -10000 to 10000"};
        } else if (a == "--autoplay-shop") {
            // Zero is refused because it stands for "never" in AutoplayLimits. The upper bound
            // keeps the later cast to int within range.
            long every = 0;
            if (!value(v) || !ParseNumber(v, every) || every < 1 || every > 1000000)
                return {std::nullopt, "--autoplay-shop needs a whole number of boards, 1 or more"};
            cl.autoplayShopEvery = static_cast<int>(every);
        } else if (a == "--region") {
            if (!value(cl.region) || (cl.region != "cn" && cl.region != "global"))
                return {std::nullopt, "--region needs cn (the real-name check runs) or global (it does not)"};
        } else if (a == "--autoplay-policy") {
            const auto& names = AutoplayPolicyNames();
            // A misspelt policy has to be caught here, since ParseAutoplayPolicy would turn it
            // into greedy without a word.
            if (!value(cl.autoplayPolicy) || std::find(names.begin(), names.end(), cl.autoplayPolicy) == names.end())
                return {std::nullopt, "--autoplay-policy needs one of " + Joined(names)};
        } else if (a == "--board-log") {
            if (!value(cl.boardLog) || cl.boardLog.empty()) return {std::nullopt, "--board-log needs a file name"};
        } else if (a == "--boards") {
            // Same pattern as --autoplay-shop: zero would mean "no limit", and the range is
            // checked before the cast to int.
            long boards = 0;
            if (!value(v) || !ParseNumber(v, boards) || boards < 1 || boards > 1000000)
                return {std::nullopt, "--boards needs a whole number of boards, 1 or more"};
            cl.stopAfterBoards = static_cast<int>(boards);
        } else if (a == "--stop-at-loss") {
            cl.stopAtLoss = true;
        } else if (a == "--screenshot") {
            if (!value(cl.screenshot) || cl.screenshot.empty())
                return {std::nullopt, "--screenshot needs a PNG file name"};
        } else {
            // Stray words without a dash land here as well. The name has lost its attached value
            // by now, so "--sed=7" is reported as '--sed'.
            return {std::nullopt, "unknown option '" + a + "' (see --help)"};
        }
        // Catches a switch that was handed a value, such as "--headless=1" or "--autoplay=0",
        // which would otherwise be switched on with the value ignored.
        if (attached && !valueRead) return {std::nullopt, a + " takes no value"};
    }
    // Done after the loop so that the order does not matter: "--shots 5 --autoplay" is fine.
    // Whether an option was given is judged by its value having left the default, so these tests
    // must change along with the defaults.
    if (!cl.autoplay) {
        // Zero shots is a real request, so only a negative count means "not given"; RunGame turns
        // that into no limit.
        if (cl.shots >= 0) return {std::nullopt, "--shots needs --autoplay"};
        if (cl.gameSeconds >= 0.0) return {std::nullopt, "--game-seconds needs --autoplay"};
        if (!cl.progressLog.empty()) return {std::nullopt, "--progress-log needs --autoplay"};
        if (cl.autoplayShopEvery > 0) return {std::nullopt, "--autoplay-shop needs --autoplay"};
        // Naming the default policy, "--autoplay-policy greedy", cannot be told from leaving it
        // out and passes without --autoplay.
        if (cl.autoplayPolicy != "greedy") return {std::nullopt, "--autoplay-policy needs --autoplay"};
        if (!cl.boardLog.empty()) return {std::nullopt, "--board-log needs --autoplay"};
        if (cl.stopAfterBoards > 0) return {std::nullopt, "--boards needs --autoplay"};
        if (cl.stopAtLoss) return {std::nullopt, "--stop-at-loss needs --autoplay"};
    }
    return {cl, {}};
}

// The option list is written by hand: an option added to ParseCommandLine needs its line here too.
// Only the demo names and the searched asset folders are filled in when the text is built.
std::string CommandLineHelp() {
    std::string help =
        "usage: tierfall [options]\n"
        "A portrait merge shooter: drop numbered balls, merge equal ones into the next power of two.\n"
        "\n"
        "Options (a value follows the option, or an '=' in the same argument: --seed 7, --seed=7):\n"
        "  -h, --help          show this text and exit\n"
        "  --version           print the version and exit\n"
        "  --headless          run without a window (fixed 1/60 s clock, no sound)\n"
        "  --frames N          stop after N frames\n"
        "  --seed N            seed the random numbers (same seed, same game)\n"
        "  --data-dir DIR      keep saves in DIR instead of the default data folder\n"
        "  --log-file F        also write the log to F\n"
        "  --window WxH        window size in points (default 540x960)\n"
        "  --autoplay          the game plays itself and prints a JSON summary as its last line\n"
        "  --shots N           with --autoplay: stop after N shots (0: at the first gameplay frame)\n"
        "  --game-seconds S    with --autoplay: stop after S seconds of game time\n"
        "  --progress-log F    with --autoplay: append a JSON line to F whenever the player's progress changes\n"
        "  --autoplay-shop N   with --autoplay: open the shop after every N-th finished board, buy while the\n"
        "                      coins allow, put each skin won in use and close it\n"
        "  --autoplay-policy P with --autoplay: how it aims: random (random spots), greedy (a reachable equal\n"
        "                      ball, the default) or careful (looks one shot ahead, keeps the pile low)\n"
        "  --board-log F       with --autoplay: append a JSON line to F for each board won or lost\n"
        "  --boards N          with --autoplay: stop once N boards are won\n"
        "  --stop-at-loss      with --autoplay: stop at the first board lost without a revive\n"
        "  --screenshot F      save the last frame as a PNG file F when the run ends\n"
        "  --clock-offset-days N  start with the clock N days ahead (negative: behind): launch days of the daily\n"
        "                      reward and the prize wheel's cooldown follow it; game time is not affected\n"
        "  --demo NAME         show a demo scene instead of the game (" + JoinedDemoNames() + ")\n"
        "  --debug-panel       open the testers' debug panel at start\n"
        "  --region R          cn: the real-name check and minors' play time of the Chinese distribution\n"
        "                      (never in --headless runs); global: without it (default, unless the settings\n"
        "                      file or TIERFALL_REGION says cn)\n"
        "\n"
        "Controls:\n"
        "  Drag with the mouse (the ball stays under the pointer) or a finger to slide the shooter;\n"
        "  release to drop the ball. Left and right arrow keys slide it, space drops.\n"
        "  Escape opens and closes the settings.\n"
        "  F1 or ` (backquote) opens and closes the testers' debug panel.\n"
        "\n"
        "Environment:\n"
        "  TIERFALL_ASSETS     the assets folder; when set it is used as given, before any other\n"
        "  XDG_DATA_HOME       the data folder is $XDG_DATA_HOME/tierfall (an absolute path only)\n"
        "  HOME                otherwise the data folder is $HOME/.local/share/tierfall\n"
        "  DISPLAY             the X display for the window; without one the game runs headless\n"
        "  SDL_VIDEODRIVER     SDL's video driver; a window needs x11 (the default)\n"
        "  SDL_AUDIODRIVER     SDL's sound driver; with no sound device the game uses SDL's dummy driver\n"
        "  TIERFALL_REGION, TIERFALL_IDENTITY_URL, TIERFALL_IDENTITY_SCHEME, TIERFALL_IDENTITY_APPCODE,\n"
        "  TIERFALL_IDENTITY_CA_FILE  the real-name check's settings (see Files read)\n"
        "  LC_ALL, LANG        the interface language until one is chosen in the settings: Chinese for zh*,\n"
        "                      otherwise English (LC_MESSAGES is read between the two)\n"
        "\n"
        "Files read:\n"
        "  The assets folder (config/*.json, pieces/*.json, shaders/, sounds/, icons/): TIERFALL_ASSETS when\n"
        "  set, otherwise the first of these that holds config/game_data.json:\n"
        "    <executable's folder>/../share/tierfall   (installed: <prefix>/bin/tierfall)\n"
        "    the build's source tree assets/            (a build that was not installed)\n";
    const std::vector<engine::Assets::Candidate> searched = engine::Assets::Candidates();
    for (size_t i = 0; i < searched.size(); ++i) {
        // The label stands only before the first folder; later ones get blanks instead, so that
        // the folders line up in one column.
        help += i == 0 ? "  This copy searches: " : "                      ";
        help += searched[i].folder + " (" + searched[i].origin + ")\n";
    }
    // The exit statuses at the end of this text repeat what RunGame and SaveRequestedScreenshot
    // return, with 3 being EXIT_DATA_FOLDER_IN_USE, so change them together.
    help +=
        "  $XDG_CONFIG_HOME/tierfall/compliance.json (or ~/.config/tierfall/compliance.json): the real-name\n"
        "  check's settings; refused when other users may read it (chmod 600). The environment wins.\n"
        "  The log names the folder in use. A missing configuration file (or, for a window, shader) stops\n"
        "  the start with one error and status 1.\n"
        "\n"
        "Files written, in the data folder (--data-dir, or the default above), each atomically:\n"
        "  board_data.json currencies_data.json daily_reward_data.json player_info_data.json\n"
        "  player_progression_data.json remote_settings_data.json settings_data.json skins_data.json prefs.json\n"
        "  A file that cannot be read (not valid JSON, nested too deep, not a regular file, or larger than 4 MiB)\n"
        "  is kept aside as NAME.corrupt-DATE and replaced by defaults; values out of range are put right and\n"
        "  written back. tierfall.lock is locked while the game runs: a second copy on the same folder stops.\n"
        "  Also the files named by --log-file, --screenshot, --progress-log and --board-log.\n"
        "\n"
        "Exit status: 0 after a clean run (also when ended by SIGINT, SIGTERM, SIGHUP or SIGQUIT, which save as\n"
        "on quit); 1 when the assets are missing, the default data folder cannot be made, a screenshot cannot be\n"
        "written or the render demo has no window; 2 for a bad command line (also a --data-dir that is not a\n"
        "folder or cannot be made, or a --log-file or --progress-log that cannot be opened); 3 when another copy\n"
        "of the game is using the data folder.\n";
    return help;
}

std::string VersionLine() {
    const std::string commit = engine::BuildCommit();
    // With commit "abc1234" and version "1.2.0" this gives "tierfall 1.2.0 (commit abc1234)"; with
    // an empty commit the brackets are left out. The text starts as a std::string because two
    // plain literals cannot be joined with '+'.
    return std::string("tierfall ") + TIERFALL_VERSION + (commit.empty() ? "" : " (commit " + commit + ")");
}

}  // namespace Tierfall
