#pragma once

#include "game/gameplay/puzzles/PuzzleState.h"
#include "game/ui/screens/IBackButtonHolder.h"
#include "game/ui/screens/ScreenBase.h"
#include "platform/core/Object.h"

#include <functional>
#include <vector>

namespace Torvane::Platform {
class Label;
}

namespace Torvane::Gameplay::Puzzles {
class PuzzleButton;
}

namespace Torvane::UI {

// The grid of numbered puzzle buttons over the current difficulty's collection. The grid shows a window of
// the collection that moves on as the player completes puzzles from the start, keeps up to four open
// puzzles in view (the earliest locked ones are opened first) and starts the tapped puzzle after the
// interstitial. Main thread only.
class PuzzlesLevelSelectionScreen final : public ScreenBase, public IBackButtonHolder {
public:
    // The number of buttons in the grid: four columns of five rows.
    static constexpr int GRID_COLUMNS = 4;
    static constexpr int GRID_ROWS = 5;
    static constexpr int GRID_SIZE = GRID_COLUMNS * GRID_ROWS;

    using ScreenBase::ScreenBase;

    ScreenType screenType() const override { return ScreenType::PuzzlesLevelSelection; }
    void Display(bool display, bool forced) override;
    void Refresh() override;
    void ScreenGoBack() override;

    // Lays the current collection over the grid, opening puzzles as needed (and saving when it did).
    // Nothing changes without a collection or with an empty one.
    void RefreshPuzzleData();
    // The tap of grid button `index`: its puzzle after the interstitial; nothing for a button without one.
    void OnPuzzleTap(int index);

    // The first collection position the grid shows: moves to 9 once the first 15 puzzles are completed in
    // a row from the start, then by 5 for every further 5, never past the last full grid (`gridSize`
    // buttons) of the collection of `count` puzzles. `stateAt` is asked in order from position 0 and no
    // further than the first puzzle that is not completed.
    static int WindowStart(int count, const std::function<Gameplay::Puzzles::PuzzleState(int)>& stateAt,
                           int gridSize);

    Gameplay::Puzzles::PuzzleButton* ButtonAt(int index) const;

protected:
    void Build() override;

private:
    std::vector<Platform::Handle<Gameplay::Puzzles::PuzzleButton>> m_puzzleButtons;
    Platform::Handle<Platform::Label> m_titleLevelLabel;
};

} // namespace Torvane::UI
