// The engine's log: levelled lines to stderr, an optional file, and capturing sinks for tests.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

// A sink receives every line at or above the log's minimum level.
using LogSink = std::function<void(const LogLine&)>;

class Log {
public:
    static void Write(LogLevel level, std::string_view text);

    static void SetMinimumLevel(LogLevel level);
    static LogLevel MinimumLevel();
    static void SetStderrEnabled(bool enabled);
    // Appends every line to the file (truncated on open); empty path closes it. False if it cannot be opened.
    [[nodiscard]] static bool OpenFile(const std::string& path);
    static void CloseFile();

    static int AddSink(LogSink sink);
    static void RemoveSink(int id);
};

// Records lines while alive; tests assert on the texts the game quotes.
class LogCapture {
public:
    explicit LogCapture(bool silenceStderr = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return _lines; }
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(std::string_view text) const;
    int CountAtLevel(LogLevel level) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<LogLine> _lines;
    int _sinkId;
    bool _restoreStderr;
};

namespace Debug {
void Log(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);
}  // namespace Debug

}  // namespace engine
