/*
 * Pairs a badge id with the application version text recorded for it, and can refresh that text to
 * the running version.
 */
#pragma once

#include <cstdint>
#include <string>

namespace Torvane::Data {

enum class ContentIndicatorID : std::int32_t { NONE = -1, PUZZLES = 0 };

// The application version at which a new-content badge was last visited.
struct ContentIndicatorState {
    ContentIndicatorID id = ContentIndicatorID::NONE;
    std::string appVersionVisited;

    static std::string CurrentAppVersion();
    // Starts from the running version, not from an empty text, so a default state looks the same
    // as a badge visited just now.
    static ContentIndicatorState GetDefaultState(ContentIndicatorID id) { return {id, CurrentAppVersion()}; }
    void UpdateVersion() { appVersionVisited = CurrentAppVersion(); }

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("id", self.id);
        visit("appVersionVisited", self.appVersionVisited);
    }
};

} // namespace Torvane::Data
