#pragma once

#include "game/gameplay/puzzles/PuzzleDifficulty.h"
#include "game/ui/screens/IBackButtonHolder.h"
#include "game/ui/screens/ScreenBase.h"

namespace Torvane::UI {

// The choice of puzzle difficulty (easy, intermediate, hard) before the level grid. Main thread only.
class PuzzlesDifficultySelectionScreen final : public ScreenBase, public IBackButtonHolder {
public:
    using ScreenBase::ScreenBase;

    ScreenType screenType() const override { return ScreenType::PuzzlesDifficultySelection; }
    void ScreenGoBack() override;

    // Stores the difficulty and opens the level grid.
    void SelectDifficulty(Gameplay::Puzzles::PuzzleDifficulty difficulty);

protected:
    void Build() override;
};

} // namespace Torvane::UI
