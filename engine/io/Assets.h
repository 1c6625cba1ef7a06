// The game's read-only files (configuration, shaders, fonts, sounds) under the assets folder.
#pragma once

#include <optional>
#include <string>

namespace engine {

// The root is, in order of precedence: SetRoot(), the TIERFALL_ASSETS environment variable, the folder
// the build was configured with (TIERFALL_ASSETS_DIR).
class Assets {
public:
    static std::string Root();
    static std::string Path(const std::string& relative);
    // The file's text; nothing (logged as an error) if it is missing or cannot be read.
    static std::optional<std::string> ReadText(const std::string& relative);
    // An empty root goes back to the environment or the built-in folder.
    static void SetRoot(const std::string& root);
};

}  // namespace engine
