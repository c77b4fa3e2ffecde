#pragma once

#include <string_view>

namespace TorvaneEngine::AI {

// The engine's progress hook: one settable sink receives the iteration lines, like the rules engine's
// EngineLog. The game installs one sink and fans the lines out to its listeners through a platform event;
// without a sink (the default) nothing is written and no line is even built.
//
// Threads: SetSink may be called from any thread; the sink is called on the thread that runs the search
// (the AI job's worker), so it must be safe to call from there.
class AILogger {
public:
    using Sink = void (*)(std::string_view message);

    // nullptr switches the output off.
    static void SetSink(Sink sink);
    static bool IsEnabled();
    static void LogMessage(std::string_view message);
};

} // namespace TorvaneEngine::AI
