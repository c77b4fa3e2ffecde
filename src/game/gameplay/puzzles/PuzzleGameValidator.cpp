/*
 * Judges a puzzle game by following the controller's events. Init subscribes to moves, undos and
 * the finish; the move handler stores the move and advances the index, and ValidateGame then
 * judges that pair with PuzzleLine::Judge, so the handler has to run first for a move to count. A
 * solved puzzle is recorded and reported inside ValidateGame, while the dialog waits for the
 * controller's finish event. The index is also written to the puzzles save data, which lets a
 * resumed game go on in mid-line.
 */
#include "game/gameplay/puzzles/PuzzleGameValidator.h"

#include "game/api/APIManager.h"
#include "game/api/GameplayAPI.h"
#include "game/data/manager/DataManager.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/gameplay/core/GameController.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/gameplay/puzzles/PuzzlesManager.h"
#include "platform/core/Log.h"

#include <fmt/format.h>

namespace Torvane::Gameplay::Puzzles {

using Core::EndGameResult;
using Core::EndGameState;
using ::Torvane::Data::DataManager;

std::optional<UI::ScreenType> PuzzleOutcomeDialog(const EndGameResult& result) {
    if (!result.GameFinished()) return std::nullopt;
    return result.Victory() ? UI::ScreenType::PuzzleCompletedDialog : UI::ScreenType::PuzzleFailedDialog;
}

PuzzleGameValidator::PuzzleGameValidator(Core::GameController& controller, PuzzlePlayServices services,
                                         LineSource line)
    : m_controller(controller), m_services(std::move(services)), m_line(std::move(line)) {}

// Asked again at every move and every validation, so a given source has to answer repeatedly with
// the same line during a game.
std::vector<PuzzleMove> PuzzleGameValidator::Line() const {
    if (m_line) return m_line();
    if (!PuzzlesManager::HasInstance()) return {};
    return PuzzlesManager::Instance()->selectedPuzzleMoves();
}

void PuzzleGameValidator::Init() {
    m_subscriptions.clear();
    // The handlers capture this object, so it must stay at its address while they are subscribed.
    m_subscriptions.push_back(m_controller.ev_OnGameMove.Subscribe(
        [this](std::uint16_t move) { GameplayController_GameMove(move); }));
    m_subscriptions.push_back(m_controller.ev_OnGameUndo.Subscribe([this](std::uint16_t) { OnUndo(); }));
    m_subscriptions.push_back(m_controller.ev_OnGameFinished.Subscribe(
        [this](const EndGameResult& result) { OnFinished(result); }));
    // A saved index is taken over only when a saved local game exists; otherwise it belongs to no
    // board, and -1 means that nothing has been played.
    m_selectedIndex = -1;
    if (DataManager::HasInstance() &&
        DataManager::gamesData().Exists(::Torvane::Data::GamePreferences::SAVESLOT_LOCALGAME))
        m_selectedIndex = DataManager::puzzlesData().selectedPuzzleMoveIndex;
    // Move 0 makes the judge answer None, so a resumed game is not judged on its old last move.
    m_selectedMove = 0;
    m_started = false;
}

void PuzzleGameValidator::ClearData() {
    m_selectedMove = 0;
    m_selectedIndex = -1;
    m_started = false;
    if (DataManager::HasInstance()) {
        // The cleared index is saved too, so that the finished game's index does not stay in the
        // file.
        DataManager::puzzlesData().selectedPuzzleMoveIndex = -1;
        DataManager::puzzlesData().Save();
    }
    m_subscriptions.clear();
}

void PuzzleGameValidator::GameplayController_GameMove(std::uint16_t move) {
    m_selectedMove = move;
    // The index stops at the line's last entry: with 4 entries it goes from -1 up to 3 and stays
    // there. An empty line never advances it.
    if (m_selectedIndex + 1 < static_cast<int>(Line().size())) ++m_selectedIndex;
    SaveIndex();
}

void PuzzleGameValidator::OnUndo() {
    // The line goes back with the board: the next move is judged against the entry after the board's last.
    m_selectedIndex = m_controller.historyIndex();
    // Without this the undone move would be judged against the entry the board has gone back to.
    m_selectedMove = 0;
    SaveIndex();
}

void PuzzleGameValidator::SaveIndex() const {
    if (!DataManager::HasInstance()) return;
    DataManager::puzzlesData().selectedPuzzleMoveIndex = m_selectedIndex;
    DataManager::puzzlesData().Save();
}

Platform::Task<EndGameResult> PuzzleGameValidator::ValidateGame(Core::GameController& controller,
                                                                std::uint8_t perspective) {
    // Done once per Init, on the first validation; later calls rely on the event handlers to keep
    // the index in step.
    if (!m_started) {
        m_started = true;
        // At the game's start the board holds the moves of its own saved record (none in a new game). A saved
        // index that disagrees with them (the app closed between the two saves, a stale file) would judge
        // the next move against the wrong entry: the board's record wins.
        const int onBoard = controller.historyIndex();
        if (onBoard != m_selectedIndex) {
            if (m_selectedIndex >= 0 || onBoard >= 0)
                Platform::Log::Warning(fmt::format("[PuzzleGameValidator] saved move index {} follows the "
                                                   "board's {} moves",
                                                   m_selectedIndex, onBoard + 1));
            // With a saved index of 3 and a board whose last move has index 1, the index becomes 1
            // and the next move is judged against entry 2.
            m_selectedIndex = onBoard;
            SaveIndex();
        }
    }
    const std::vector<PuzzleMove> line = Line();
    switch (PuzzleLine::Judge(line, m_selectedIndex, m_selectedMove)) {
    case PuzzleVerdict::Failed: co_return EndGameResult(EndGameState::Stalemate, 0, 0, 0, 0);
    case PuzzleVerdict::Solved: {
        // Progress needs both managers, the data to store it and the selection for the Id and
        // difficulty; the report below is made either way.
        if (DataManager::HasInstance() && PuzzlesManager::HasInstance()) {
            DataManager::playerProgress().SetPuzzleProgress(PuzzlesManager::Instance()->selectedPuzzle().Id,
                                                            ::Torvane::Data::PuzzleState::Completed,
                                                            PuzzlesManager::selectedDifficulty());
            DataManager::playerProgress().Save();
        }
        ReportSolved();
        co_return EndGameResult(EndGameState::Checkmate, perspective, perspective, 0, 0);
    }
    case PuzzleVerdict::None: break;
    }
    co_return EndGameResult::NONE();
}

void PuzzleGameValidator::ReportSolved() const {
    // A given callback replaces the API call, so one solved verdict is never reported through
    // both.
    if (m_services.reportPuzzlePlayed) {
        m_services.reportPuzzlePlayed();
        return;
    }
    if (API::GameplayAPI* api = API::APIManager::gameplayAPI()) {
        api->CallAPI_PuzzlePlayed();
        return;
    }
    Platform::Log::Info(
        "[PuzzleGameValidator] the game server is not ready: the solved puzzle is not reported");
}

void PuzzleGameValidator::OnFinished(const EndGameResult& result) const {
    // Games of other modes open no puzzle dialog. Without a gameplay manager the mode cannot be
    // checked, and the dialog is still opened.
    if (Core::GameplayManager::HasInstance() &&
        Core::GameplayManager::Instance()->selectedGameMode() != GameMode::Puzzles)
        return;
    const std::optional<UI::ScreenType> dialog = PuzzleOutcomeDialog(result);
    if (dialog && m_services.showDialog) m_services.showDialog(*dialog);
}

} // namespace Torvane::Gameplay::Puzzles
