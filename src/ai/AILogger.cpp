/*
 * Keeps the sink in an atomic pointer, so that it can be exchanged while another thread is
 * logging.
 */
#include "ai/AILogger.h"

#include <atomic>

namespace TorvaneEngine::AI {

namespace {
std::atomic<AILogger::Sink> s_sink{nullptr};
} // namespace

void AILogger::SetSink(Sink sink) {
    s_sink.store(sink, std::memory_order_release);
}

bool AILogger::IsEnabled() {
    return s_sink.load(std::memory_order_acquire) != nullptr;
}

void AILogger::LogMessage(std::string_view message) {
    // One load serves both test and call, so a sink cleared in between cannot cause a call through
    // nullptr.
    if (const Sink sink = s_sink.load(std::memory_order_acquire)) {
        sink(message);
    }
}

} // namespace TorvaneEngine::AI
