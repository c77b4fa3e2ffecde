#pragma once

#include "game/gameplay/common/EndGameServices.h"
#include "game/gameplay/core/BoardRendererView.h"
#include "game/gameplay/core/GameController.h"
#include "game/gameplay/core/GameMode.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace Torvane::Gameplay::Board {
class GameplayBoardRenderer;
}

namespace Torvane::Gameplay::Common {

class HumanPlayer;
class IPlayerInputHandler;

// The game controller of the play screen, for every game mode: it turns the board's taps into selections,
// warnings and moves of the player in turn, asks for promotions and hints, takes back whole turns, keeps
// the highlights in step with the turn and turns the board between turns of a two-player game. Squares
// from the board view are display squares; everything else speaks engine squares.
//
// Threads: main thread only.
class GameplayGameController final : public Core::GameController {
public:
    static constexpr std::uint8_t NO_SQUARE = 255;
    static constexpr double UNDO_STEP_DELAY = 0.15;
    static constexpr double UNDO_SAVE_DELAY = 0.12;
    static constexpr double ORIENTATION_DELAY = 0.55;
    static constexpr double HIGHLIGHT_DELAY = 0.25;

    // What the puzzles and the lessons plug in for their mode: the opponent of the player, the judge (a
    // new one per game) and the colour at the bottom.
    struct PlayModeHooks {
        std::shared_ptr<Core::ChessPlayer> opponent;
        std::function<std::shared_ptr<Core::IEndGameValidator>()> validator;
        std::function<std::uint8_t()> perspective;
    };

    GameplayGameController();
    ~GameplayGameController() override;

    // ---- scene wiring
    void SetBoardRenderer(Platform::Handle<Board::GameplayBoardRenderer> renderer);
    Board::GameplayBoardRenderer* boardRenderer() const;
    Core::IGameBoardView* boardView() const override;
    void SetPlayModeHooks(GameMode mode, PlayModeHooks hooks);
    void SetEndGameServices(EndGameServices services) { m_endGameServices = std::move(services); }
    const EndGameServices& endGameServices() const { return m_endGameServices; }
    // Told about every won game against the computer (the hint unlocks).
    void SetVictoryListener(std::function<void()> listener) { m_onVictory = std::move(listener); }

    // ---- state
    bool UndoRunning() const { return m_undoRunning; }
    std::uint8_t square_piece_selected() const { return m_squarePieceSelected; }
    std::uint8_t square_tutorial_hand_mark() const { return m_squareHandMark; }
    GameMode Mode() const;
    std::uint8_t GetOwnColor() const;

    // ---- operations of the screens
    void UndoTurn();
    void RequestHintMove(std::function<void(std::uint16_t)> onComplete, std::function<void()> onFailure);
    // Shows the hint of a move that is legal now; false (nothing shown, nothing to pay) otherwise.
    bool DisplayHintMove(std::uint16_t move);
    void RequestPromotion(std::span<const std::uint16_t> promotionMoves);
    // The promotion dialog's answer; ignored unless it is one of the moves asked for.
    void SetPromotionMove(std::uint16_t move);
    const std::vector<std::uint16_t>& PendingPromotion() const { return m_pendingPromotion; }
    void DisplayPieceMoves(std::uint8_t displaySquare);
    void DisplayPieceMovesIfAvailable();
    void EnableHandMark(std::uint8_t square);
    void DisableHandMark();
    void ClearBoardPieceState();

protected:
    void OnStartGame() override;
    void OnStopGame(bool gameReset) override;
    void OnGameFinished(const Core::EndGameResult& result) override;
    void OnTurnChanged(std::uint8_t previous, std::uint8_t next) override;
    void OnUndo(std::uint16_t move) override;
    void OnMoveBlocked(std::uint16_t move) override;
    std::uint8_t GetPerspective() const override;
    UI::ScreenType GetAttachedScreen() const override { return UI::ScreenType::Game; }
    std::int32_t GetSaveSlot() const override { return 0; }
    Core::GameConfig GetGameConfig() override;
    std::shared_ptr<Core::IEndGameValidator> GetGameValidator() override;
    bool CanUseAI() const override;

private:
    void OnPieceTap(std::uint8_t displaySquare, std::uint8_t pieceColor);
    void OnSquareTap(std::uint8_t displaySquare);
    void OnPieceReleased(std::uint8_t displaySquare, std::uint8_t pieceColor);
    void OnSquareReleased(std::uint8_t displaySquare);
    void OnMoveProcessed(std::uint16_t move, bool isUndo);
    void OnMoveTap(std::uint16_t move);
    void OnPreferencesSaved();
    bool TakesTaps() const;
    void CallPlayerInput(const std::function<void(IPlayerInputHandler&)>& action) const;
    void WarnSquare(std::uint8_t displaySquare);
    void ProcessPiecesWithMoves();
    void ProcessCapturablePieces();
    void ClearSelectedPieceSquare();
    void UpdateLocalOrientation();
    void SetOrientation(bool flipped, bool animate);
    void HideMoves();
    std::uint8_t ToEngine(std::uint8_t displaySquare) const;
    Platform::Routine I_UndoTurn();

    Platform::Handle<Board::GameplayBoardRenderer> m_boardRenderer;
    mutable Core::BoardRendererView m_view;
    bool m_undoRunning = false;
    std::uint8_t m_squarePieceSelected = NO_SQUARE;
    std::uint8_t m_squareHandMark = NO_SQUARE;
    std::shared_ptr<HumanPlayer> m_humanVsAiHuman;
    std::shared_ptr<Core::ChessPlayer> m_humanVsAiComputer;
    std::shared_ptr<HumanPlayer> m_humanWhite;
    std::shared_ptr<HumanPlayer> m_humanBlack;
    std::shared_ptr<HumanPlayer> m_puzzleHuman;
    std::shared_ptr<HumanPlayer> m_tutorialHuman;
    std::array<PlayModeHooks, 2> m_modeHooks;
    EndGameServices m_endGameServices;
    std::function<void()> m_onVictory;
    std::vector<std::uint16_t> m_pendingPromotion;
    std::vector<Platform::EventSubscription> m_subscriptions;
    Platform::RoutineHandle m_undoRoutine;
    Platform::TimerHandle m_orientationTimer;
    Platform::TimerHandle m_highlightTimer;
    Platform::TimerHandle m_hideMovesTimer;
};

} // namespace Torvane::Gameplay::Common
