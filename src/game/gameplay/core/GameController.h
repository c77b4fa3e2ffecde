#pragma once

#include "engine/ChessBoard.h"
#include "game/gameplay/core/CachedPositionData.h"
#include "game/gameplay/core/CapturedPiece.h"
#include "game/gameplay/core/ChessPlayer.h"
#include "game/gameplay/core/EndGameResult.h"
#include "game/gameplay/core/GameConfig.h"
#include "game/gameplay/core/IEndGameValidator.h"
#include "game/gameplay/core/IGameBoardView.h"
#include "game/gameplay/core/RewindController.h"
#include "game/gameplay/data/ChessGameData.h"
#include "game/ui/ScreenType.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/Task.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Torvane::Gameplay::Core {

struct ReplayedGame;

// Names one turn of one game. Anything asked for on a turn (a computer move, a hint) carries the ticket
// and is dropped when the ticket is no longer current: the game was stopped, reset or restarted, or the
// board changed since.
struct TurnTicket {
    std::uint64_t gameEpoch = 0;
    std::uint64_t turnEpoch = 0;
    std::uint64_t positionHash = 0;
    friend bool operator==(const TurnTicket&, const TurnTicket&) = default;
};

// Runs one chess game: the game board, the two players, the mode's judge, the move history with its
// cursor, the legal-move tables the board view shows, and the saved-game record of the save slot. A
// concrete controller answers the questions of its screen (perspective, players, judge, slot, board view).
//
// Every move goes through one pipeline at a time: PlayMove accepts a move only from the player in turn,
// while no other move is in the pipeline, and only when it is one of the current legal moves.
//
// Threads: main thread only; the computer's search runs on the AI's worker.
class GameController : public Platform::Component {
public:
    using LegalMoveTable = std::array<std::vector<std::uint16_t>, 64>;

    static constexpr std::uint8_t NO_RESTRICTED_SOURCE = 66;
    // Plies forgotten at once when the history is full: the game goes on with its recent half.
    static constexpr int HISTORY_DROP = Data::REPETITIONS_LENGTH / 2;
    static constexpr double RESET_CLEAR_DELAY = 0.38;
    static constexpr double CHECK_SOUND_DELAY = 0.1;

    Platform::Event<> ev_OnGameStart;
    Platform::Event<> ev_OnGameStop;
    Platform::Event<EndGameResult> ev_OnGameFinished;
    Platform::Event<std::uint16_t> ev_OnGameUndo;
    Platform::Event<std::uint16_t> ev_OnGameMove;
    Platform::Event<std::uint8_t> ev_OnTurnExit;
    Platform::Event<std::uint8_t> ev_OnTurnEnter;
    Platform::Event<std::uint8_t, std::uint8_t> ev_OnTurnChanged;

    // ---- state
    const std::string& boardFEN() const { return m_boardFEN; }
    bool gameStarted() const { return m_gameStarted; }
    const std::vector<std::uint8_t>& capturablePieces() const { return m_capturablePieces; }
    const std::vector<std::uint8_t>& piecesWithMoves() const { return m_piecesWithMoves; }
    const std::vector<std::uint8_t>& opponentPiecesWithMoves() const { return m_opponentPiecesWithMoves; }
    const LegalMoveTable& legalMoves() const { return m_legalMoves; }
    const LegalMoveTable& opponentLegalMoves() const { return m_opponentLegalMoves; }
    int movesPlayedIndex() const { return m_movesPlayedIndex; }
    std::uint8_t sideToMove() const { return m_sideToMove; }
    std::uint8_t perspective() const { return m_perspective; }
    const EndGameResult& currentGameResult() const { return m_currentGameResult; }
    bool MoveValidationRunning() const { return m_moveValidationRunning; }
    ChessPlayer* player_white() const { return m_playerWhite.get(); }
    ChessPlayer* player_black() const { return m_playerBlack.get(); }
    const TorvaneEngine::ChessBoard& board() const { return *m_board; }
    std::uint16_t rectricted_move() const { return m_rectrictedMove; }
    std::uint8_t rectricted_source() const { return m_rectrictedSource; }
    bool AI_allowed() const { return m_aiAllowed; }
    // The position the kept history starts from (the game's start until a very long game drops plies).
    const std::string& historyStartFEN() const { return m_historyStartFEN; }
    std::span<const std::uint64_t> Repetitions() const;
    int repetition_index() const { return m_repetitionIndex; }
    bool IsMoveInPipeline() const { return m_moveInPipeline; }
    bool IsStartRunning() const { return m_startRoutine.IsRunning(); }

    // The scene's board view of this controller; none in a headless game.
    virtual IGameBoardView* boardView() const { return nullptr; }

    // ---- life cycle and saved game
    void StartGame();
    void ResetGame();
    void StopGame(bool clearData);
    void SaveGameState();
    void PrintFEN() const;

    template <class P>
    P* GetPlayerOfType(std::uint8_t color) const {
        ChessPlayer* player = color == 1 ? m_playerWhite.get() : color == 0 ? m_playerBlack.get() : nullptr;
        return dynamic_cast<P*>(player);
    }
    template <class C>
    C* OfType() {
        return dynamic_cast<C*>(this);
    }

    // ---- turns
    TurnTicket CurrentTicket() const;
    // The game is running and nothing has changed since the ticket was taken.
    bool IsCurrent(const TurnTicket& ticket) const;

    // ---- the move pipeline
    // False (and logged) when refused: not this player's turn, a move already in the pipeline, a game not
    // started, a blocked move (the hook OnMoveBlocked), or a move that is not legal now.
    bool PlayMove(std::uint16_t move, const ChessPlayer& fromPlayer);
    bool PlayMove(std::string_view uciText, const ChessPlayer& fromPlayer);
    bool IsMoveBlocked(std::uint16_t move) const;
    void RestrictMoveTo(std::uint16_t move) { m_rectrictedMove = move; }
    void ClearMoveRectriction() { m_rectrictedMove = 0; }
    void RestrictSourceTo(std::uint8_t square) { m_rectrictedSource = square; }
    void ClearSourceRestriction() { m_rectrictedSource = NO_RESTRICTED_SOURCE; }
    void SkipMoveValidation() { m_moveValidationSkip = true; }
    void GenerateMoves();
    void RefreshCapturablePieces();
    bool HasMoves(std::uint8_t displaySquare, bool& isOpponent) const;
    bool IsLegalMove(std::uint16_t move) const;
    bool IsOpponentMove(std::uint16_t move) const;
    bool IsPlayerInteractable(std::uint8_t color) const;
    bool HasPieceOnSquare(std::uint8_t square) const;
    ChessPlayer* GetPlayerInTurn() const;
    std::vector<std::uint16_t> AllLegalMoves() const;
    EndGameState GetEndGameState(std::uint8_t& winner) const;
    Platform::Task<> ValidateEndGame(bool load);
    void ProcessMove(std::uint16_t move, bool undo, std::uint8_t toMove);
    void PlayMoveSound(std::uint16_t move);
    std::vector<std::uint8_t> GetCheckingSquares() const;
    void ProcessCheckingSquares();
    void ProcessLastMove();
    std::uint16_t GetBookMove();

    // The hint of the player's own turn: a book move at once, else the hint search. onComplete(0) when no
    // game runs; onFailure when the search failed or its answer came for a position that is gone (the hint
    // is then not paid for).
    void RequestHintMove(std::function<void(std::uint16_t)> onComplete, std::function<void()> onFailure);

    // ---- history
    bool canUndo() const { return m_gamehistory.CanUndo(); }
    bool canRedo() const { return m_gamehistory.CanRedo(); }
    int historyIndex() const { return m_gamehistory.Index(); }
    int historyCount() const { return m_gamehistory.Count(); }
    Data::CachedPositionData GetHistoryValueAtIndex(int i) const;
    void SetHistoryIndex(int i) { m_gamehistory.SetIndex(i); }
    std::vector<std::uint16_t> GetPlayedMoves() const { return m_movesPlayed; }
    // After the move was made on the game board (and on the AI's board when it follows the game).
    void AddMoveToHistory(std::uint16_t move, std::uint8_t movedColor);
    bool Undo();
    bool Redo();

    // Crash-report breadcrumbs of the game; none when unset.
    void SetBreadcrumbSink(std::function<void(std::string_view)> sink) { m_breadcrumb = std::move(sink); }
    void Breadcrumb(std::string_view text) const;

protected:
    GameController();

    // ---- hooks
    virtual void OnStopGame(bool /*gameReset*/) {}
    virtual void OnStartGame() {}
    virtual void OnGameFinished(const EndGameResult& /*result*/) {}
    virtual void OnTurnChanged(std::uint8_t /*previous*/, std::uint8_t /*next*/) {}
    virtual void OnUndo(std::uint16_t /*move*/) {}
    virtual void OnMove(std::uint16_t /*move*/) {}
    virtual void OnMoveBlocked(std::uint16_t /*move*/) {}
    virtual bool CanUpdateMoveTableOnRewind() const { return true; }
    virtual std::uint8_t GetPerspective() const = 0;
    virtual UI::ScreenType GetAttachedScreen() const = 0;
    virtual std::int32_t GetSaveSlot() const = 0;
    virtual GameConfig GetGameConfig() = 0;
    virtual std::shared_ptr<IEndGameValidator> GetGameValidator() = 0;
    virtual bool CanUseAI() const = 0;

    void ResetGameState();
    void DeleteGameState();
    // Puts the game at the position after history entry `index` (-1 the start of the kept history) in one
    // step, without touching the played-move list; the board view is left to the caller. False when the
    // index is out of range or a kept move does not replay.
    bool JumpToHistoryIndex(int index);
    // False when the slot's record does not replay: it is dropped (and logged) and the board is reset.
    bool LoadGameState();

private:
    Platform::Routine I_StartGame(bool gameReset);
    Platform::Routine PlayMoveInternal(std::uint16_t move);
    void UpdateTurn();
    void AfterRewind();
    void FinishGame(const EndGameResult& result);
    void ApplySavedGame(const ReplayedGame& game, std::uint8_t playerPerspective);
    void DropSavedGame(const Data::ChessGameData& record, std::string_view reason);
    void LoadStartPosition();
    void CompactHistory(std::uint16_t pendingMove);
    void BumpTurn() { ++m_turnEpoch; }
    bool HasGamesData() const;

    std::string m_boardFEN;
    bool m_gameStarted = false;
    std::vector<std::uint8_t> m_capturablePieces;
    std::vector<std::uint8_t> m_piecesWithMoves;
    std::vector<std::uint8_t> m_opponentPiecesWithMoves;
    LegalMoveTable m_legalMoves;
    LegalMoveTable m_opponentLegalMoves;
    int m_movesPlayedIndex = -1;
    std::uint8_t m_sideToMove = 0;
    std::uint8_t m_perspective = 0;
    EndGameResult m_currentGameResult;
    bool m_moveValidationRunning = false;
    std::shared_ptr<ChessPlayer> m_playerWhite;
    std::shared_ptr<ChessPlayer> m_playerBlack;
    std::unique_ptr<TorvaneEngine::ChessBoard> m_board;
    RewindController<Data::CachedPositionData> m_gamehistory;
    std::shared_ptr<IEndGameValidator> m_gameValidator;
    std::vector<std::uint16_t> m_movesPlayed;
    TorvaneEngine::ChessBoard::MoveList m_rawMoves{};
    std::shared_ptr<Data::RepetitionTable> m_repetitions;
    int m_repetitionIndex = -1;
    bool m_moveValidationSkip = false;
    bool m_aiAllowed = false;
    std::uint16_t m_rectrictedMove = 0;
    std::uint8_t m_rectrictedSource = NO_RESTRICTED_SOURCE;

    std::string m_historyStartFEN;
    bool m_moveInPipeline = false;
    // The finishing path runs once per stored result.
    bool m_finishAnnounced = false;
    std::uint64_t m_gameEpoch = 0;
    std::uint64_t m_turnEpoch = 0;
    Platform::RoutineHandle m_startRoutine;
    Platform::RoutineHandle m_pipelineRoutine;
    Platform::TimerHandle m_checkSound;
    std::function<void(std::string_view)> m_breadcrumb;
};

} // namespace Torvane::Gameplay::Core
