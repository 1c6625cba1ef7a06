// Where the player's files live: $XDG_DATA_HOME/tierfall, or a folder chosen on the command line.
#pragma once

#include <string>

namespace engine {

class DataFolder {
public:
    // The folder, created if it does not exist yet (a failure to create it is logged).
    static std::string Path();
    // Path() joined with a plain file name.
    static std::string File(const std::string& name);
    // Replaces the default folder (the --data-dir flag, tests); an empty path restores the default.
    static void SetOverride(const std::string& path);
    // The default folder from the environment, without the override and without creating it.
    static std::string DefaultPath();
};

}  // namespace engine
