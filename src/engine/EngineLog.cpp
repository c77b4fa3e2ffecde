/*
 * Passes each message to the one sink all threads share, and drops it when none is installed.
 */
#include "engine/EngineLog.h"

#include <atomic>

namespace TorvaneEngine {
namespace {
std::atomic<EngineLog::Sink> s_sink{nullptr};
} // namespace

void EngineLog::SetSink(Sink sink) {
    s_sink.store(sink, std::memory_order_release);
}

bool EngineLog::IsEnabled() {
    return s_sink.load(std::memory_order_acquire) != nullptr;
}

void EngineLog::Write(std::string_view message) {
    // Loaded once, so switching the sink off between test and call cannot lead to a call through
    // null.
    if (const Sink sink = s_sink.load(std::memory_order_acquire)) sink(message);
}

} // namespace TorvaneEngine
