// The game's read-only files (configuration, shaders, fonts, sounds) under the assets folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// The root is, in order of precedence: SetRoot(), the TIERFALL_ASSETS environment variable (taken as given),
// then the first of these that holds the assets: the installed folder beside the executable
// (<prefix>/bin/tierfall -> <prefix>/share/tierfall), the folder the build was configured with
// (TIERFALL_ASSETS_DIR, the source tree's assets/).
class Assets {
public:
    // A folder Root() looks at, and why it is on the list.
    struct Candidate {
        std::string folder;
        std::string origin;  // "SetRoot", "TIERFALL_ASSETS", "beside the executable", "build tree"
    };

    static std::string Root();
    // Where Root() came from, one of the Candidate origins.
    static std::string RootOrigin();
    // The folders searched, in order: the explicit one alone when there is one, otherwise the found ones.
    static std::vector<Candidate> Candidates();
    // A folder counts as an assets root only when it holds the file every run reads first.
    static bool HoldsAssets(const std::string& folder);
    static std::string Path(const std::string& relative);
    // The file's text; nothing (logged as an error) if it is missing or cannot be read.
    static std::optional<std::string> ReadText(const std::string& relative);
    // An empty root goes back to the environment or the found folder.
    static void SetRoot(const std::string& root);
};

}  // namespace engine
