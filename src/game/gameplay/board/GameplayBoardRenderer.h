#pragma once

#include "game/gameplay/board/BoardRenderer.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace Torvane::Platform {
class ParticleBurst;
class SpriteRenderer;
} // namespace Torvane::Platform

namespace Torvane::Utility::UI {
class CenterController;
}

namespace Torvane::Gameplay::Board {

class BoardMove;
class BoardFigure;
class HintPiece;

// The play screen's board: the base board view plus what is drawn on and around it while a game is
// played: move markers, the hint (arrow, knight arrow or ghost piece by A/B group), the lesson marks,
// highlights, capturable overlays, the captured-piece rows and the capture effect. The decorations exist
// from one frame after the board is set up; every operation that touches them checks for them.
//
// Threads: main thread only.
class GameplayBoardRenderer final : public BoardRenderer {
public:
    static constexpr float ARROW_LENGTH_FACTOR = 0.67f;

    // A move marker was tapped.
    Platform::Event<std::uint16_t> ev_OnMoveTap;
    // The promotion dialog must be shown for these moves of this colour.
    Platform::Event<std::vector<std::uint16_t>, std::uint8_t> ev_OnPromotionRequested;

    // ---- Scene references (set by the builder) ----
    Platform::GameObject* m_movesParent = nullptr;
    Platform::GameObject* m_hintsParent = nullptr;
    Platform::GameObject* m_figuresParent_inactive = nullptr;
    Platform::Handle<Utility::UI::CenterController> m_figures_top;
    Platform::Handle<Utility::UI::CenterController> m_figures_bottom;
    // Where the figures' count labels go (the board's canvas); none without a canvas.
    Platform::Handle<Platform::GameObject> m_figureLabelsParent;

    bool DecorationsBuilt() const { return m_decorationsBuilt; }
    // Builds the decorations now if the delayed call has not yet (tests and tools).
    void BuildDecorations();

    // ---- Move markers ----
    void DisplayMoves(std::span<const std::uint16_t> moves, bool isOpponent);
    void HideMoves();
    BoardMove* MoveMarker(std::uint8_t square) const { return square < 64 ? board_moves[square] : nullptr; }

    // ---- Highlights ----
    void HighlightSquares(std::span<const std::uint8_t> engineSquares);
    void ClearHighlightSquares();
    void HighlightCapturablePieces(std::span<const std::uint8_t> engineSquares);
    void ClearHighlightCapturablePieces();
    void ResetInvalidSquareStates();
    void ClearPieceState();

    // ---- Lesson marks ----
    void HighlightSquareMark(std::uint8_t square);
    // The square mark goes with a new position and with ClearPieceState, or when asked.
    void HideSquareMark();
    void HighlightHandMark(std::uint8_t square);
    void HideHandMark();

    // ---- Hints ----
    void DisplayHintMoveGraphic(std::uint16_t move, std::uint8_t pieceType, std::uint8_t pieceColor);
    void HideHintMoveGraphic(bool resetState);
    void ShowHintMoveIfAny();
    bool IsHintDisplaying() const { return hint_displaying; }
    std::uint16_t HintMove() const { return hint_move; }
    std::uint8_t HintSquareSource() const { return hint_squareSource; }

    void RequestPromotionDialog(std::span<const std::uint16_t> promoMoves, std::uint8_t color);
    void TapMove(std::uint16_t move);
    void PlayCaptureParticleSFXAtPosition(Platform::Vector3 position, std::uint8_t color);
    void ResetFigures();

    // ---- Read access for the screens and tests ----
    Platform::GameObject* HintNormal() const { return hint_normal; }
    Platform::GameObject* HintKnight() const { return hint_knight; }
    Platform::GameObject* SquareMark() const { return square_mark; }
    Platform::GameObject* HandMark() const { return hand_mark; }
    HintPiece* GhostPiece() const { return hint_piece; }
    Platform::ParticleBurst* CaptureEffect(std::uint8_t color) const {
        return color < 2 ? capture_vfx[color] : nullptr;
    }
    BoardFigure* Figure(std::uint8_t color, std::uint8_t pieceType) const;

protected:
    void OnMoveProcessed(std::uint16_t move, std::uint8_t movedColor, bool isUndo,
                         const CapturedPiece& captured) override;
    void OnStateLoaded(std::string_view fen, std::uint8_t perspective,
                       std::span<const CapturedPiece> captures) override;
    void OnBoardSetUp() override;

private:
    void ProcessFigure(std::uint8_t color, std::uint8_t piece, bool undo);
    Platform::GameObject& CreateMark(const std::string& sprite, std::string name, int order);

    bool m_decorationsBuilt = false;
    std::array<BoardMove*, 64> board_moves{};
    Platform::GameObject* hint_normal = nullptr;
    Platform::GameObject* hint_knight = nullptr;
    Platform::GameObject* square_mark = nullptr;
    Platform::GameObject* hand_mark = nullptr;
    HintPiece* hint_piece = nullptr;
    std::array<Platform::ParticleBurst*, 2> capture_vfx{};
    bool hint_displaying = false;
    std::uint16_t hint_move = 0;
    std::uint8_t hint_pieceType = 0;
    std::uint8_t hint_pieceColor = 0;
    std::uint8_t hint_squareSource = 255;
    // [colour][piece type]; Pawn (2) to Queen (6) used.
    std::array<std::array<BoardFigure*, 7>, 2> figures_pool{};
    // Figures of the last loaded state still to be placed once the decorations exist.
    std::vector<CapturedPiece> m_pendingFigures;
    bool m_figuresPending = false;
};

} // namespace Torvane::Gameplay::Board
