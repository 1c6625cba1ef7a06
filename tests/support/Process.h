// Runs the game's executable as a child process and captures what it prints.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct ProcessResult {
    int exitCode = -1;   // -1 when it did not exit normally
    std::string output;  // stdout and stderr together
};

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args);
// Starts the program with its output thrown away and kills it with SIGKILL after `delaySeconds`, as a phone
// or a power cut would. Returns false when it had already exited by then.
bool RunAndKill(const std::string& program, const std::vector<std::string>& args, double delaySeconds);
// A fresh empty folder under the system temp folder, removed by the caller.
std::string MakeTempFolder(const std::string& prefix);
// The log without its leading time stamps, for comparing two runs.
std::string WithoutTimes(const std::string& log);

}  // namespace testing_support
