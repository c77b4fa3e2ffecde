// The move pipeline, the legal-move tables and the end of the game.
#include "game/gameplay/core/GameController.h"

#include "ai/AIController.h"
#include "engine/MoveUtility.h"
#include "engine/NotationUtility.h"
#include "game/audio/AudioManager.h"
#include "game/data/manager/DataManager.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/gameplay/ai/AIBook.h"
#include "game/gameplay/ai/AIManager.h"
#include "game/gameplay/core/EndGameRules.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <bit>

#include <fmt/format.h>

namespace Torvane::Gameplay::Core {

using Audio::AudioChannel;
using Audio::AudioManager;
using Audio::AudioPlayMode;
using Audio::SoundType;
using TorvaneEngine::ChessBoard;
using TorvaneEngine::MoveFlag;
using TorvaneEngine::MoveUtility;
using TorvaneEngine::NotationUtility;
using TorvaneEngine::AI::AIController;

namespace {

// A switched feature is on in group B and every later group.
bool FeatureOn(Torvane::Data::ABTestId test) {
    // Without a data manager the feature counts as off.
    if (!Torvane::Data::DataManager::HasInstance()) return false;
    return static_cast<int>(Torvane::Data::DataManager::abTestData().GetABTest(test).Group) >=
           static_cast<int>(Torvane::Data::ABGroup::B);
}

SoundType MoveSound(std::uint16_t move) {
    const auto flag = static_cast<int>(MoveUtility::Get_flag(move));
    // The order of the tests decides the sound: flag 12 is a capture because 8 and above is tested
    // first, while only 4 to 7 fall through to the promotion sound.
    if (flag == 2 || flag == 3) return SoundType::Castling;
    if (flag >= 8) return SoundType::Capture;
    if (flag <= 1) return SoundType::Move;
    return SoundType::Promotion;
}

void AppendSources(const std::vector<std::uint16_t>& moves, std::vector<std::uint8_t>& sources) {
    for (const std::uint16_t move : moves) {
        // Keeps each source square once, in the order first met. The list is not cleared here, so
        // the caller must do that.
        const std::uint8_t from = MoveUtility::Get_square_from(move);
        if (std::find(sources.begin(), sources.end(), from) == sources.end()) sources.push_back(from);
    }
}

void FillTable(const std::vector<std::uint16_t>& moves, GameController::LegalMoveTable& table) {
    // Emptying the squares first keeps moves of the previous position from surviving on squares
    // that now have none.
    for (auto& square : table) square.clear();
    for (const std::uint16_t move : moves) table[MoveUtility::Get_square_from(move)].push_back(move);
}

// Squares of `color`'s men that a man of the other side attacks, in ascending order.
void AppendAttacked(const ChessBoard& board, std::uint8_t color, std::vector<std::uint8_t>& squares) {
    // The loop takes the lowest set bit and then clears it: a mask of 0b10100 yields square 2,
    // then square 4, then ends.
    std::uint64_t men = board.bitboards[color & 1];
    while (men != 0) {
        const auto square = static_cast<std::uint8_t>(std::countr_zero(men));
        men &= men - 1;
        if (board.GetAttackersForSquare(square, static_cast<std::uint8_t>(color ^ 1)) != 0)
            squares.push_back(square);
    }
}

} // namespace

// ---- entry

bool GameController::PlayMove(std::uint16_t move, const ChessPlayer& fromPlayer) {
    // A true result means that the pipeline was started, not that the move is finished. The
    // refusals change no game state; only the blocked case also notifies, through OnMoveBlocked.
    if (fromPlayer.playerColor() != m_sideToMove) {
        Platform::Log::Info("[GameController] this is not this player's turn");
        return false;
    }
    if (!m_gameStarted || m_startRoutine.IsRunning()) {
        Platform::Log::Info("[GameController] no game is running");
        return false;
    }
    if (m_moveInPipeline) {
        Platform::Log::Info("[GameController] a move is already being played");
        return false;
    }
    // Tested before legality, so a move outside the restriction is reported as blocked even when
    // it is also illegal.
    if (IsMoveBlocked(move)) {
        OnMoveBlocked(move);
        return false;
    }
    if (!IsLegalMove(move)) {
        Platform::Log::Info(fmt::format("[GameController] refused the move {} that is not legal here",
                                        MoveUtility::GetUCIMove(move)));
        return false;
    }
    // Raised before the routine starts, so this line can't undo a clearing done by the routine,
    // and a second request is refused from here on.
    m_moveInPipeline = true;
    m_pipelineRoutine = StartRoutine(PlayMoveInternal(move), "move_pipeline");
    return true;
}

bool GameController::PlayMove(std::string_view uciText, const ChessPlayer& fromPlayer) {
    // UCI text carries no capture or castling flag, so the board is passed along with it. A parsed
    // value of 0 can't be played, as IsLegalMove rejects it.
    return PlayMove(MoveUtility::ParseMove(uciText, *m_board), fromPlayer);
}

bool GameController::IsLegalMove(std::uint16_t move) const {
    // Looks only in the list of the move's source square, so the answer holds for the position
    // GenerateMoves last saw. Zero stands for no move.
    return move != 0 && ChessBoard::ContainsMove(m_legalMoves[MoveUtility::Get_square_from(move)], move);
}

bool GameController::IsMoveBlocked(std::uint16_t move) const {
    // A restricted move takes precedence over a restricted source square. For flags 0 to 3 and 8
    // only the two squares are compared, so a restriction from 12 to 28 with flag 1 also admits
    // flag 0. Other flags need the whole value to match, so a different promotion piece is
    // blocked.
    if (m_rectrictedMove != 0) {
        const auto flag = static_cast<int>(MoveUtility::Get_flag(m_rectrictedMove));
        if (flag < 4 || flag == 8)
            return MoveUtility::Get_square_from(move) != MoveUtility::Get_square_from(m_rectrictedMove) ||
                   MoveUtility::Get_square_to(move) != MoveUtility::Get_square_to(m_rectrictedMove);
        return move != m_rectrictedMove;
    }
    // A source of 64 or more means that no square is restricted.
    if (m_rectrictedSource < 64) return MoveUtility::Get_square_from(move) != m_rectrictedSource;
    return false;
}

// ---- the pipeline

Platform::Routine GameController::PlayMoveInternal(std::uint16_t move) {
    // Clears the pipeline flag however the routine ends (finished, killed by a reset, or failed).
    struct PipelineGuard {
        Platform::Handle<GameController> owner;
        std::uint64_t epoch;
        // The epoch test keeps a guard destroyed late from clearing the flag of a newer game, and
        // the handle covers a controller that is already gone.
        ~PipelineGuard() {
            GameController* controller = owner.Get();
            if (controller && controller->m_gameEpoch == epoch) controller->m_moveInPipeline = false;
        }
    };
    const PipelineGuard guard{Platform::Handle<GameController>::From(*this), m_gameEpoch};
    const std::uint64_t epoch = m_gameEpoch;

    // Read before the first suspension, so the record and the view both get the side that made
    // this move.
    const std::uint8_t mover = m_sideToMove;
    // A refused move ends the routine before anything is recorded or shown; the guard lowers the
    // flag.
    if (!m_board->MakeMove(move)) co_return;
    BumpTurn();
    m_boardFEN = NotationUtility::GenerateFEN(*m_board);
    // Reset for this move, so a skip asked for during an earlier one does not shorten the wait
    // below.
    m_moveValidationSkip = false;
    m_moveValidationRunning = true;

    if (m_aiAllowed) {
        // A search uses the AI's board, so it is aborted and polled every 0.05 seconds until it
        // has stopped. Only then is the move made there.
        if (AIController::IsBusy()) {
            AIController::AbortAISearch();
            while (AIController::IsBusy()) co_await Platform::WaitForSecondsRealtime{0.05};
        }
        co_await Platform::NextFrame{};
        AIController::MakeMoveInBoard(move);
        co_await Platform::NextFrame{};
    }

    // Both boards must hold the move by now: the history stores the hash after it, and a
    // compaction replays it on both. The tables are rebuilt before the listeners run, so they see
    // the new position's moves while m_sideToMove still names the mover.
    AddMoveToHistory(move, mover);
    ProcessMove(move, false, mover);
    GenerateMoves();
    ev_OnGameMove.Raise(move);
    OnMove(move);
    // A listener may have reset the game, and the rest of this routine belongs to the old one.
    if (m_gameEpoch != epoch) co_return;

    co_await Platform::NextFrame{};
    const Platform::Task<> validation = ValidateEndGame(true);
    const std::uint64_t turn = m_turnEpoch;
    // The running flag is lowered only if the turn is still the one judged, so a late completion
    // can't touch the state of a later move.
    validation.ContinueWith([owner = Platform::Handle<GameController>::From(*this), turn] {
        if (GameController* controller = owner.Get(); controller && controller->m_turnEpoch == turn)
            controller->m_moveValidationRunning = false;
    });
    // A skip ends the wait, not the judgement: the task goes on and may still apply its result
    // while the turn is unchanged.
    Platform::WaitUntil judged{
        [this, validation] { return m_moveValidationSkip || validation.IsCompleted(); }};
    co_await judged;
    if (m_gameEpoch != epoch) co_return;

    // The record holds no side to move, so it is written before the turn passes; the next player may then
    // answer at once.
    SaveGameState();
    // PlayMove refuses moves while this flag is up, so a player who answers from inside
    // OnTurnEnter would be turned away if it were lowered after UpdateTurn.
    m_moveInPipeline = false;
    UpdateTurn();
}

void GameController::UpdateTurn() {
    const std::uint8_t previous = m_sideToMove;
    if (ChessPlayer* player = GetPlayerInTurn()) player->OnTurnExit();
    ev_OnTurnExit.Raise(previous);
    // The tables already describe the side to move next. If it has no move, no turn begins and
    // m_sideToMove stays with the last mover.
    if (m_piecesWithMoves.empty()) return;
    m_sideToMove = m_board->sideToMove;
    if (ChessPlayer* player = GetPlayerInTurn()) player->OnTurnEnter();
    ev_OnTurnEnter.Raise(m_sideToMove);
    OnTurnChanged(previous, m_sideToMove);
    ev_OnTurnChanged.Raise(previous, m_sideToMove);
}

// The last argument is the side that made the move, in both directions. The board must already be
// updated, since the check sound is chosen from it; an undo is silent.
void GameController::ProcessMove(std::uint16_t move, bool undo, std::uint8_t toMove) {
    IGameBoardView* view = boardView();
    if (undo) {
        if (view) view->UndoMove(move, toMove);
        return;
    }
    if (view) view->MakeMove(move, toMove);
    PlayMoveSound(move);
}

void GameController::PlayMoveSound(std::uint16_t move) {
    if (!AudioManager::HasInstance()) return;
    AudioManager::Play(MoveSound(move), AudioChannel::Sfx, AudioPlayMode::OneShot);
    if (m_board->InCheck(0) || m_board->InCheck(1)) {
        // Cancelling the pending sound keeps two quick checks from playing it twice. The audio
        // manager is tested again when the delay ends because it may be gone by then.
        m_checkSound.Cancel();
        m_checkSound = Invoke(CHECK_SOUND_DELAY, [] {
            if (AudioManager::HasInstance())
                AudioManager::Play(SoundType::Check, AudioChannel::Sfx, AudioPlayMode::OneShot);
        });
    }
}

// ---- tables

void GameController::GenerateMoves() {
    m_rawMoves.fill(0);
    const int last = m_board->GenerateMoves(m_rawMoves, true);
    // Legality is worked out on a copy, so the live board is left alone and the side can be
    // flipped below.
    ChessBoard copy = *m_board;
    const std::vector<std::uint16_t> legal =
        MoveUtility::GetLegalMoves(ChessBoard::GeneratedMoves(m_rawMoves, last), copy);

    if (FeatureOn(Torvane::Data::ABTestId::OPPONENT_PIECES_MOVES)) {
        // The raw buffer can be reused because the first side's legal moves already sit in their
        // own vector.
        m_rawMoves.fill(0);
        m_opponentPiecesWithMoves.clear();
        // Gives the other side the turn in the same position, which yields the moves it would have
        // if it could play now.
        copy.FlipSide();
        const int opponentLast = copy.GenerateMoves(m_rawMoves, true);
        const std::vector<std::uint16_t> opponent =
            MoveUtility::GetLegalMoves(ChessBoard::GeneratedMoves(m_rawMoves, opponentLast), copy);
        AppendSources(opponent, m_opponentPiecesWithMoves);
        FillTable(opponent, m_opponentLegalMoves);
    } else {
        m_opponentPiecesWithMoves.clear();
    }

    m_piecesWithMoves.clear();
    AppendSources(legal, m_piecesWithMoves);
    FillTable(legal, m_legalMoves);
    m_rawMoves.fill(0);
    RefreshCapturablePieces();
}

void GameController::RefreshCapturablePieces() {
    // Cleared before the feature test, so a switched-off feature leaves an empty list rather than
    // the squares of an older position.
    m_capturablePieces.clear();
    if (!FeatureOn(Torvane::Data::ABTestId::HIGHLIGHT_CAPTURABLE_PIECES)) return;
    const std::uint8_t side = m_board->sideToMove;
    // The men of the side to move that are under attack come first, then the other side's. Each
    // group depends on its own preference.
    if (Torvane::Data::GamePreferences::HighlightSelfCapturablePieces())
        AppendAttacked(*m_board, side, m_capturablePieces);
    if (Torvane::Data::GamePreferences::HighlightOpponentCapturablePieces())
        AppendAttacked(*m_board, static_cast<std::uint8_t>(side ^ 1), m_capturablePieces);
}

std::vector<std::uint16_t> GameController::AllLegalMoves() const {
    std::vector<std::uint16_t> moves;
    // The result is grouped by source square, not in the order of generation.
    for (const auto& square : m_legalMoves) moves.insert(moves.end(), square.begin(), square.end());
    return moves;
}

bool GameController::HasMoves(std::uint8_t displaySquare, bool& isOpponent) const {
    isOpponent = false;
    // Black's view is the board turned round, so display square 10 becomes 63 - 10 = 53. The mask
    // keeps the subtraction within 0 to 63; in the other view the square is used as given.
    const auto square =
        static_cast<std::uint8_t>(m_perspective == 0 ? 63 - (displaySquare & 63) : displaySquare);
    if (m_rectrictedMove != 0 && square != MoveUtility::Get_square_from(m_rectrictedMove)) return false;
    if (m_rectrictedSource < 64 && square != m_rectrictedSource) return false;
    const auto has = [square](const std::vector<std::uint8_t>& squares) {
        return std::find(squares.begin(), squares.end(), square) != squares.end();
    };
    if (has(m_piecesWithMoves)) return true;
    if (has(m_opponentPiecesWithMoves)) {
        // Set even when the answer is false. An opponent's piece counts only while the player in
        // turn is interactable.
        isOpponent = true;
        return IsPlayerInteractable(m_sideToMove);
    }
    return false;
}

bool GameController::IsOpponentMove(std::uint16_t move) const {
    const auto& moves = m_opponentLegalMoves[MoveUtility::Get_square_from(move)];
    return std::find(moves.begin(), moves.end(), move) != moves.end();
}

bool GameController::IsPlayerInteractable(std::uint8_t color) const {
    // Color 1 is White and any other value is taken as Black.
    const ChessPlayer* player = color == 1 ? m_playerWhite.get() : m_playerBlack.get();
    return player != nullptr && player->IsInteractable();
}

bool GameController::HasPieceOnSquare(std::uint8_t square) const {
    // The range test comes first to keep the index inside the board; values below 2 do not count
    // as a piece.
    return square < 64 && m_board->boardPieces[square] >= 2;
}

ChessPlayer* GameController::GetPlayerInTurn() const {
    // Follows the controller's m_sideToMove, not the board's, so it still gives the mover until
    // UpdateTurn or AfterRewind passes the turn.
    return m_sideToMove == 1 ? m_playerWhite.get() : m_playerBlack.get();
}

std::vector<std::uint8_t> GameController::GetCheckingSquares() const {
    using TorvaneEngine::ChessPiece;
    const std::uint8_t side = m_board->sideToMove;
    const std::uint64_t king = m_board->GetBitboard(side, ChessPiece::King);
    // Without a king bit the square computed below would be 64, which is off the board.
    if (m_board->bitboards[ChessPiece::King] == 0 || king == 0) return {};
    std::uint64_t attackers = m_board->GetKingAttackers(side);
    if (attackers == 0) return {};
    // The king's square leads and the attackers follow in ascending order: a king on 4 attacked
    // from 12 and 52 gives 4, 12, 52.
    std::vector<std::uint8_t> squares{static_cast<std::uint8_t>(std::countr_zero(king))};
    while (attackers != 0) {
        squares.push_back(static_cast<std::uint8_t>(std::countr_zero(attackers)));
        attackers &= attackers - 1;
    }
    return squares;
}

void GameController::ProcessCheckingSquares() {
    if (IGameBoardView* view = boardView()) view->SetBoardCheckingSquares(GetCheckingSquares());
}

void GameController::ProcessLastMove() {
    IGameBoardView* view = boardView();
    if (!view) return;
    // The mark is removed first with 255, which is no square, so an early end leaves nothing
    // stale. A new mark is set only when the viewing side is to move, which makes it the
    // opponent's last move.
    view->SetBoardLastMove(255, 255);
    const std::uint16_t move = m_gamehistory.CurrentElement().LastMove;
    if (m_board->sideToMove == m_perspective && move != 0)
        view->SetBoardLastMove(MoveUtility::Get_square_from(move), MoveUtility::Get_square_to(move));
}

std::uint16_t GameController::GetBookMove() {
    return AI::AIBook::GetBookMove(*m_board);
}

// ---- end of the game

EndGameState GameController::GetEndGameState(std::uint8_t& winner) const {
    // Whether the side to move has a move is read from the table, so GenerateMoves must have run
    // for this board first.
    return EndGameRules::Judge(*m_board, !m_piecesWithMoves.empty(), Repetitions(), winner);
}

Platform::Task<> GameController::ValidateEndGame(bool load) {
    if (!HasGamesData()) co_return;
    Torvane::Data::GamesData& games = Torvane::Data::DataManager::gamesData();
    const std::int32_t slot = GetSaveSlot();
    if (!games.Exists(slot)) co_return;
    Data::ChessGameData record = games.Find(slot);

    // A result already stored is reused without asking the validator again.
    if (record.endGameResult.GameFinished() && load) {
        m_currentGameResult = record.endGameResult;
        games.SetGame(record);
        games.Save();
        FinishGame(m_currentGameResult);
        co_return;
    }
    if (!m_gameValidator) co_return;

    const auto owner = Platform::Handle<GameController>::From(*this);
    // Both epochs are taken before the wait so they can be compared after it. The local shared
    // pointer keeps the validator alive even if the member is replaced meanwhile.
    const std::uint64_t epoch = m_gameEpoch;
    const std::uint64_t turn = m_turnEpoch;
    const std::shared_ptr<IEndGameValidator> validator = m_gameValidator;
    const EndGameResult result = co_await validator->ValidateGame(*this, m_perspective);
    // A judgement that outlived its position (the game stopped or reset, the board changed, the controller
    // or the data gone) is dropped.
    if (!owner.Get() || m_gameEpoch != epoch || m_turnEpoch != turn || !HasGamesData()) co_return;
    m_currentGameResult = result;
    if (!result.GameFinished()) {
        // Rearms the announcement, so a game that goes on after an undo can be announced when it
        // ends again.
        m_finishAnnounced = false;
        co_return;
    }
    record.endGameResult = result;
    // Fetched anew because the reference taken before the wait may no longer be valid.
    Torvane::Data::GamesData& current = Torvane::Data::DataManager::gamesData();
    current.SetGame(record);
    current.Save();
    FinishGame(result);
}

void GameController::FinishGame(const EndGameResult& result) {
    if (m_finishAnnounced) return;
    // Set before the callbacks, so one that leads back here does not announce the end twice.
    m_finishAnnounced = true;
    if (IGameBoardView* view = boardView()) view->ProcessGameEnding(result);
    ev_OnGameFinished.Raise(result);
    OnGameFinished(result);
}

// ---- hints

void GameController::RequestHintMove(std::function<void(std::uint16_t)> onComplete,
                                     std::function<void()> onFailure) {
    if (!m_gameStarted) {
        Platform::Log::Warning("[AI Hint] Can't execute hint when the game state is not available");
        // Without a running game the completion callback gets 0, not the failure callback, so
        // callers must accept 0 as no move.
        if (onComplete) onComplete(0);
        return;
    }
    // The book is asked first and needs no AI; its move is used only if it is legal here.
    if (const std::uint16_t book = GetBookMove(); book != 0 && IsLegalMove(book)) {
        const std::string line =
            fmt::format("[AI] Hint book move: {} | board: {}", MoveUtility::GetUCIMove(book), m_boardFEN);
        Platform::Log::Info(line);
        Breadcrumb(line);
        if (onComplete) onComplete(book);
        return;
    }
    // The hint searches the AI's board, which follows only a game that uses the AI.
    if (!m_aiAllowed || !AI::AIManager::HasInstance()) {
        if (onFailure) onFailure();
        return;
    }
    // The answer arrives later, so the ticket ties it to this position and the handle detects a
    // controller that is gone.
    const TurnTicket ticket = CurrentTicket();
    const auto owner = Platform::Handle<GameController>::From(*this);
    // Shared because both callbacks below need the same failure function.
    auto fail = std::make_shared<std::function<void()>>(std::move(onFailure));
    AI::AIManager::GetHintMove(
        [owner, ticket, onComplete = std::move(onComplete), fail](std::uint16_t move) {
            GameController* controller = owner.Get();
            // The ticket is tested before legality, since a move found for an older position could
            // happen to be legal in this one.
            if (controller && controller->IsCurrent(ticket) && controller->IsLegalMove(move)) {
                if (onComplete) onComplete(move);
                return;
            }
            Platform::Log::Info("[AI Hint] dropped a hint for a position that is gone");
            if (*fail) (*fail)();
        },
        [fail] {
            if (*fail) (*fail)();
        });
}

} // namespace Torvane::Gameplay::Core
