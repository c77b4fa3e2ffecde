#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Torvane::Platform {

enum class Reachability : std::uint8_t { NotReachable = 0, Reachable = 1 };

// Facts about the application and the machine it runs on. The overrides belong to the current runtime and
// end with it. Main thread only; without a runtime the overrides are ignored and the machine answers.
class AppInfo {
public:
    // The version of the build (the CMake project version), e.g. "0.1.0".
    static std::string_view Version();
    // The platform's name, "Linux" here.
    static std::string_view PlatformName();
    // The operating system's description: kernel name, release and machine ("Linux 6.1.0-18-amd64 x86_64").
    static std::string OperatingSystem();

    // The interface language as a lower-case two-letter ISO 639-1 code, from LC_ALL, LC_MESSAGES or LANG
    // (the first that is set), unless overridden; "en" when none names a language.
    static std::string SystemLanguage();
    static void SetLanguageOverride(std::optional<std::string> code);
    // The rule behind SystemLanguage(): "pt_BR.UTF-8" gives "pt", "C" and "POSIX" give "en".
    static std::string LanguageFromLocale(std::string_view locale);

    // Whether the machine has a network to reach the internet by: a non-loopback interface that is up and
    // has an address, looked at on every call. Tests override the answer.
    static Reachability InternetReachability();
    static void SetReachabilityOverride(std::optional<Reachability> reachability);
};

} // namespace Torvane::Platform
