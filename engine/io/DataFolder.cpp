#include "engine/io/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string& Override() {
    static std::string path;
    return path;
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

}  // namespace

std::string DataFolder::DefaultPath() {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return (std::filesystem::path(xdg) / "tierfall").string();
    std::string home = HomeFolder();
    if (!home.empty()) return (std::filesystem::path(home) / ".local" / "share" / "tierfall").string();
    // No home at all (a bare container): keep the files beside the working directory rather than nowhere.
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    return ((ec ? std::filesystem::path(".") : cwd) / "tierfall-data").string();
}

std::string DataFolder::Path() {
    std::string path = Override().empty() ? DefaultPath() : Override();
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) {
        std::filesystem::create_directories(path, ec);
        if (ec) Debug::LogError("Could not create the data folder " + path + ": " + ec.message());
    }
    return path;
}

std::string DataFolder::File(const std::string& name) { return (std::filesystem::path(Path()) / name).string(); }

void DataFolder::SetOverride(const std::string& path) {
    if (path.empty()) {
        Override().clear();
        return;
    }
    // Made absolute now, so that a later change of working directory does not move the files.
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    Override() = ec ? path : absolute.lexically_normal().string();
}

}  // namespace engine
