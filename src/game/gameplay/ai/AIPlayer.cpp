/*
 * Plays the computer's turn as a routine that finds a move, waits a short while and hands it to
 * the controller. ProcessTurn first tries GetSimpleMove, then engine searches through AIManager,
 * then a random legal move; SelectMove plays the result. m_selectedMove also marks progress, with
 * 0 meaning that nothing has been chosen yet. The ticket taken when the turn starts is checked
 * after each search and again before playing, so a move found for an earlier turn is dropped.
 */
#include "game/gameplay/ai/AIPlayer.h"

#include "ai/AIController.h"
#include "engine/MoveUtility.h"
#include "engine/NotationUtility.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/gameplay/ai/AIManager.h"
#include "game/gameplay/ai/AIParameters.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"

#include <chrono>
#include <string>

#include <fmt/format.h>

namespace Torvane::Gameplay::AI {

using Core::GameController;
using Core::TurnTicket;
using TorvaneEngine::MoveUtility;
using TorvaneEngine::NotationUtility;
using TorvaneEngine::AI::AIController;

namespace {

// What one search request hands back to the waiting turn.
struct SearchAnswer {
    // Both callbacks set this, because the turn waits on this flag alone; a failure that left it
    // false would hold the turn up for good.
    bool done = false;
    bool failed = false;
    std::uint16_t move = 0;
};

} // namespace

void AIPlayer::OnTurnEnter() {
    GameController* controller = gameController();
    if (!controller) return;
    ShowLoading(true);
    // Must come before the new routine starts: it kills whatever m_turn holds, which stops a
    // leftover turn here but would stop the new one if called afterwards.
    ResetAIValues();
    m_turn = controller->StartRoutine(ProcessTurn(controller->CurrentTicket()), "ai_turn");
}

void AIPlayer::OnTurnExit() {
    // Both states are read first because ResetAIValues clears them.
    const bool wasThinking = m_turn.IsRunning();
    const bool wasSearching = m_searching;
    ResetAIValues();
    if (!wasThinking) return;
    // The turn ended before the computer moved (an undo, a stop): its search is of no use any more.
    ShowLoading(false);
    // Hint searches use the same engine, so the abort is limited to a turn that was itself waiting
    // for a search.
    if (wasSearching) AIController::AbortAISearch();
}

void AIPlayer::ResetData() {
    // ResetAIValues leaves this flag alone, so it carries over from turn to turn until this call.
    m_aiPlay = false;
    ResetAIValues();
}

void AIPlayer::ResetAIValues() {
    m_turn.Kill();
    m_searching = false;
    m_selectedMove = 0;
    m_hasSearchTime = false;
    ++m_request;
}

void AIPlayer::ShowLoading(bool visible) const {
    if (const GameController* controller = gameController())
        if (Core::IGameBoardView* view = controller->boardView()) view->DisplayLoadingIndicator(visible);
}

std::uint16_t AIPlayer::RandomLegalMove() const {
    const GameController* controller = gameController();
    if (!controller) return 0;
    const std::vector<std::uint16_t> moves = controller->AllLegalMoves();
    if (moves.empty()) return 0;
    return moves[static_cast<std::size_t>(
        Platform::Random::Shared().Range(0, static_cast<int>(moves.size())))];
}

// Sets m_selectedMove when no search is needed and otherwise leaves it at 0, which sends
// ProcessTurn on to the engine. Once a search has begun, m_aiPlay makes later turns skip this
// step.
void AIPlayer::GetSimpleMove() {
    if (m_aiPlay) return;
    GameController* controller = gameController();
    std::uint16_t move = controller->GetBookMove();
    std::string_view text = "[AI] Book move: ";
    if (move == 0 || !controller->IsLegalMove(move)) {
        // A random move is only for the very start, with at most one move in the history; after
        // that a position without a usable book move is left to the search.
        if (controller->historyCount() > 1) return;
        move = RandomLegalMove();
        text = "[AI] Initial random move: ";
    }
    if (move == 0) return;
    m_selectedMove = move;
    const std::string line = std::string(text) + MoveUtility::GetUCIMove(move);
    Platform::Log::Info(line);
    controller->Breadcrumb(line);
    m_timeSearchDone = controller->GetRuntime().UtcNow();
    m_hasSearchTime = true;
}

Platform::Routine AIPlayer::ProcessTurn(TurnTicket ticket) {
    GameController* controller = gameController();
    if (controller == nullptr || !controller->gameStarted()) co_return;
    if (controller->piecesWithMoves().empty()) {
        // OnTurnEnter switched the indicator on, and this path never reaches SelectMove, which
        // would switch it off.
        ShowLoading(false);
        co_return;
    }

    GetSimpleMove();
    if (m_selectedMove == 0) {
        const int selected = Torvane::Data::GamePreferences::SelectedAILevelIndex();
        const int index = AIParameters::TurnLevelIndex(
            selected, Torvane::Data::GamePreferences::MatchAIDifficultyDecrease());
        if (index != selected) Platform::Log::Info(fmt::format("[AI] AB_40 | LESS DIFFICULTY = {0}", index));
        // The reference stays valid across the waits below because the table is static.
        const AILevel& level = AIParameters::LevelAt(index);
        const std::string line =
            "[AI] Search start | fen: " + NotationUtility::GenerateFEN(AIController::GetBoard());
        Platform::Log::Info(line);
        controller->Breadcrumb(line);
        m_aiPlay = true;
        co_await Platform::WaitForSeconds{SEARCH_DELAY};

        for (int attempt = 1; attempt <= SEARCH_ATTEMPTS && m_selectedMove == 0; ++attempt) {
            // Shared with the callbacks because an answer can arrive after this routine was
            // killed; a reference into the routine would then dangle.
            auto answer = std::make_shared<SearchAnswer>();
            // Set just for the length of the wait, so that OnTurnExit can tell a running search
            // from a mere delay.
            m_searching = true;
            AIManager::GetBestMove(
                level.depth, level.evaluationLevel,
                [answer](std::uint16_t move) {
                    answer->done = true;
                    answer->move = move;
                },
                [answer] {
                    answer->done = true;
                    answer->failed = true;
                });
            Platform::WaitUntil answered{[answer] { return answer->done; }};
            co_await answered;
            m_searching = false;
            // The routine is killed when the turn ends; an answer for a board that changed anyway is not
            // ours.
            if (!controller->IsCurrent(ticket)) co_return;
            // An aborted search still answers as a success with whatever move it had reached, so
            // the move's legality is tested as well as the failure flag.
            if (!answer->failed && controller->IsLegalMove(answer->move)) {
                m_selectedMove = answer->move;
                m_timeSearchDone = controller->GetRuntime().UtcNow();
                m_hasSearchTime = true;
            } else {
                Platform::Log::Warning(fmt::format("[AI] search attempt {} gave no move", attempt));
            }
        }
        if (m_selectedMove == 0) {
            m_selectedMove = RandomLegalMove();
            m_timeSearchDone = controller->GetRuntime().UtcNow();
            m_hasSearchTime = true;
            const std::string fallback =
                "[AI] Random move after a failed search: " + MoveUtility::GetUCIMove(m_selectedMove);
            Platform::Log::Warning(fallback);
            controller->Breadcrumb(fallback);
        }
    }

    const auto now = controller->GetRuntime().UtcNow();
    // Time counts from when the move was found, not from the start of the turn, so a long search
    // does not shorten the pause. If MOVE_DELAY were 1 s and 0.3 s had passed, the wait would be
    // 0.7 s.
    const double elapsed =
        m_hasSearchTime ? std::chrono::duration<double>(now - m_timeSearchDone).count() : MOVE_DELAY;
    if (elapsed < MOVE_DELAY) co_await Platform::WaitForSeconds{MOVE_DELAY - elapsed};
    SelectMove(ticket);
}

void AIPlayer::SelectMove(const TurnTicket& ticket) {
    // Hidden before the ticket check, so the indicator goes away even when the move is dropped.
    ShowLoading(false);
    GameController* controller = gameController();
    // Checked again because the board may have changed during the move delay.
    if (controller == nullptr || !controller->IsCurrent(ticket)) return;
    if (controller->PlayMove(m_selectedMove, *this)) return;
    // The board refused the choice (it cannot, short of a fault): the turn still ends with a legal move.
    const std::uint16_t fallback = RandomLegalMove();
    // 0 means there is no legal move to fall back on.
    if (fallback != 0) controller->PlayMove(fallback, *this);
}

} // namespace Torvane::Gameplay::AI
