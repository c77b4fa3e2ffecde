/*
 * Carries a game through starting, resetting, stopping, saving and resuming. StartGame and
 * ResetGame both launch the I_StartGame routine, which empties the state, loads a saved or
 * starting position, seats the players, waits for the verdict on the position and only then opens
 * the game. A saved game is a start position, a move list and a cursor, and resuming replays it
 * move by move. The board, the history, the hash table and the AI's own board have to advance and
 * step back together.
 */
#include "game/gameplay/core/GameController.h"

#include "ai/AIController.h"
#include "engine/MoveUtility.h"
#include "engine/NotationUtility.h"
#include "game/data/manager/DataManager.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/gameplay/core/ChessFENProvider.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/gameplay/core/SavedGameReplay.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include <fmt/format.h>

namespace Torvane::Gameplay::Core {

using TorvaneEngine::ChessBoard;
using TorvaneEngine::MoveUtility;
using TorvaneEngine::NotationUtility;
using TorvaneEngine::AI::AIController;

// The hash table is allocated once and later refilled in place, because the history entries share
// it.
GameController::GameController()
    : m_board(std::make_unique<ChessBoard>()), m_repetitions(std::make_shared<Data::RepetitionTable>()),
      m_historyStartFEN(ChessBoard::FEN_INITIAL_POSITION) {
    m_repetitions->fill(0);
    m_board->LoadPosition();
}

std::span<const std::uint64_t> GameController::Repetitions() const {
    // The index names the last entry in use: 4 gives the first five hashes, -1 an empty span.
    // Hashes beyond it, such as those of moves taken back, are left out.
    const int count = m_repetitionIndex + 1;
    return std::span<const std::uint64_t>(*m_repetitions)
        .first(static_cast<std::size_t>(count < 0 ? 0 : count));
}

bool GameController::HasGamesData() const {
    return Torvane::Data::DataManager::HasInstance();
}

void GameController::Breadcrumb(std::string_view text) const {
    if (m_breadcrumb) m_breadcrumb(text);
}

void GameController::PrintFEN() const {
    if (!m_board) {
        Platform::Log::Warning("board null");
        return;
    }
    Platform::Log::Info(m_boardFEN);
}

// ---- turns

TurnTicket GameController::CurrentTicket() const {
    // The hash alone cannot tell apart two games that reach the same position; the epochs, both
    // raised by ResetGameState, can.
    return {m_gameEpoch, m_turnEpoch, m_board->hash};
}

bool GameController::IsCurrent(const TurnTicket& ticket) const {
    return m_gameStarted && ticket == CurrentTicket();
}

// ---- life cycle

void GameController::StartGame() {
    if (m_gameStarted || m_startRoutine.IsRunning()) return;
    m_startRoutine = StartRoutine(I_StartGame(false), "game_start");
}

void GameController::ResetGame() {
    // The opposite condition to StartGame, which needs that no game is running. Both ignore a call
    // while the start routine runs, so two setups never interleave.
    if (!m_gameStarted || m_startRoutine.IsRunning()) return;
    m_startRoutine = StartRoutine(I_StartGame(true), "game_start");
}

void GameController::StopGame(bool clearData) {
    // Killed first, so that a half-done setup cannot resume on the state cleared below. If the
    // game had not started yet, no stop hook or event follows.
    m_startRoutine.Kill();
    if (IGameBoardView* view = boardView()) view->ClearState();
    if (m_gameStarted) {
        OnStopGame(false);
        ev_OnGameStop.Raise();
    }
    if (clearData)
        DeleteGameState();
    else
        ResetGameState();
    m_gameStarted = false;
}

Platform::Routine GameController::I_StartGame(bool gameReset) {
    OnStopGame(gameReset);
    co_await Platform::NextFrame{};

    IGameBoardView* view = boardView();
    if (view) view->SetUseAnimations(true);
    // Runs before m_aiAllowed and the judge are replaced, so it still aborts the search and clears
    // the judge of the previous game.
    ResetGameState();
    m_aiAllowed = CanUseAI();
    if (!gameReset) m_perspective = GetPerspective();
    m_gameValidator = GetGameValidator();
    if (m_gameValidator) m_gameValidator->Init();

    // A reset skips the saved record, which the SaveGameState call at the end then replaces. If
    // loading fails, the start position is used instead.
    const bool loaded = !gameReset && HasGamesData() &&
                        Torvane::Data::DataManager::gamesData().Exists(GetSaveSlot()) && LoadGameState();
    if (!loaded) {
        LoadStartPosition();
        if (gameReset) {
            if (view) view->ClearState();
            co_await Platform::WaitForSeconds{RESET_CLEAR_DELAY};
        }
        // Asked for again because the view may have changed during the wait.
        view = boardView();
        if (view) view->SetState(m_boardFEN, m_perspective, {}, gameReset ? -1 : view->CaptureIndex());
    }

    m_sideToMove = m_board->sideToMove;
    GenerateMoves();

    if (!gameReset || !m_playerWhite || !m_playerBlack) {
        GameConfig config = GetGameConfig();
        // With perspective 0 the config's playerWhite becomes m_playerBlack, and so gets colour 0
        // below.
        m_playerWhite = m_perspective == 1 ? config.playerWhite : config.playerBlack;
        m_playerBlack = m_perspective == 1 ? config.playerBlack : config.playerWhite;
    }
    if (!m_playerWhite || !m_playerBlack) {
        Platform::Log::Error("[GameController] the game has no players");
        co_return;
    }
    m_playerBlack->Init(this, 0);
    m_playerWhite->Init(this, 1);
    co_await Platform::NextFrame{};

    // The argument is true for every start that is not a reset, fresh games included. The players
    // are not told of the game until this task has completed.
    const Platform::Task<> validation = ValidateEndGame(!gameReset);
    co_await Platform::NextFrame{};
    Platform::WaitUntil judged{[validation] { return validation.IsCompleted(); }};
    co_await judged;

    m_playerBlack->OnBeginGame();
    m_playerWhite->OnBeginGame();
    OnStartGame();
    ev_OnGameStart.Raise();
    // Set after the start event, so on a first start its handlers still see gameStarted() as
    // false. The turn opens last, because a player may move at once and PlayMove refuses moves
    // before this flag is set.
    m_gameStarted = true;
    SaveGameState();
    if (ChessPlayer* player = GetPlayerInTurn()) player->OnTurnEnter();
}

void GameController::LoadStartPosition() {
    std::string fen = ChessFENProvider::GetStartingFEN();
    std::string fault;
    auto position = NotationUtility::TryParseFEN(fen, &fault);
    if (!position) {
        Platform::Log::Warning(fmt::format(
            "[GameController] the starting position \"{}\" is not readable ({}); the game starts from the "
            "initial position",
            fen, fault));
        position = NotationUtility::TryParseFEN(ChessBoard::FEN_INITIAL_POSITION);
    }
    m_board->LoadPosition(*position);
    // Written back from the board, so the stored FEN has the generator's form and matches the
    // position even after the fallback.
    m_boardFEN = NotationUtility::GenerateFEN(*m_board);
    m_historyStartFEN = m_boardFEN;
    if (m_aiAllowed) AIController::NewGame(m_boardFEN);
}

void GameController::ResetGameState() {
    // A suspended move must not go on against the emptied tables; the two flags are cleared by
    // hand so that a move cut off midway does not leave them set.
    m_pipelineRoutine.Kill();
    m_checkSound.Cancel();
    m_moveInPipeline = false;
    m_moveValidationRunning = false;
    m_currentGameResult = EndGameResult::NONE();
    m_finishAnnounced = false;
    m_gamehistory.Clear();
    m_movesPlayed.clear();
    m_rawMoves.fill(0);
    m_repetitions->fill(0);
    for (auto& moves : m_legalMoves) moves.clear();
    for (auto& moves : m_opponentLegalMoves) moves.clear();
    m_piecesWithMoves.clear();
    m_opponentPiecesWithMoves.clear();
    m_capturablePieces.clear();
    if (m_aiAllowed) AIController::AbortAISearch();
    if (m_gameValidator) m_gameValidator->ClearData();
    m_board->LoadPosition(ChessBoard::FEN_INITIAL_POSITION);
    m_historyStartFEN = std::string(ChessBoard::FEN_INITIAL_POSITION);
    m_rectrictedMove = 0;
    m_movesPlayedIndex = -1;
    m_repetitionIndex = -1;
    m_rectrictedSource = NO_RESTRICTED_SOURCE;
    // Makes every ticket handed out before this point stale.
    ++m_gameEpoch;
    BumpTurn();
    if (m_playerWhite) m_playerWhite->ResetData();
    if (m_playerBlack) m_playerBlack->ResetData();
}

void GameController::DeleteGameState() {
    ResetGameState();
    if (HasGamesData()) {
        Torvane::Data::GamesData& games = Torvane::Data::DataManager::gamesData();
        games.Remove(GetSaveSlot());
        games.Save();
    }
    Torvane::Data::GamePreferences::SetSelectedModeIndex(Torvane::Data::GamePreferences::NONE_INDEX);
}

// ---- saved game

void GameController::SaveGameState() {
    if (!HasGamesData()) return;
    Data::ChessGameData data;
    data.id = GetSaveSlot();
    data.targetScreen = GetAttachedScreen();
    data.targetGameMode =
        GameplayManager::HasInstance() ? GameplayManager::Instance()->selectedGameMode() : GameMode::None;
    data.moves.reserve(m_movesPlayed.size());
    for (const std::uint16_t move : m_movesPlayed) data.moves.push_back(MoveUtility::GetUCIMove(move));
    data.endGameResult = m_currentGameResult;
    // The position the move list starts from, so that a resumed game replays its own moves.
    data.fen = m_historyStartFEN;
    data.moveIndex = m_movesPlayedIndex;
    data.playerPerspective = m_perspective;
    Torvane::Data::GamesData& games = Torvane::Data::DataManager::gamesData();
    games.SetGame(data);
    games.Save();
    Torvane::Data::DataManager::offlineMenuData().Save();
}

void GameController::DropSavedGame(const Data::ChessGameData& record, std::string_view reason) {
    Platform::Log::Warning(fmt::format("[GameController] dropped the saved game of slot {} ({}): {}",
                                       GetSaveSlot(), reason, SavedGameReplay::Describe(record)));
    Torvane::Data::GamesData& games = Torvane::Data::DataManager::gamesData();
    // Saved at once, so the next start does not try the same unreadable record again.
    games.Remove(GetSaveSlot());
    games.Save();
}

bool GameController::LoadGameState() {
    const Data::ChessGameData record = Torvane::Data::DataManager::gamesData().Find(GetSaveSlot());
    std::string reason;
    try {
        const auto game = SavedGameReplay::Replay(record, ChessFENProvider::GetStartingFEN(), reason);
        if (game) {
            ApplySavedGame(*game, record.playerPerspective);
            return true;
        }
    } catch (const std::exception& e) {
        reason = e.what();
    }
    DropSavedGame(record, reason);
    // ApplySavedGame can throw midway, with some moves already on the board and in the history.
    ResetGameState();
    return false;
}

void GameController::ApplySavedGame(const ReplayedGame& game, std::uint8_t playerPerspective) {
    m_perspective = playerPerspective;
    m_board->LoadPosition(game.startFEN);
    m_historyStartFEN = game.startFEN;
    if (m_aiAllowed) AIController::NewGame(game.startFEN);

    std::vector<CapturedPiece> captures;
    int captureIndex = -1;
    for (const std::uint16_t move : game.moves) {
        const std::uint8_t mover = m_board->sideToMove;
        // Must be looked up before MakeMove, while the captured piece is still on the board; the
        // mover is read early for the same reason.
        const CapturedPiece victim = SavedGameReplay::FindVictim(*m_board, move);
        if (!m_board->MakeMove(move)) throw std::runtime_error("a replayed move was refused");
        if (m_aiAllowed) AIController::MakeMoveInBoard(move);
        AddMoveToHistory(move, mover);
        if (victim.IsValid()) {
            captures.push_back(victim);
            ++captureIndex;
        }
    }

    // The moves beyond the stored cursor are taken back; a very long game may have dropped its oldest plies.
    const int dropped = static_cast<int>(game.moves.size()) - m_gamehistory.Count();
    // Translates the stored cursor into the shortened history. With 600 moves replayed and 344
    // kept, 256 are dropped, so cursor 590 becomes 334; a cursor of 100 would fall below the start
    // and becomes -1.
    const int target = std::max(-1, game.moveIndex - dropped);
    while (m_gamehistory.Index() > target) {
        Data::CachedPositionData entry;
        if (!m_gamehistory.RewindBackward(entry) || !m_board->UnMakeMove(entry.LastMove)) break;
        if (m_aiAllowed) AIController::UnMakeMoveInBoard(entry.LastMove);
        // The hash stays in the table but falls outside Repetitions().
        --m_repetitionIndex;
        if (CanUpdateMoveTableOnRewind() && m_movesPlayedIndex >= 0 &&
            m_movesPlayedIndex < static_cast<int>(m_movesPlayed.size()))
            m_movesPlayed.erase(m_movesPlayed.begin() + m_movesPlayedIndex);
        --m_movesPlayedIndex;
        // Index of the move just taken back in the full game: in the same example, stepping from
        // 343 to 342 gives 342 + 1 + 256 = 599, the last of 600. If it was a capture, only the
        // index drops; the view still receives the whole list.
        const int ply = m_gamehistory.Index() + 1 + dropped;
        if (ply >= 0 && ply < static_cast<int>(game.victims.size()) &&
            game.victims[static_cast<std::size_t>(ply)].IsValid())
            --captureIndex;
    }

    m_boardFEN = NotationUtility::GenerateFEN(*m_board);
    if (IGameBoardView* view = boardView()) view->SetState(m_boardFEN, m_perspective, captures, captureIndex);
}

} // namespace Torvane::Gameplay::Core
