/*
 * Writes each log line to up to three outputs: stderr, an optional file and the registered sinks.
 * They all share one state object, so level, file and sink changes take effect from the next write
 * on. LogCapture is built on the sink mechanism and collects lines for as long as it lives. A
 * failed assertion prints to stderr by itself, then goes through the normal write path and ends
 * the process.
 */
#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/core/Assert.h"

namespace engine {
namespace {

struct LogState {
    LogLevel minimum = LogLevel::Info;
    bool toStderr = true;
    std::FILE* file = nullptr;
    // Ordered by id, and ids only count up, so sinks are called in the order they were added.
    std::map<int, LogSink> sinks;
    int nextSink = 1;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

// Built on first use, which is also the moment the timestamps count from.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (level < s.minimum) return;
    // The time goes first and alone in brackets so that two runs can be compared without it.
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - s.start).count();
    if (s.toStderr) {
        // A string_view need not end in a null character, so its length is passed as the
        // precision. At 12.345 seconds an info line starts with "[   12.345] info   ", padded to
        // the width of "warning".
        std::fprintf(stderr, "[%9.3f] %-7s %.*s\n", seconds, LogLevelName(level), static_cast<int>(text.size()),
                     text.data());
    }
    if (s.file) {
        std::fprintf(s.file, "[%9.3f] %-7s %.*s\n", seconds, LogLevelName(level), static_cast<int>(text.size()),
                     text.data());
        // Flushed line by line because AssertFailed aborts right after its write, and buffered
        // text could be lost then.
        std::fflush(s.file);
    }
    if (!s.sinks.empty()) {
        LogLine line{level, std::string(text)};
        // Copy: a sink may remove itself.
        auto sinks = s.sinks;
        // A sink removed by an earlier one during this loop still gets this line; one added during
        // it starts with the next line.
        for (auto& [id, sink] : sinks) sink(line);
    }
}

void Log::SetMinimumLevel(LogLevel level) { State().minimum = level; }
LogLevel Log::MinimumLevel() { return State().minimum; }
void Log::SetStderrEnabled(bool enabled) { State().toStderr = enabled; }

bool Log::OpenFile(const std::string& path) {
    // The old file is closed first, so if the new one cannot be opened no file is left and writes
    // skip this output.
    CloseFile();
    if (path.empty()) return true;
    State().file = std::fopen(path.c_str(), "w");
    return State().file != nullptr;
}

void Log::CloseFile() {
    if (State().file) {
        std::fclose(State().file);
        State().file = nullptr;
    }
}

int Log::AddSink(LogSink sink) {
    int id = State().nextSink++;
    State().sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }

// Remembers whether this capture is the one that turned stderr off. An inner capture finds it
// already off and leaves it so; the outer one turns it back on.
LogCapture::LogCapture(bool silenceStderr) : _restoreStderr(silenceStderr && State().toStderr) {
    // The sink holds this object's address, so the destructor has to remove it before the lines go
    // away.
    _sinkId = Log::AddSink([this](const LogLine& line) { _lines.push_back(line); });
    if (_restoreStderr) Log::SetStderrEnabled(false);
}

LogCapture::~LogCapture() {
    Log::RemoveSink(_sinkId);
    if (_restoreStderr) Log::SetStderrEnabled(true);
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& line : _lines)
        if (line.level == level && line.text.find(text) != std::string::npos) return true;
    return false;
}

// Counts matching lines, not occurrences: a line holding the text twice adds one. An empty text
// matches every line.
int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& line : _lines)
        if (line.text.find(text) != std::string::npos) ++n;
    return n;
}

int LogCapture::CountAtLevel(LogLevel level) const {
    int n = 0;
    for (const auto& line : _lines)
        if (line.level == level) ++n;
    return n;
}

namespace detail {

void AssertFailed(const char* file, int line, const char* condition, std::string_view message) {
    // Straight to stderr first, whatever the log's settings: the reason must survive even a broken log.
    std::fprintf(stderr, "%s:%d: assertion failed: %s: %.*s\n", file, line, condition,
                 static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    // Then to the log's file and sinks, unless the failure came from inside them.
    static bool failing = false;
    // An assertion failing inside a sink comes back here during the write below; it then skips the
    // log and aborts instead of recursing.
    if (!failing) {
        failing = true;
        State().toStderr = false;  // already said there
        std::string text = std::string(file) + ":" + std::to_string(line) + ": assertion failed: " + condition +
                           ": " + std::string(message);
        engine::Log::Write(LogLevel::Error, text);
    }
    std::abort();
}

// Logs and returns, so unlike after AssertFailed the caller carries on.
void VerifyFailed(std::string_view message) { engine::Log::Write(LogLevel::Error, message); }

}  // namespace detail

namespace Debug {
void Log(std::string_view text) { engine::Log::Write(LogLevel::Info, text); }
void LogWarning(std::string_view text) { engine::Log::Write(LogLevel::Warning, text); }
void LogError(std::string_view text) { engine::Log::Write(LogLevel::Error, text); }
}  // namespace Debug

}  // namespace engine
