/*
 * Holds the selected lesson and two step counters as public fields, which JsonFields ties to
 * stored keys for the save file. Callers change the fields directly and then call Save to keep
 * them.
 */
#pragma once

#include <cstdint>
#include <string_view>

#include "game/data/containers/IDataContainer.h"
#include "game/data/containers/TutorialID.h"

namespace Torvane::Data {

// The lesson being played.
class TutorialData final : public IDataContainer {
public:
    static constexpr std::string_view FILENAME = "tutorialdata";

    Gameplay::Lessons::TutorialID selectedTutorial = Gameplay::Lessons::TutorialID::None;
    std::int32_t tutorialStepIndex = 0;
    std::int32_t tutorialMoveStepIndex = 0;

    void Load() override;
    void Save() override;
    void ResetData() override;

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        // These key strings are the saved format: a renamed key no longer matches files already
        // written.
        visit("selectedTutorial", self.selectedTutorial);
        visit("tutorialStepIndex", self.tutorialStepIndex);
        visit("tutorialMoveStepIndex", self.tutorialMoveStepIndex);
    }
};

} // namespace Torvane::Data
