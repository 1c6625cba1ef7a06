// Whole-file reads, crash-safe whole-file writes, and moving a bad file out of the way.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace engine {

// The largest file ReadTextFile reads: every file the game reads is far smaller, and a bigger one (a huge or
// endless file put in a save's place) would only cost memory.
constexpr size_t MAX_TEXT_FILE_BYTES = 4 * 1024 * 1024;

// The whole file, or nothing if it cannot be opened or read (a missing file is not logged, other failures are).
// Only regular files are read, and only up to MAX_TEXT_FILE_BYTES: a FIFO, device or socket in the file's place
// is refused without blocking, and so is a bigger file.
std::optional<std::string> ReadTextFile(const std::string& path);

// Replaces the file in one step: temporary file in the same folder, flushed to disk, then renamed over the
// target. On any failure the old file stays as it was, the temporary is removed, and the failure is logged, or,
// when `error` is given, described there instead (for a caller that reports repeated failures itself).
// How far a write goes before it returns. Synced: the file and its name are on the disk (the player's progress).
// Unsynced: the system writes them when it likes, which only a power cut can undo; for a file of defaults, which
// the next start would write again.
enum class Durability { Synced, Unsynced };
[[nodiscard]] bool WriteFileAtomic(const std::string& path, const std::string& text, std::string* error = nullptr,
                                   Durability durability = Durability::Synced);

// Deletes the temporary files ("<name>.tmp-XXXXXX") that writes cut short by a kill left in the folder. Only
// safe while nothing in this process is writing there: the game calls it once at start, before any load.
// Returns how many it removed; the targets themselves are never touched.
int RemoveLeftoverTemporaries(const std::string& folder);

// Renames a file that cannot be used to "<name>.corrupt-<UTC yyyymmddThhmmss>" (with "-1", "-2"... if that
// name is taken), so that nothing is ever silently overwritten. Returns the new path; nothing on failure (logged,
// or described in `error` when given).
std::optional<std::string> MoveAside(const std::string& path, std::string* error = nullptr);
std::optional<std::string> MoveAside(const std::string& path, std::chrono::system_clock::time_point now,
                                     std::string* error = nullptr);

}  // namespace engine
