/*
 * Answers questions about the build and the machine, asking the system afresh on each call and
 * storing nothing but the overrides. The language and reachability getters look first at the
 * current runtime's overrides and turn to the environment or the network interfaces only when the
 * matching field is empty. The setters write those same fields, so passing an empty optional hands
 * the answer back to the machine.
 */
#include "platform/app/AppInfo.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

#include <cstdlib>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>

namespace Torvane::Platform {
namespace {

// What tests (or a settings screen) put in place of the machine's answers, for one runtime.
struct Overrides {
    std::optional<std::string> language;
    std::optional<Reachability> reachability;
};

Overrides* State() {
    return Runtime::CurrentState<Overrides>();
}

Overrides* StateForOverride() {
    Overrides* state = State();
    if (state == nullptr) Log::Warning("[App] No runtime: the override is ignored");
    return state;
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

std::string_view AppInfo::Version() {
    return TORVANE_VERSION;
}

std::string_view AppInfo::PlatformName() {
    return "Linux";
}

std::string AppInfo::OperatingSystem() {
    utsname name{};
    // When the kernel gives no answer the bare platform name stands in, so the result is not
    // empty.
    if (::uname(&name) != 0) return std::string(PlatformName());
    return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

std::string AppInfo::LanguageFromLocale(std::string_view locale) {
    // Without a separator find_first_of gives npos and the whole text is kept. "de_DE@euro" is cut
    // to "de"; "C.UTF-8" is cut to "C", which fails the length test and gives "en".
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@-"));
    if (language.size() != 2 || !IsLetter(language[0]) || !IsLetter(language[1])) return "en";
    std::string code(language);
    // Setting bit 0x20 lower-cases an ASCII letter ('P', 0x50, becomes 'p', 0x70); this relies on
    // the letter checks above.
    for (char& c : code) c = static_cast<char>(c | 0x20);
    return code;
}

std::string AppInfo::SystemLanguage() {
    if (const Overrides* state = State(); state != nullptr && state->language) return *state->language;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // The first non-empty variable decides alone: LC_ALL=C gives "en" even when LANG names
        // another language.
        if (value != nullptr && *value != '\0') return LanguageFromLocale(value);
    }
    return "en";
}

void AppInfo::SetLanguageOverride(std::optional<std::string> code) {
    if (Overrides* state = StateForOverride()) state->language = std::move(code);
}

Reachability AppInfo::InternetReachability() {
    if (const Overrides* state = State(); state != nullptr && state->reachability)
        return *state->reachability;
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) return Reachability::NotReachable;
    Reachability found = Reachability::NotReachable;
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        // An interface may be listed without an address, so the pointer is tested before the
        // family is read.
        const bool usable = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING) &&
                            !(entry->ifa_flags & IFF_LOOPBACK) && entry->ifa_addr != nullptr &&
                            (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6);
        if (usable) found = Reachability::Reachable;
    }
    ::freeifaddrs(interfaces);
    return found;
}

void AppInfo::SetReachabilityOverride(std::optional<Reachability> reachability) {
    if (Overrides* state = StateForOverride()) state->reachability = reachability;
}

} // namespace Torvane::Platform
