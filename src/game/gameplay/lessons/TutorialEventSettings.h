#pragma once

#include "game/gameplay/lessons/TutorialEventType.h"

#include <string>

namespace Torvane::Gameplay::Lessons {

// One board event of a lesson step; the square name ("e4") is used by PieceTap and RestrictSource.
struct TutorialEventSettings {
    TutorialEventType eventType = TutorialEventType::None;
    std::string eventSquare;

    // A square name the board understands ("e4": lower case, exact).
    static bool IsSquareName(const std::string& square);
    // The events that name a square need a readable one; the others carry none or ignore it.
    bool UsesSquare() const {
        return eventType == TutorialEventType::PieceTap || eventType == TutorialEventType::RestrictSource;
    }

    bool operator==(const TutorialEventSettings&) const = default;

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("eventType", self.eventType);
        visit("eventSquare", self.eventSquare);
    }
};

} // namespace Torvane::Gameplay::Lessons
