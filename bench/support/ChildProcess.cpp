/*
 * Starts a program with fork and execv, drains its output until both streams close, and then
 * collects its exit status and resource use; small helpers find this program's folder, list usable
 * CPUs and own a temporary folder. RunChild works in a fixed order: pipes, fork, a check that exec
 * worked, a poll loop that also applies the timeout, then wait4. Reading comes before waiting
 * because a child blocked on a full pipe would never exit. A failed pipe, fork or exec is told in
 * the result's error text.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// An end still at -1 was never opened, so this cleans up whichever of the pipe2 calls failed.
void CloseBoth(int fds[2]) {
    for (int i = 0; i < 2; ++i)
        if (fds[i] >= 0) close(fds[i]);
}

}  // namespace

ChildResult RunChild(const std::string& program, const std::vector<std::string>& args, const ChildOptions& options) {
    ChildResult result;
    int outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1}, execPipe[2] = {-1, -1};
    // Close-on-exec drops these descriptors when the program starts. The dup2 copies made in the
    // child don't inherit the flag, so they stay open as its stdout and stderr.
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0 || pipe2(execPipe, O_CLOEXEC) != 0) {
        result.error = std::string("pipe: ") + std::strerror(errno);
        CloseBoth(outPipe);
        CloseBoth(errPipe);
        CloseBoth(execPipe);
        return result;
    }
    // Everything the child needs is built before the fork: after it only async-signal-safe calls are allowed.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (options.cpu >= 0) CPU_SET(options.cpu, &cpus);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        result.error = std::string("fork: ") + std::strerror(errno);
        CloseBoth(outPipe);
        CloseBoth(errPipe);
        CloseBoth(execPipe);
        return result;
    }
    if (pid == 0) {
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        int failure = 0;
        // Affinity survives exec, so pinning here puts the program on its CPU from the first
        // instruction.
        if (options.cpu >= 0 && sched_setaffinity(0, sizeof cpus, &cpus) != 0) failure = errno;
        if (failure == 0) {
            execv(program.c_str(), argv.data());
            failure = errno;
        }
        // The exec pipe closes on a successful exec; otherwise the parent reads why.
        (void)!write(execPipe[1], &failure, sizeof failure);
        // _exit skips the exit handlers and stdio buffers that the fork copied from the parent.
        _exit(127);
    }
    // While the parent held a write end, its reads would never see the end of the stream.
    close(outPipe[1]);
    close(errPipe[1]);
    close(execPipe[1]);

    int failure = 0;
    // Blocks until the child has either started the program, which closes the pipe and gives 0
    // bytes, or sent its errno as a whole int.
    const bool execFailed = read(execPipe[0], &failure, sizeof failure) == static_cast<ssize_t>(sizeof failure);
    close(execPipe[0]);
    // No early return here: the loop below sees both pipes close and wait4 reaps the forked child.
    if (execFailed) {
        result.error = (options.cpu >= 0 ? "cannot pin or start " : "cannot start ") + program + ": " +
                       std::strerror(failure);
    }

    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int openPipes = 2;
    char buffer[8192];
    while (openPipes > 0) {
        const double left = options.timeoutSeconds - Since(start);
        if (left <= 0 && !result.timedOut) {
            result.timedOut = true;
            kill(pid, SIGKILL);
        }
        // Waits about a second at most, so a silent child still meets its timeout. With 0.25 s
        // left this is 251 ms; the added 1 keeps a last fraction of a millisecond from becoming a
        // busy loop.
        const int wait = result.timedOut ? 1000 : static_cast<int>(std::min(left, 1.0) * 1000) + 1;
        if (poll(fds, 2, wait) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                if (n < 0 && errno == EINTR) continue;
                close(fds[i].fd);
                // poll ignores negative descriptors, so the finished stream keeps its slot.
                fds[i].fd = -1;
                --openPipes;
                continue;
            }
            // The length before this chunk limits the search to the new text and a short tail:
            // with 5000 bytes held and a 20-byte text it starts at 4980.
            const size_t before = sinks[i]->size();
            sinks[i]->append(buffer, static_cast<size_t>(n));
            if (i == 1 && result.secondsToLine < 0 && !options.watchStderr.empty()) {
                // The text may straddle two reads.
                const size_t from = before > options.watchStderr.size() ? before - options.watchStderr.size() : 0;
                if (result.err.find(options.watchStderr, from) != std::string::npos) result.secondsToLine = Since(start);
            }
        }
    }
    for (pollfd& f : fds)
        if (f.fd >= 0) close(f.fd);

    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    result.secondsToExit = Since(start);
    result.maxRssKb = usage.ru_maxrss;
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
    result.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    result.started = !execFailed;
    // The 127 of a failed exec comes from the forked copy, not from the program, so exitCode stays
    // -1.
    if (WIFEXITED(status) && !execFailed) result.exitCode = WEXITSTATUS(status);
    // Tested first, since a timed-out child would otherwise be reported as ended by the signal
    // sent above.
    if (result.timedOut) result.error = "killed after " + std::to_string(options.timeoutSeconds) + " s";
    else if (WIFSIGNALED(status)) result.error = std::string("ended by signal ") + strsignal(WTERMSIG(status));
    return result;
}

std::string OwnFolder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.parent_path().string();
}

std::vector<int> AllowedCpus() {
    std::vector<int> out;
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return out;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) out.push_back(cpu);
    return out;
}

TempFolder::TempFolder(const std::string& prefix) {
    std::error_code ec;
    std::string pattern = (std::filesystem::temp_directory_path(ec) / (prefix + "-XXXXXX")).string();
    if (ec) pattern = "/tmp/" + prefix + "-XXXXXX";
    // mkdtemp fills in the X's in place, so the pattern must be a writable string.
    if (const char* made = mkdtemp(pattern.data())) _path = made;
}

TempFolder::~TempFolder() {
    if (_path.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

}  // namespace bench
