// Whole-file reads, crash-safe whole-file writes, and moving a bad file out of the way.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace engine {

// The whole file, or nothing if it cannot be opened or read (a missing file is not logged, other failures are).
std::optional<std::string> ReadTextFile(const std::string& path);

// Replaces the file in one step: temporary file in the same folder, flushed to disk, then renamed over the
// target. On any failure the old file stays as it was, the temporary is removed, and the failure is logged.
[[nodiscard]] bool WriteFileAtomic(const std::string& path, const std::string& text);

// Deletes the temporary files ("<name>.tmp-XXXXXX") that writes cut short by a kill left in the folder. Only
// safe while nothing in this process is writing there: the game calls it once at start, before any load.
// Returns how many it removed; the targets themselves are never touched.
int RemoveLeftoverTemporaries(const std::string& folder);

// Renames a file that cannot be used to "<name>.corrupt-<UTC yyyymmddThhmmss>" (with "-1", "-2"... if that
// name is taken), so that nothing is ever silently overwritten. Returns the new path; nothing on failure (logged).
std::optional<std::string> MoveAside(const std::string& path);
std::optional<std::string> MoveAside(const std::string& path, std::chrono::system_clock::time_point now);

}  // namespace engine
