// What a finished headless run left behind, read the way the soak and kill tests judge it: the JSON summary
// it printed last, the error lines of its log, and any sanitizer report in its output.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace soak {

// An error line that the game is right to log in the run under test, and why.
struct ExpectedError {
    std::string text;    // a part of the line
    std::string reason;
};

// The last summary line of an autoplay run; a discarded value when there is none.
nlohmann::json Summary(const std::string& output);
// The lines of a log at the given level ("warning", "error").
std::vector<std::string> LinesAtLevel(const std::string& log, const std::string& level);
// The lines of a log of level error that no entry of `expected` covers.
std::vector<std::string> UnexpectedErrorLines(const std::string& log, const std::vector<ExpectedError>& expected);
// The first lines of every AddressSanitizer, LeakSanitizer or UBSan report in the output.
std::vector<std::string> SanitizerReports(const std::string& output);
// The whole file, or "" when it cannot be read.
std::string ReadText(const std::string& path);
// A whole number from the environment (the long runs of `make soak` are chosen this way), else `fallback`.
long EnvironmentCount(const char* name, long fallback);
// Lines joined for a failure message, at most `limit` of them.
std::string Joined(const std::vector<std::string>& lines, size_t limit = 20);

}  // namespace soak
