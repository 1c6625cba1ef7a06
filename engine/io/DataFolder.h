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

    enum class Claim { Ours, InUse, Unusable };
    // Makes the folder ready for this process alone: creates it, checks that it is a folder, and takes an
    // exclusive lock on LOCK_FILE in it, held until the process ends (the kernel drops it with a killed
    // process, so a stale lock never blocks). InUse: another process holds it. Unusable: not a folder, or it
    // cannot be created. `problem` then says why, in one line. A folder where the lock file cannot be made (a
    // read-only one) is Ours without a lock, since nothing can be written there either; `problem` says so.
    static Claim ClaimForThisProcess(std::string& problem);
    // Drops the lock (tests that claim folders one after another).
    static void ReleaseClaim();
    static constexpr const char* LOCK_FILE = "tierfall.lock";
};

}  // namespace engine
