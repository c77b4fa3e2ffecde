#pragma once

#include "game/gameplay/core/ChessPlayer.h"
#include "game/gameplay/core/GameController.h"
#include "platform/core/Clock.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <memory>

namespace Torvane::Gameplay::AI {

// The computer. On its turn it plays a book move, a random first move or the move of a search, never sooner
// than MOVE_DELAY after the move was found. Everything it asks for carries the turn's ticket: a move found
// for a turn that has gone (the game stopped, reset, or the board changed) is dropped. A failed search is
// asked once more; when that fails too, a random legal move is played, so the turn always ends.
//
// Threads: main thread only.
class AIPlayer final : public Core::ChessPlayer, public std::enable_shared_from_this<AIPlayer> {
public:
    static constexpr float MOVE_DELAY = 1.6F;
    static constexpr double SEARCH_DELAY = 0.6;
    static constexpr int SEARCH_ATTEMPTS = 2;

    bool IsInteractable() const override { return false; }
    void OnTurnEnter() override;
    void OnTurnExit() override;
    void ResetData() override;

    std::uint16_t selected_move() const { return m_selectedMove; }
    bool ai_play() const { return m_aiPlay; }
    bool IsThinking() const { return m_turn.IsRunning(); }

private:
    Platform::Routine ProcessTurn(Core::TurnTicket ticket);
    void ResetAIValues();
    void GetSimpleMove();
    void SelectMove(const Core::TurnTicket& ticket);
    std::uint16_t RandomLegalMove() const;
    void ShowLoading(bool visible) const;

    std::uint16_t m_selectedMove = 0;
    bool m_aiPlay = false;
    Platform::UtcTime m_timeSearchDone{};
    bool m_hasSearchTime = false;
    bool m_searching = false;
    Platform::RoutineHandle m_turn;
    // Raised whenever the turn's values are reset, so that an answer to an older request is ignored.
    std::uint64_t m_request = 0;
};

} // namespace Torvane::Gameplay::AI
