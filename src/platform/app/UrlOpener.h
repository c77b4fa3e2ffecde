#pragma once

#include "platform/core/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace Torvane::Platform {

// Opens web addresses in the desktop's browser by starting its opener ("xdg-open") with the address as
// its one argument: no shell ever sees the address. Only http and https addresses are opened, so a value
// from a setting or a server cannot name a local file or pass itself off as an option. The test settings
// (recording, another program) belong to the current runtime and end with it. Main thread only.
class UrlOpener {
public:
    static Result<void> Open(std::string_view url);

    // Tests: record addresses instead of opening them, or start another program in the opener's place.
    static void SetRecording(bool recording);
    static std::vector<std::string> Recorded();
    static void SetProgram(std::string program);

    static bool IsOpenable(std::string_view url);
};

} // namespace Torvane::Platform
