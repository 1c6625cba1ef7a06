// Runs the game's executable as a child process and captures what it prints.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

struct ProcessResult {
    int exitCode = -1;      // -1 when it did not exit normally
    std::string output;     // stdout and stderr together
    bool timedOut = false;  // killed for running past its time limit
};

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args);
// The same with a time limit: a program still running after `timeoutSeconds` is killed with SIGKILL, so that a
// hang fails the test instead of stalling the suite.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args, double timeoutSeconds);
// Starts the program with its output thrown away and kills it with SIGKILL after `delaySeconds`, as a phone
// or a power cut would. Returns false when it had already exited by then.
bool RunAndKill(const std::string& program, const std::vector<std::string>& args, double delaySeconds);
// A fresh empty folder under the system temp folder, removed by the caller.
std::string MakeTempFolder(const std::string& prefix);
// The log without its leading time stamps, for comparing two runs.
std::string WithoutTimes(const std::string& log);

// A program left running while the test watches it, with stdout and stderr going to a file. It is killed with
// SIGKILL when the test chooses (or when the object goes away), never asked to stop.
class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const std::string& outputFile = "/dev/null");
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return _pid > 0; }
    // False once the program has exited (it is reaped then).
    bool Running();
    // SIGKILL and reap; true when it was still running, false when it had already exited.
    bool Kill();
    // Sends a signal; false when it has already exited.
    bool Signal(int signal);
    // Waits for it to exit and returns its exit status (-1 when a signal ended it); after `timeoutSeconds` it is
    // killed instead, and -1 returned.
    int Wait(double timeoutSeconds);
    // The exit status once it has exited normally; -1 otherwise.
    int ExitCode() const { return _exitCode; }

private:
    pid_t _pid = -1;
    bool _reaped = false;
    int _exitCode = -1;
};

}  // namespace testing_support
