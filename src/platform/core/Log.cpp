/*
 * Sends each entry to up to three places: stderr while echo is on, the captured list while
 * capturing is on, and the trace every time. The flags and the list are shared by the whole
 * process.
 */
#include "platform/core/Log.h"

#include <cstdio>

#include "platform/core/Trace.h"

namespace mz {
namespace {
std::vector<LogEntry> captured;
bool capturing = false;
bool echo = true;
} // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    // Reached only by a value outside the enumerators.
    return "info";
}

void Log::Write(LogLevel level, const std::string& text) {
    if (echo) std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
    if (capturing) captured.push_back({level, text});
    Trace::Emit({{"event", "log"}, {"level", LevelName(level)}, {"text", text}});
}

const std::vector<LogEntry>& Log::Captured() { return captured; }
// Switching capture off keeps the entries already held.
void Log::SetCapture(bool on) { capturing = on; }
void Log::ClearCaptured() { captured.clear(); }
void Log::SetEcho(bool toStderr) { echo = toStderr; }

bool Log::Contains(LogLevel level, const std::string& text) {
    for (const auto& e : captured)
        if (e.level == level && e.text == text) return true;
    return false;
}

} // namespace mz
