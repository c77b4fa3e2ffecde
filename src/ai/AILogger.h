#pragma once

#include <functional>
#include <string>

namespace TorvaneEngine::AI {

// The engine's progress hook: a host may listen to the iteration lines; with no listener nothing happens.
class AILogger {
public:
    using Listener = std::function<void(const std::string&)>;

    // Returns an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    static bool HasListeners();
    static void LogMessage(const std::string& message);
};

} // namespace TorvaneEngine::AI
