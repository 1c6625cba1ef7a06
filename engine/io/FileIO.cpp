/*
 * Reads whole text files under a type and size limit, replaces files through a temporary and a
 * rename, and renames unusable ones aside. It works on raw descriptors, with errno carrying the
 * cause of a failure up to the message. Writing and clean-up share kTempMark, so a temporary left
 * by an interrupted write has a name that the clean-up recognises.
 */
#include "engine/io/FileIO.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string ErrorText(int error) { return std::strerror(error); }

// A failure goes to the caller's text when it asked for one, otherwise to the log.
void Report(std::string* error, const std::string& text) {
    if (error) *error = text;
    else Debug::LogError(text);
}

// Closes the descriptor when it goes out of scope, keeping errno intact for the caller's message.
struct FdGuard {
    int fd = -1;
    ~FdGuard() {
        if (fd >= 0) {
            int saved = errno;
            ::close(fd);
            errno = saved;
        }
    }
};

// One write may take fewer bytes than asked, so the loop advances by what was taken: if 4096 of
// 10000 bytes go out, the next pass offers the remaining 5904. On false, errno still holds the
// cause.
bool WriteAll(int fd, const std::string& text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            // A signal arrived before anything was written, so the same bytes are offered again.
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// A bare name has no parent part and means the working directory: "save.json" gives ".",
// "data/save.json" gives "data".
std::string FolderOf(const std::string& path) {
    std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

// Makes the rename itself durable. Best effort: some file systems refuse fsync on a directory.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The stamp counts whole seconds, so two calls within one second can give the same text; MoveAside
// then adds a number.
std::string UtcStamp(std::chrono::system_clock::time_point now) {
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%S", &utc);
    return buffer;
}

// A rename that fails instead of replacing an existing target.
bool RenameNoReplace(const std::string& from, const std::string& to, int& error) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    error = errno;
    // These two mean that the file system or the kernel lacks the no-replace rename. Any other
    // error is final here, and EEXIST must reach MoveAside unchanged so that it tries the next
    // name.
    if (error != EINVAL && error != ENOSYS) return false;
    // The file system cannot do it in one call: a hard link never replaces either.
    if (::link(from.c_str(), to.c_str()) != 0) {
        error = errno;
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

constexpr char kTempMark[] = ".tmp-";
// sizeof also counts the terminating zero, so the length is 6 - 1 = 5.
constexpr size_t kTempMarkLength = sizeof kTempMark - 1;
constexpr size_t kTempSuffixLength = 6;  // mkostemp's XXXXXX

// Something must stand before the mark, so names of up to 5 + 6 = 11 characters are refused.
// "save.json.tmp-aB3xYz" has 20, and the mark is looked for at 20 - 6 - 5 = 9. The last six
// characters may be anything.
bool IsTemporaryName(const std::string& name) {
    if (name.size() <= kTempMarkLength + kTempSuffixLength) return false;
    return name.compare(name.size() - kTempSuffixLength - kTempMarkLength, kTempMarkLength, kTempMark) == 0;
}

}  // namespace

std::optional<std::string> ReadTextFile(const std::string& path) {
    // Non-blocking, so that a FIFO without a writer cannot hold the game at its start.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT) Debug::LogError("Could not open " + path + ": " + ErrorText(errno));
        return std::nullopt;
    }
    FdGuard guard{fd};
    struct stat info {};
    // Asks about the open descriptor rather than the path, so the checks hold for the very file
    // that is read, even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        Debug::LogError("Could not read " + path + ": " + ErrorText(errno));
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        Debug::LogError("Could not read " + path + ": not a regular file");
        return std::nullopt;
    }
    // Shifting by 20 divides by 1048576, so the limit of 4194304 bytes is shown as 4 MiB.
    auto tooLarge = [&path] {
        Debug::LogError("Could not read " + path + ": larger than " + std::to_string(MAX_TEXT_FILE_BYTES >> 20) +
                        " MiB");
        return std::nullopt;
    };
    // Checked before the reserve, so that a huge size never turns into a huge allocation.
    if (info.st_size > static_cast<off_t>(MAX_TEXT_FILE_BYTES)) return tooLarge();
    std::string text;
    text.reserve(static_cast<size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            Debug::LogError("Could not read " + path + ": " + ErrorText(errno));
            return std::nullopt;
        }
        if (n == 0) break;
        // The file may grow while it is read.
        if (text.size() + static_cast<size_t>(n) > MAX_TEXT_FILE_BYTES) return tooLarge();
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

bool WriteFileAtomic(const std::string& path, const std::string& text, std::string* error, Durability durability) {
    // The temporary sits beside the target because rename cannot cross file systems. mkostemp
    // writes the chosen letters into this string, which then names the real file for the rename
    // and the unlink.
    std::string temp = path + kTempMark + "XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        Report(error, "Could not write " + path + ": cannot create a temporary file: " + ErrorText(errno));
        return false;
    }
    bool ok = true;
    std::string failure;
    {
        FdGuard guard{fd};
        // Keep the permissions of the file being replaced; a new file gets the usual 0644 instead of
        // mkostemp's 0600.
        struct stat old {};
        mode_t mode = 0644;
        // The mask drops the file type bits and keeps the permissions. fchmod ignores the umask,
        // so a new file gets exactly 0644.
        if (::stat(path.c_str(), &old) == 0) mode = old.st_mode & 07777;
        ::fchmod(fd, mode);
        if (!WriteAll(fd, text)) {
            ok = false;
            failure = "cannot write the temporary file: " + ErrorText(errno);
        } else if (durability == Durability::Synced && ::fsync(fd) != 0) {
            ok = false;
            failure = "cannot flush the temporary file: " + ErrorText(errno);
        }
        // Closed by hand because close can report a write error that came late; the guard would
        // swallow it.
        if (::close(fd) != 0 && ok) {
            ok = false;
            failure = "cannot close the temporary file: " + ErrorText(errno);
        }
        // Without this the guard would close the same number again, which another thread may
        // already have been given for a file of its own.
        guard.fd = -1;
    }
    // The rename comes after the flush: the other way round, a power cut could leave the target's
    // name on data that never reached the disk.
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        failure = "cannot replace the file: " + ErrorText(errno);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Report(error, "Could not write " + path + ": " + failure);
        return false;
    }
    if (durability == Durability::Synced) SyncFolder(FolderOf(path));
    return true;
}

std::optional<std::string> MoveAside(const std::string& path, std::string* error) {
    return MoveAside(path, std::chrono::system_clock::now(), error);
}

std::optional<std::string> MoveAside(const std::string& path, std::chrono::system_clock::time_point now,
                                     std::string* failure) {
    const std::string base = path + ".corrupt-" + UtcStamp(now);
    int error = 0;
    // Tries the plain name, then "-1" up to "-999".
    for (int n = 0; n < 1000; ++n) {
        std::string target = n == 0 ? base : base + "-" + std::to_string(n);
        if (RenameNoReplace(path, target, error)) {
            SyncFolder(FolderOf(path));
            Debug::LogWarning("Moved " + path + " aside to " + target);
            return target;
        }
        // Only a taken name is cured by trying another; a missing source or a refused permission
        // would fail the same way each time.
        if (error != EEXIST) break;
    }
    Report(failure, "Could not move " + path + " aside: " + ErrorText(error));
    return std::nullopt;
}

int RemoveLeftoverTemporaries(const std::string& folder) {
    // A folder that cannot be opened sets ec at once, so the loop never runs and the result is 0.
    int removed = 0;
    std::error_code ec;
    // Stepped by hand: the range-for's increment throws on a folder that goes away while it is read.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::directory_entry& entry = *it;
        // Kept apart from ec, which is the loop's own condition: a problem with one entry must not
        // end the sweep.
        std::error_code entryError;
        if (!entry.is_regular_file(entryError) || !IsTemporaryName(entry.path().filename().string())) continue;
        if (std::filesystem::remove(entry.path(), entryError)) ++removed;
        else Debug::LogWarning("Could not remove the leftover " + entry.path().string() + ": " + entryError.message());
    }
    if (removed > 0)
        Debug::Log("removed " + std::to_string(removed) + " temporary file(s) left by writes that were cut short");
    return removed;
}

}  // namespace engine
