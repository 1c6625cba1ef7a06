#include "engine/io/Assets.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/FileIO.h"

#ifndef TIERFALL_ASSETS_DIR
#define TIERFALL_ASSETS_DIR "assets"
#endif

namespace engine {
namespace {

std::string& RootOverride() {
    static std::string root;
    return root;
}

}  // namespace

std::string Assets::Root() {
    if (!RootOverride().empty()) return RootOverride();
    if (const char* env = std::getenv("TIERFALL_ASSETS"); env && *env) return env;
    return TIERFALL_ASSETS_DIR;
}

std::string Assets::Path(const std::string& relative) { return (std::filesystem::path(Root()) / relative).string(); }

std::optional<std::string> Assets::ReadText(const std::string& relative) {
    std::string path = Path(relative);
    std::optional<std::string> text = ReadTextFile(path);
    if (!text) Debug::LogError("Asset " + relative + " could not be read from " + path);
    return text;
}

void Assets::SetRoot(const std::string& root) { RootOverride() = root; }

}  // namespace engine
