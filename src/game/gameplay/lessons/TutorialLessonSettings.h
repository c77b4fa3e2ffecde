#pragma once

#include "game/gameplay/lessons/TutorialLesson.h"
#include "platform/core/Result.h"

#include <string_view>
#include <vector>

namespace Torvane::Gameplay::Lessons {

// The lesson table asset.
struct TutorialLessonSettings {
    static constexpr std::string_view ASSET_NAME = "settings/tutorial_lesson_settings.json";

    std::vector<TutorialLesson> learninglessons;

    // The first row with that id; an empty record (not valid) when there is none.
    TutorialLesson FindById(TutorialID id) const;

    // Reads the table. A row that is not an object is skipped with a warning, so one damaged lesson does not
    // cost the others; missing keys keep their defaults. Fails only when the text is not a JSON object.
    static Platform::Result<TutorialLessonSettings> Parse(std::string_view text, std::string_view context);
    static Platform::Result<TutorialLessonSettings> Load(std::string_view assetName = ASSET_NAME);
};

} // namespace Torvane::Gameplay::Lessons
