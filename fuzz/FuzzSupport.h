// What every fuzz target shares: a private scratch folder that stands in for the data folder and the assets
// root, file helpers, and a check that stops the run with a message when an invariant breaks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace fuzz {

class Scratch {
public:
    // Made on first use with a world around it (the log goes quiet then; FUZZ_VERBOSE=1 keeps it), and
    // removed when the process ends.
    static Scratch& Get();

    const std::string& DataDir() const { return _dataDir; }
    const std::string& AssetsDir() const { return _assetsDir; }
    // Empties the data folder, so that every input starts from the same state.
    void ClearData() const;
    std::string WriteData(const std::string& name, std::string_view bytes) const;
    std::string WriteAsset(const std::string& relative, std::string_view bytes) const;

    ~Scratch();

private:
    Scratch();
    std::string _root, _dataDir, _assetsDir;
    engine::World* _world = nullptr;
};

std::optional<std::string> ReadFile(const std::string& path);
// True when some file directly in the folder holds exactly these bytes (kept in place or moved aside).
bool FolderHolds(const std::string& folder, std::string_view bytes);
std::string AsText(const unsigned char* data, size_t size);

[[noreturn]] void Fail(const char* file, int line, const std::string& what);

}  // namespace fuzz

#define FUZZ_CHECK(condition, what)                                 \
    do {                                                            \
        if (!(condition)) ::fuzz::Fail(__FILE__, __LINE__, (what)); \
    } while (false)
