#pragma once

#include "game/gameplay/lessons/TutorialEventSettings.h"

#include <string>
#include <vector>

namespace Torvane::Gameplay::Lessons {

// One step of a lesson: its text, whether the board takes input while it is shown, and its board events.
struct TutorialInstruction {
    std::string localizationKey;
    bool lockboard = false;
    std::vector<TutorialEventSettings> events;

    bool operator==(const TutorialInstruction&) const = default;

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("localizationKey", self.localizationKey);
        visit("lockboard", self.lockboard);
        visit("events", self.events);
    }
};

} // namespace Torvane::Gameplay::Lessons
