#include "engine/io/Assets.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/io/FileIO.h"

#ifndef TIERFALL_ASSETS_DIR
#define TIERFALL_ASSETS_DIR "assets"
#endif
// The installed assets seen from the installed executable's folder (cmake/Install.cmake sets it to match its rules).
#ifndef TIERFALL_ASSETS_BESIDE_EXE
#define TIERFALL_ASSETS_BESIDE_EXE "../share/tierfall"
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

// Every run reads it first; a folder without it is some other folder, whatever else it holds.
constexpr const char* kRootMarker = "config/game_data.json";

std::string& RootOverride() {
    static std::string root;
    return root;
}

const char* EnvironmentRoot() {
    const char* env = std::getenv("TIERFALL_ASSETS");
    return env && *env ? env : nullptr;
}

std::vector<Assets::Candidate> FoundCandidates() {
    std::vector<Assets::Candidate> found;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.is_absolute())
        found.push_back({(exe.parent_path() / TIERFALL_ASSETS_BESIDE_EXE).lexically_normal().string(),
                         "beside the executable"});
    const std::string built = fs::path(TIERFALL_ASSETS_DIR).lexically_normal().string();
    if (found.empty() || found.front().folder != built) found.push_back({built, "build tree"});
    return found;
}

// Looked up once: neither the executable nor the build moves while the game runs.
const Assets::Candidate& FoundRoot() {
    static const Assets::Candidate root = [] {
        const std::vector<Assets::Candidate> found = FoundCandidates();
        for (const Assets::Candidate& candidate : found)
            if (Assets::HoldsAssets(candidate.folder)) return candidate;
        return found.back();  // nothing usable: the start-up check names every folder searched
    }();
    return root;
}

}  // namespace

std::string Assets::Root() {
    if (!RootOverride().empty()) return RootOverride();
    if (const char* env = EnvironmentRoot()) return env;
    return FoundRoot().folder;
}

std::string Assets::RootOrigin() {
    if (!RootOverride().empty()) return "SetRoot";
    if (EnvironmentRoot()) return "TIERFALL_ASSETS";
    return FoundRoot().origin;
}

std::vector<Assets::Candidate> Assets::Candidates() {
    if (!RootOverride().empty()) return {{RootOverride(), "SetRoot"}};
    if (const char* env = EnvironmentRoot()) return {{env, "TIERFALL_ASSETS"}};
    return FoundCandidates();
}

bool Assets::HoldsAssets(const std::string& folder) {
    std::error_code ec;
    return !folder.empty() && fs::is_regular_file(fs::path(folder) / kRootMarker, ec);
}

std::string Assets::Path(const std::string& relative) { return (fs::path(Root()) / relative).string(); }

std::optional<std::string> Assets::ReadText(const std::string& relative) {
    std::string path = Path(relative);
    std::optional<std::string> text = ReadTextFile(path);
    if (!text) Debug::LogError("Asset " + relative + " could not be read from " + path);
    return text;
}

void Assets::SetRoot(const std::string& root) { RootOverride() = root; }

}  // namespace engine
