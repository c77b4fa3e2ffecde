#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Torvane::Platform {

enum class LogLevel : std::uint8_t { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// The one log of the process. Lines carry their component in brackets ("[ScreenManager] ..."), written by the
// caller. The output switch silences standard error only: capturing sinks (tests, crash-report breadcrumbs)
// always receive every line. Safe to call from any thread.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    static void SetOutputEnabled(bool enabled);
    static bool IsOutputEnabled();

    // Returns an id for RemoveSink. A sink must not write to the log itself.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

struct LogLine {
    LogLevel level;
    std::string text;
};

// Collects every line written while it lives; for tests. Lines may arrive from any thread (the lock guards
// them); read them from any thread too.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    // Number of lines that contain the fragment (at the given level or above).
    int Count(std::string_view fragment, LogLevel atLeast = LogLevel::Debug) const;
    bool Contains(std::string_view fragment, LogLevel atLeast = LogLevel::Debug) const {
        return Count(fragment, atLeast) > 0;
    }
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<LogLine> m_lines;
    int m_sinkId = -1;
};

} // namespace Torvane::Platform
