#pragma once

#include "game/gameplay/common/EndGameServices.h"
#include "game/gameplay/core/IEndGameValidator.h"

#include <cstdint>

namespace Torvane::Gameplay::Common {

// The judge of two-player games and of games against the computer. A finished two-player game books
// nothing; against the computer an ending books the race point and (in its A/B group) the Elo change,
// then a won mate the statistics, the level progress and the next level's unlock, while a loss or a draw
// first offers a revive by rewarded ad and is booked only when the offer is declined or not made.
//
// Threads: main thread only.
class GameplayEndGameValidator final : public Core::IEndGameValidator {
public:
    static constexpr int REVIVE_DIALOG_DELAY_MS = 300;
    static constexpr int REVIVE_POLL_MS = 100;
    static constexpr int REVIVE_UNDO_WAIT_MS = 500;
    // Long enough for any rewarded ad; a dialog that never answers must not hold the game for good.
    static constexpr int REVIVE_RESPONSE_TIMEOUT_MS = 180'000;
    static constexpr int NUMBERED_WIN_EVENTS = 30;

    explicit GameplayEndGameValidator(EndGameServices services = {}) : m_services(std::move(services)) {}

    Platform::Task<Core::EndGameResult> ValidateGame(Core::GameController& controller,
                                                     std::uint8_t perspective) override;
    void Init() override {}
    void ClearData() override {}

    // True when the player took the offer and the last turn was taken back.
    Platform::Task<bool> ValidateRevive(Core::EndGameState gameState, Core::GameController& controller);
    // The player's answer; declined once the dialog is gone or after REVIVE_RESPONSE_TIMEOUT_MS.
    Platform::Task<bool> WaitForPlayerUndoResponse();

private:
    void SendEvent(std::string_view name, const EndGameServices::AnalyticsParameters& parameters) const;
    bool ReviveDialogDisplayed() const;

    EndGameServices m_services;
};

} // namespace Torvane::Gameplay::Common
