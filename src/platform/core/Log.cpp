/*
 * Sends each line to standard error and then to the registered sinks, all under one process-wide
 * lock. LogCapture is such a sink, storing lines under a second lock of its own.
 */
#include "platform/core/Log.h"

#include <atomic>
#include <cstdio>
#include <map>

namespace Torvane::Platform {
namespace {

struct LogState {
    std::mutex mutex;
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    std::atomic<bool> outputEnabled{true};
};

// Built on first use, so logging also works from the initialisers of other static objects.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "log";
}

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    // Held while sinks run, which keeps lines in one order for all of them; a sink that logged
    // would lock this mutex again and deadlock.
    std::lock_guard lock(state.mutex);
    if (state.outputEnabled.load(std::memory_order_relaxed)) {
        // The explicit length is needed because a string_view may lack a terminating null.
        std::fprintf(stderr, "%s: %.*s\n", LevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
    for (auto& [id, sink] : state.sinks) sink(level, message);
}

void Log::SetOutputEnabled(bool enabled) {
    State().outputEnabled.store(enabled);
}

bool Log::IsOutputEnabled() {
    return State().outputEnabled.load();
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    const int id = state.nextId++;
    state.sinks.emplace(id, std::move(sink));
    return id;
}

// Waits for a Write in progress, so the sink isn't called after this returns. The LogCapture
// destructor relies on that, as its sink captures this.
void Log::RemoveSink(int id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.erase(id);
}

LogCapture::LogCapture() {
    m_sinkId = Log::AddSink([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(m_mutex);
        m_lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(m_sinkId);
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(m_mutex);
    return m_lines;
}

int LogCapture::Count(std::string_view fragment, LogLevel atLeast) const {
    std::lock_guard lock(m_mutex);
    int count = 0;
    for (const LogLine& line : m_lines) {
        // An empty fragment matches every line at the level or above.
        if (line.level >= atLeast && line.text.find(fragment) != std::string::npos) ++count;
    }
    return count;
}

void LogCapture::Clear() {
    std::lock_guard lock(m_mutex);
    m_lines.clear();
}

} // namespace Torvane::Platform
