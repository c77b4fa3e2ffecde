#pragma once

#include "game/gameplay/data/ChessGameData.h"
#include "game/ui/ScreenType.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <functional>

namespace Torvane::Data {

// The game scene's data set-up, run once the start-up has handed over to the game scene: the defaults derived
// from the loaded data, then the unfinished game of save slot 0 resumed on its screen, or the main menu.
// A stored game whose screen or controller this build cannot show yet is kept as it is and the menu opens.
// Main thread only.
class GameDataInitManager final : public Platform::Component {
public:
    using ChessGameData = Gameplay::Data::ChessGameData;

    // The composition root binds these to the screen manager and the controllers.
    struct Hooks {
        // Whether the screen manager can show a screen (it is registered).
        std::function<bool(UI::ScreenType)> canShowScreen;
        std::function<void(UI::ScreenType)> showScreen;
        // Starts the stored game on the play (Game) or replay (GameView) controller; false when none can.
        std::function<bool(const ChessGameData&)> startSavedGame;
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
    bool Resume(const ChessGameData& game) const;

    Hooks m_hooks;
    bool m_done = false;
};

} // namespace Torvane::Data
