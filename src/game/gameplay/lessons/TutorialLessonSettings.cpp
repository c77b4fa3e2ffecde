/*
 * Reads the lesson table from a JSON asset and looks lessons up in it. Load fetches the asset's
 * text and hands it to Parse, which leaves the row-by-row reading to ReadContentRecordList; a
 * failure at either step comes back as the error of the Result.
 */
#include "game/gameplay/lessons/TutorialLessonSettings.h"

#include "game/gameplay/puzzles/ContentRecordList.h"
#include "platform/io/Resources.h"

#include <fmt/format.h>

namespace Torvane::Gameplay::Lessons {

// Linear scan that returns a copy: editing the result leaves the table as it is, and a later row
// with a repeated id is never reached.
TutorialLesson TutorialLessonSettings::FindById(TutorialID id) const {
    for (const TutorialLesson& lesson : learninglessons) {
        if (lesson.id == id) return lesson;
    }
    return TutorialLesson{};
}

Platform::Result<TutorialLessonSettings> TutorialLessonSettings::Parse(std::string_view text,
                                                                       std::string_view context) {
    Platform::Result<std::vector<TutorialLesson>> list =
        ReadContentRecordList<TutorialLesson>(text, "learninglessons", context, "[TutorialLessonSettings]");
    if (!list) return list.GetError();
    TutorialLessonSettings settings;
    settings.learninglessons = std::move(list).Value();
    return settings;
}

Platform::Result<TutorialLessonSettings> TutorialLessonSettings::Load(std::string_view assetName) {
    Platform::Result<std::string> text = Platform::Resources::LoadText(assetName);
    if (!text) return Platform::Error{fmt::format("{}: {}", assetName, text.Message())};
    return Parse(text.Value(), assetName);
}

} // namespace Torvane::Gameplay::Lessons
