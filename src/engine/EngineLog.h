#pragma once

#include <string_view>

namespace TorvaneEngine {

// The engine's only output: diagnostic text goes to a sink the application installs. Without a sink
// (the default) nothing is written anywhere.
class EngineLog {
public:
    using Sink = void (*)(std::string_view message);

    // nullptr switches the output off. SetSink, IsEnabled and Write are safe to call from any thread (the
    // sink is held in an atomic, no lock); the sink runs on the thread that writes, so it must be safe there
    // too.
    static void SetSink(Sink sink);
    static bool IsEnabled();
    static void Write(std::string_view message);
};

} // namespace TorvaneEngine
