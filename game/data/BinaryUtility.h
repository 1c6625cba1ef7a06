// One value per file for the binary store: the file of a key ("<data folder>/<key>.kesusave") and the reading
// and writing of its value.
#pragma once

#include <optional>
#include <string>

#include "game/data/NrbfSerializer.h"

namespace Tierfall {

class BinaryUtility {
public:
    static constexpr const char* EXTENSION = ".kesusave";

    // Why the key cannot name a file of the data folder (empty, a path separator, "..", a NUL), or null.
    static const char* KeyProblem(const std::string& key);
    // False, with a logged error, for a key that KeyProblem refuses.
    static bool CheckKey(const std::string& key);

    // The key's file; empty for a refused key (logged).
    static std::string GetFilePathFromKey(const std::string& key);
    // The file name without its folder and without ".kesusave".
    static std::string GetKeyFromPath(const std::string& path);

    // Replaces the key's file as a whole (atomically); false with "Failed to serialize. Reason : ..." logged.
    [[nodiscard]] static bool BinaryProcessSet(const std::string& key, const BinaryValue& value);
    // The value in the key's file; nothing (logged) when there is no file or it cannot be read.
    static std::optional<BinaryValue> BinaryProcessGet(const std::string& key);
    // The value in a file of the store; nothing (logged) when it cannot be read. The file is left as it is.
    static std::optional<BinaryValue> ReadFile(const std::string& path);
};

}  // namespace Tierfall
