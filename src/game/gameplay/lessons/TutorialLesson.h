#pragma once

#include "game/data/containers/TutorialID.h"
#include "game/gameplay/core/LocalPlayColor.h"
#include "game/gameplay/lessons/TutorialInstruction.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Torvane::Gameplay::Lessons {

// One row of the lesson table: the position, the learner's colour (White 0, Black 1 — the other way round
// from the engine), the title, the opponent's scripted moves, the moves that complete the lesson (the first
// is also the target of a move restriction) and the steps.
struct TutorialLesson {
    TutorialID id = TutorialID::None;
    std::string fen;
    Core::LocalPlayColor localColor = Core::LocalPlayColor::White;
    std::string titleKey;
    std::vector<std::string> opponentMoves;
    std::vector<std::string> validMoves;
    std::vector<TutorialInstruction> instructions;

    // An id, a position, at least one completing move and at least one step.
    bool IsValid() const;
    // Engine colour of the learner: 1 (White) for localColor White, else 0.
    std::uint8_t GetPerspective() const { return Core::ToEngineColor(localColor); }

    bool operator==(const TutorialLesson&) const = default;

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("id", self.id);
        visit("fen", self.fen);
        visit("localColor", self.localColor);
        visit("titleKey", self.titleKey);
        visit("opponentMoves", self.opponentMoves);
        visit("validMoves", self.validMoves);
        visit("instructions", self.instructions);
    }
};

} // namespace Torvane::Gameplay::Lessons
