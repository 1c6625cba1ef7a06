// Runs a program as a child process for the process-level benchmarks: an argument vector (no shell), optional
// pinning to one CPU, both output streams read through pipes, and the times at which the child reached things.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct ChildOptions {
    int cpu = -1;                // pin the child to this CPU; -1: leave its affinity alone
    std::string watchStderr;     // note when a line holding this text arrives on stderr (empty: nothing to watch)
    double timeoutSeconds = 900; // killed (SIGKILL) after this long
};

struct ChildResult {
    bool started = false;       // false: no fork, or the program could not be run
    int exitCode = -1;          // -1 when it did not exit normally (signal, timeout)
    bool timedOut = false;
    double secondsToLine = -1;  // spawn to the watched stderr line; -1 when it never came
    double secondsToExit = -1;  // spawn to the end of the process
    long maxRssKb = 0;          // the child's peak resident memory, as the kernel counted it at exit
    double cpuSeconds = 0;      // the child's user + system CPU time: what a shared machine's load does not inflate
    std::string out;
    std::string err;
    std::string error;          // why it did not start or finish
};

ChildResult RunChild(const std::string& program, const std::vector<std::string>& args, const ChildOptions& options);

// The folder that holds the running program (from /proc/self/exe); empty when it cannot be read.
std::string OwnFolder();
// CPUs this process may run on, in order.
std::vector<int> AllowedCpus();

// A fresh empty folder under the system temp folder, removed with everything in it when this goes away.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return _path; }  // empty when none could be made

private:
    std::string _path;
};

}  // namespace bench
