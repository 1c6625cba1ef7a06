/*
 * Resolves the folder for the player's files from an override or the environment, and claims it
 * through a lock on a file inside. The override and the lock's descriptor are process-wide
 * statics. The path is worked out afresh on each request, so SetOverride belongs before
 * ClaimForThisProcess: a later override moves the files but leaves the lock on the earlier folder.
 */
#include "engine/io/DataFolder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string& Override() {
    static std::string path;
    return path;
}

// The descriptor that carries the claim, or -1 when no lock is held; the lock lasts while it stays
// open.
int& LockFd() {
    static int fd = -1;
    return fd;
}

// An empty HOME counts as unset, and the user database is asked next. The result is empty when
// neither names a folder.
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

}  // namespace

std::string DataFolder::DefaultPath() {
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return (std::filesystem::path(xdg) / "tierfall").string();
    std::string home = HomeFolder();
    if (!home.empty()) return (std::filesystem::path(home) / ".local" / "share" / "tierfall").string();
    // No home at all (a bare container): keep the files beside the working directory rather than nowhere.
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    return ((ec ? std::filesystem::path(".") : cwd) / "tierfall-data").string();
}

std::string DataFolder::Path() {
    std::string path = Override().empty() ? DefaultPath() : Override();
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec)) {
        std::filesystem::create_directories(path, ec);
        if (ec) Debug::LogError("Could not create the data folder " + path + ": " + ec.message());
    }
    // Returned even when creation failed, so a caller meets that failure again when it opens a
    // file there.
    return path;
}

std::string DataFolder::File(const std::string& name) { return (std::filesystem::path(Path()) / name).string(); }

DataFolder::Claim DataFolder::ClaimForThisProcess(std::string& problem) {
    problem.clear();
    // flock treats two opens of one file as rivals even within a process, so a claim still held on
    // this folder would make the new one report InUse.
    ReleaseClaim();
    const std::string path = Override().empty() ? DefaultPath() : Override();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) std::filesystem::create_directories(path, ec);
    if (ec) {
        problem = "the data folder " + path + " cannot be created: " + ec.message();
        return Claim::Unusable;
    }
    if (!std::filesystem::is_directory(path, ec)) {
        problem = "the data folder " + path + " is not a folder";
        return Claim::Unusable;
    }
    const std::string lockPath = (std::filesystem::path(path) / LOCK_FILE).string();
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    // flock needs no write access, so an existing lock file can still be locked through a
    // read-only descriptor.
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        problem = "the data folder " + path + " cannot be locked (" + std::strerror(errno) +
                  "); saves there will fail too";
        return Claim::Ours;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may change errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            problem = "the data folder " + path + " is in use by another copy of the game";
            return Claim::InUse;
        }
        problem = "the data folder " + path + " cannot be locked (" + std::strerror(error) + ")";
        return Claim::Ours;
    }
    LockFd() = fd;
    return Claim::Ours;
}

void DataFolder::ReleaseClaim() {
    if (LockFd() < 0) return;
    ::close(LockFd());
    LockFd() = -1;
}

void DataFolder::SetOverride(const std::string& path) {
    if (path.empty()) {
        Override().clear();
        return;
    }
    // Made absolute now, so that a later change of working directory does not move the files.
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // Started from /tmp, "a/../b" becomes "/tmp/b".
    Override() = ec ? path : absolute.lexically_normal().string();
}

}  // namespace engine
