/*
 * Checks before the game starts that the files it depends on can be opened, and words the message
 * when they cannot. CheckAssets asks FindMissingAssets for a problem text, in which empty stands
 * for success, and turns it into a log line and a bool. FindMissingAssets tries each path from
 * RequiredAssets under the assets root, so a new required file needs only an entry in that list.
 */
#include "game/scenes/AssetCheck.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/io/Assets.h"

namespace Tierfall {

namespace {
namespace fs = std::filesystem;

// A present file that does not parse is not refused here: its loader logs it and keeps the defaults.
bool Readable(const fs::path& path) {
    // With an error code the query returns false for a path it cannot examine instead of throwing.
    // Opening the stream afterwards also catches a file that exists but may not be read.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    return in.good();
}

std::string SearchedFolders() {
    std::string list;
    for (const engine::Assets::Candidate& candidate : engine::Assets::Candidates())
        list += (list.empty() ? "" : ", ") + candidate.folder + " (" + candidate.origin + ")";
    return list;
}
}  // namespace

const std::vector<std::string>& RequiredAssets(bool windowed) {
    static const std::vector<std::string> config = {
        "config/game_data.json",         "config/game_debug_settings.json", "config/levels_progression.json",
        "config/player_data.json",       "config/board_template.json",      "config/ui_hud.json",
        "config/ui_screens.json",        "config/boosters.json",
        "config/platform.json",
        // Without its tables the interface would show keys instead of texts.
        "strings/en.json",               "strings/zh-Hans.json",
    };
    // Built once, on the first call, after config above it. Both lists last until the program
    // ends, so the returned reference stays valid.
    static const std::vector<std::string> withShaders = [] {
        std::vector<std::string> all = config;
        for (const char* shader : {"shaders/ball.vert", "shaders/ball.frag", "shaders/blur_kawase.vert",
                                   "shaders/blur_kawase.frag"})
            all.emplace_back(shader);
        return all;
    }();
    return windowed ? withShaders : config;
}

std::string FindMissingAssets(bool windowed) {
    const fs::path root = engine::Assets::Root();
    const std::string where = " (folders searched: " + SearchedFolders() +
                              "; TIERFALL_ASSETS names the folder to use, the one that holds config/ and shaders/)";
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return "the assets folder " + root.string() + " does not exist" + where;

    std::string first;
    int missing = 0;
    for (const std::string& relative : RequiredAssets(windowed)) {
        if (Readable(root / relative)) continue;
        // Only the first failure is named, but the loop goes on counting: three missing files give
        // one name and "(and 2 more required files)".
        if (missing++ == 0) first = relative;
    }
    if (missing == 0) return {};
    std::string problem = "the asset file " + first + " is missing or cannot be read in " + root.string();
    if (missing > 1) problem += " (and " + std::to_string(missing - 1) + " more required files)";
    return problem + where;
}

bool CheckAssets(bool windowed) {
    if (const std::string problem = FindMissingAssets(windowed); !problem.empty()) {
        engine::Debug::LogError("cannot start: " + problem);
        return false;
    }
    engine::Debug::Log("assets: " + engine::Assets::Root() + " (" + engine::Assets::RootOrigin() + ")");
    return true;
}

}  // namespace Tierfall
