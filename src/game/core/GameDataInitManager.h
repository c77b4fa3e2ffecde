#pragma once

#include "game/gameplay/data/ChessGameData.h"
#include "game/ui/ScreenType.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace Torvane::Data {

// The game scene's data set-up, run once the start-up has handed over to the game scene: the defaults derived
// from the loaded data, then the unfinished game of save slot 0 resumed on its screen, or the main menu.
// A stored game whose screen or controller this build cannot show yet is kept as it is and the menu opens;
// one that can no longer be played is removed and the player lands on the screen where a new one is picked
// (the puzzle selection for a puzzle), above the menu.
// Main thread only.
class GameDataInitManager final : public Platform::Component {
public:
    using ChessGameData = Gameplay::Data::ChessGameData;

    // What became of a stored game handed to a controller.
    enum class ResumeOutcome : std::uint8_t {
        Started,
        // No controller can play it in this build yet: it stays stored.
        NotYet,
        // It can no longer be played (a puzzle that left its collection) and was removed: the player goes
        // back to where such a game is chosen.
        Dropped,
    };

    // The composition root binds these to the screen manager and the controllers.
    struct Hooks {
        // Whether the screen manager can show a screen (it is registered).
        std::function<bool(UI::ScreenType)> canShowScreen;
        std::function<void(UI::ScreenType)> showScreen;
        // Starts the stored game on the play (Game) or replay (GameView) controller.
        std::function<ResumeOutcome(const ChessGameData&)> startSavedGame;
    };

    GameDataInitManager() = default;
    explicit GameDataInitManager(Hooks hooks) : m_hooks(std::move(hooks)) {}

    // Valid, and either a replay (whatever its result) or a game in play that has not ended.
    static bool IsResumable(const ChessGameData& game);
    // True once the set-up has run.
    bool IsDone() const { return m_done; }

protected:
    void Start() override;

private:
    Platform::Routine I_Initialize();
    void Show(UI::ScreenType screen) const;
    ResumeOutcome Resume(const ChessGameData& game) const;
    // Where a new game of the mode is picked: the puzzle selection for puzzles, else none (the menu).
    static std::optional<UI::ScreenType> SelectionScreenOf(Gameplay::GameMode mode);

    Hooks m_hooks;
    bool m_done = false;
};

} // namespace Torvane::Data
