#pragma once

#include "game/data/containers/TutorialID.h"
#include "game/ui/screens/IBackButtonHolder.h"
#include "game/ui/screens/ScreenBase.h"
#include "platform/core/Object.h"

#include <array>

namespace Torvane::Platform {
class Image;
}

namespace Torvane::UI {

// The sixteen chess lessons, each with a check mark once completed; a tap starts the lesson on the game
// screen (lessons start without an interstitial). Main thread only.
class LearningLessonsScreen final : public ScreenBase, public IBackButtonHolder {
public:
    static constexpr std::size_t LESSON_COUNT = 16;

    // One button of the screen: its object names and the lesson behind it.
    struct LessonButton {
        const char* button;
        const char* check;
        const char* picture;
        const char* titleKey;
        Gameplay::Lessons::TutorialID id;
    };
    // In the order the screen shows them.
    static const std::array<LessonButton, LESSON_COUNT>& Lessons();

    using ScreenBase::ScreenBase;

    ScreenType screenType() const override { return ScreenType::LearningLessonsScreen; }
    // Each check mark shows exactly when its lesson is completed.
    void Refresh() override;
    void ScreenGoBack() override;

    // Starts the lesson; a lesson missing from the table or one that cannot be played changes nothing.
    void PlayTutorial(Gameplay::Lessons::TutorialID id);

protected:
    void Build() override;

private:
    std::array<Platform::Handle<Platform::Image>, LESSON_COUNT> m_checks;
};

} // namespace Torvane::UI
