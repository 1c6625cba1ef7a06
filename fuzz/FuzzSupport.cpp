/*
 * Builds one temporary folder tree per process and points the engine's data folder and assets root
 * at it, so that loaders read what a target has just written there. The first call to Scratch::Get
 * does this set-up, so it has to come before any engine call that relies on those folders. The
 * write helpers fill the tree, ReadFile and FolderHolds inspect it afterwards, and Fail ends the
 * process when a check does not hold.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Assets.h"
#include "engine/io/DataFolder.h"
#include "engine/io/PlayerPrefs.h"

namespace fuzz {
namespace fs = std::filesystem;

Scratch& Scratch::Get() {
    static Scratch scratch;
    return scratch;
}

Scratch::Scratch() {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and _root is
    // taken only after the call.
    std::string pattern = (fs::temp_directory_path() / "tierfall-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) Fail(__FILE__, __LINE__, "cannot make a scratch folder");
    _root = pattern;
    _dataDir = _root + "/data";
    _assetsDir = _root + "/assets";
    fs::create_directories(_dataDir);
    fs::create_directories(_assetsDir + "/config");
    fs::create_directories(_assetsDir + "/pieces");
    // Ball materials load their shader from the assets root.
    std::error_code ec;
    // With ec passed, a link that cannot be made does not throw, and the set-up goes on without
    // it.
    fs::create_directory_symlink(fs::path(TIERFALL_ASSETS_DIR) / "shaders", _assetsDir + "/shaders", ec);
    engine::DataFolder::SetOverride(_dataDir);
    engine::Assets::SetRoot(_assetsDir);
    engine::PlayerPrefs::Reload();
    const char* verbose = std::getenv("FUZZ_VERBOSE");
    if (!verbose || std::string(verbose) != "1") engine::Log::SetStderrEnabled(false);
    // The data classes look up the frame's systems through the current world, as in the game. It is never
    // destroyed: at exit the engine's own statics may already be gone.
    _world = new engine::World();
}

Scratch::~Scratch() {
    std::error_code ignored;
    // remove_all does not follow symbolic links: the shaders link goes, the real shader folder
    // stays.
    fs::remove_all(_root, ignored);
}

void Scratch::ClearData() const {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(_dataDir, ec)) fs::remove_all(entry.path(), ec);
}

static std::string WriteIn(const std::string& path, std::string_view bytes) {
    // The name may hold subfolders, as in "pieces/fuzzed.json", and ofstream does not create them.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) Fail(__FILE__, __LINE__, "cannot write " + path);
    return path;
}

std::string Scratch::WriteData(const std::string& name, std::string_view bytes) const {
    return WriteIn(_dataDir + "/" + name, bytes);
}

std::string Scratch::WriteAsset(const std::string& relative, std::string_view bytes) const {
    return WriteIn(_assetsDir + "/" + relative, bytes);
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool FolderHolds(const std::string& folder, std::string_view bytes) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        // Comparing sizes first spares reading files that cannot match.
        if (!entry.is_regular_file(ec) || entry.file_size(ec) != bytes.size()) continue;
        // An unreadable file gives nullopt, which equals no bytes, so the search moves on.
        if (ReadFile(entry.path().string()) == bytes) return true;
    }
    return false;
}

std::string AsText(const unsigned char* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

void Fail(const char* file, int line, const std::string& what) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, what.c_str());
    std::fflush(stderr);
    // abort runs no static destructors, so the scratch folder stays on disk after a failure.
    std::abort();
}

}  // namespace fuzz
