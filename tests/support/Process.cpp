/*
 * Starts programs with fork and execv and turns the way they end into an exit code. RunProcess
 * reads the child's output through a pipe until it closes or the time limit passes, then reaps the
 * child. ChildProcess leaves the child running and learns of its end by polling in Running(),
 * which Kill, Signal and Wait go through first. RunAndKill is a ChildProcess with a pause before
 * the kill.
 */
#include "support/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace testing_support {

namespace {

// Built before fork: the child of a threaded test must not allocate before exec.
std::vector<char*> Argv(const std::string& program, const std::vector<std::string>& args) {
    // The pointers borrow from `program` and `args`, which must outlive the vector; execv needs
    // the null at the end.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// In the child: runs the program, or ends with 127 when it cannot be started.
[[noreturn]] void Exec(std::vector<char*>& argv) {
    execv(argv[0], argv.data());
    // _exit skips the exit handlers and buffered output that the child copied from the test
    // process.
    _exit(127);
}

int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args) {
    // A negative limit means none: poll then waits without a time-out.
    return RunProcess(program, args, -1.0);
}

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args, double timeoutSeconds) {
    ProcessResult result;
    std::vector<char*> argv = Argv(program, args);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return result;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        Exec(argv);
    }
    // The parent's own write end must go, or read would never report the end of the output.
    close(pipeFds[1]);
    if (pid < 0) {
        close(pipeFds[0]);
        return result;
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
    char buffer[4096];
    for (;;) {
        int waitMs = -1;
        // Checked on every round, so a program that keeps printing is stopped too.
        if (timeoutSeconds >= 0.0) {
            const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
            if (left <= 0.0) {
                result.timedOut = true;
                kill(pid, SIGKILL);
                break;
            }
            // Rounded up: with 0.4 ms left the cast gives 0, and poll would return at once and
            // spin; adding 1 makes it wait.
            waitMs = static_cast<int>(left * 1000.0) + 1;
        }
        pollfd readable{pipeFds[0], POLLIN, 0};
        if (poll(&readable, 1, waitMs) <= 0) continue;  // time limit checked again, or interrupted
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;
        result.output.append(buffer, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A program that ended by itself just before the kill still counts as timed out.
    result.exitCode = result.timedOut ? -1 : ExitCodeOf(status);
    return result;
}

bool RunAndKill(const std::string& program, const std::vector<std::string>& args, double delaySeconds) {
    ChildProcess child(program, args);
    if (!child.Started()) return false;
    usleep(static_cast<useconds_t>(delaySeconds * 1e6));
    return child.Kill();
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const std::string& outputFile) {
    std::vector<char*> argv = Argv(program, args);
    _pid = fork();
    if (_pid == 0) {
        // Opened in the child, so the test's own stdout is untouched. If it cannot be opened, the
        // program still runs and prints where the test does.
        const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
        }
        Exec(argv);
    }
}

ChildProcess::~ChildProcess() { Kill(); }

bool ChildProcess::Running() {
    if (_pid <= 0 || _reaped) return false;
    int status = 0;
    // WNOHANG returns 0 while the child runs. Once it is reaped the system may reuse its pid, so
    // _reaped keeps later calls from waiting for or signalling a stranger.
    if (waitpid(_pid, &status, WNOHANG) == 0) return true;
    _reaped = true;
    _exitCode = ExitCodeOf(status);
    return false;
}

bool ChildProcess::Kill() {
    if (!Running()) return false;
    // If the child exits just before this, its pid still names it, because it has not been reaped
    // yet.
    kill(_pid, SIGKILL);
    int status = 0;
    waitpid(_pid, &status, 0);
    _reaped = true;
    _exitCode = -1;
    return true;
}

bool ChildProcess::Signal(int signal) {
    if (!Running()) return false;
    return kill(_pid, signal) == 0;
}

int ChildProcess::Wait(double timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    // Running() stores the exit code when it sees the end. With a limit of 0 a program still
    // running is killed on the first round.
    while (Running()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            Kill();
            return -1;
        }
        usleep(2000);
    }
    return _exitCode;
}

std::string MakeTempFolder(const std::string& prefix) {
    // mkdtemp replaces the six X's in place, so it needs this writable copy; the result is empty
    // when it fails.
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

std::string WithoutTimes(const std::string& log) {
    std::istringstream in(log);
    std::string line, out;
    while (std::getline(in, line)) {
        // Lines start with "[   12.345] "; drop that stamp.
        if (!line.empty() && line[0] == '[') {
            size_t close = line.find("] ");
            if (close != std::string::npos) line = line.substr(close + 2);
        }
        // Each line gets a newline, so logs with and without a final one compare equal.
        out += line;
        out += '\n';
    }
    return out;
}

}  // namespace testing_support
