#pragma once
// The game's log: information, warning and error entries, written to stderr and to the trace,
// and capturable by tests.
#include <string>
#include <vector>

namespace mz {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string text;
};

class Log {
public:
    static void Info(const std::string& text) { Write(LogLevel::Info, text); }
    static void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
    static void Error(const std::string& text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, const std::string& text);

    // Every entry since the last ClearCaptured (kept only while capturing is on).
    static const std::vector<LogEntry>& Captured();
    static void SetCapture(bool on);
    static void ClearCaptured();
    static void SetEcho(bool toStderr);
    static bool Contains(LogLevel level, const std::string& text);
    static const char* LevelName(LogLevel level);
};

} // namespace mz
