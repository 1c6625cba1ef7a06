/*
 * Turns the raw text of a run into values that a test can compare. Output goes through the
 * searches for the summary and the sanitizer markers; log text is first cut down to the stamped
 * lines of one level, from which the expected errors are then taken out. The functions share no
 * state and report bad input through their results instead of exceptions.
 */
#include "soak/RunReport.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace soak {

nlohmann::json Summary(const std::string& output) {
    const size_t at = output.rfind("{\"shots\":");
    if (at == std::string::npos) return nlohmann::json::value_t::discarded;
    // Without a newline after the summary, find gives npos and substr clamps the huge count to the
    // end of the output. Parsing with exceptions off turns a cut-off summary into a discarded
    // value.
    return nlohmann::json::parse(output.substr(at, output.find('\n', at) - at), nullptr, false);
}

std::vector<std::string> LinesAtLevel(const std::string& log, const std::string& level) {
    std::vector<std::string> found;
    std::istringstream in(log);
    std::string line;
    // The added space makes the level match as a whole word.
    const std::string padded = level + " ";
    while (std::getline(in, line)) {
        // "[   12.345] error   text": the level follows the time stamp.
        const size_t stamp = line.find("] ");
        if (line.empty() || line[0] != '[' || stamp == std::string::npos) continue;
        // In the example above "] " is found at 10, so the level is compared from 12.
        if (line.compare(stamp + 2, padded.size(), padded) == 0) found.push_back(line);
    }
    return found;
}

std::vector<std::string> UnexpectedErrorLines(const std::string& log, const std::vector<ExpectedError>& expected) {
    std::vector<std::string> found;
    for (const std::string& line : LinesAtLevel(log, "error")) {
        bool covered = false;
        // With an empty list nothing is covered, so every error line comes back.
        for (const ExpectedError& e : expected) covered = covered || line.find(e.text) != std::string::npos;
        if (!covered) found.push_back(line);
    }
    return found;
}

std::vector<std::string> SanitizerReports(const std::string& output) {
    static const char* const kMarkers[] = {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                                           "WARNING: AddressSanitizer", "SUMMARY: UndefinedBehaviorSanitizer"};
    std::vector<std::string> found;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line))
        for (const char* marker : kMarkers)
            if (line.find(marker) != std::string::npos) {
                found.push_back(line);
                // A line holding two markers is still reported once.
                break;
            }
    return found;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

long EnvironmentCount(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    long value = 0;
    const char* end = text + std::char_traits<char>::length(text);
    auto [stop, ec] = std::from_chars(text, end, value);
    // The number must fill the whole text: "20k" stops early, and an overflow sets ec, so both end
    // in the fallback.
    if (ec == std::errc() && stop == end && value > 0) return value;
    std::fprintf(stderr, "%s=%s is not a positive whole number; using %ld\n", name, text, fallback);
    return fallback;
}

std::string Joined(const std::vector<std::string>& lines, size_t limit) {
    std::string text;
    for (size_t i = 0; i < lines.size() && i < limit; ++i) text += lines[i] + "\n";
    // 25 lines with a limit of 20 end in "... and 5 more".
    if (lines.size() > limit) text += "... and " + std::to_string(lines.size() - limit) + " more\n";
    return text;
}

}  // namespace soak
