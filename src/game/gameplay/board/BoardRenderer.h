#pragma once

#include "game/gameplay/board/BoardContext.h"
#include "game/gameplay/board/BoardTypes.h"
#include "game/gameplay/core/CapturedPiece.h"
#include "game/gameplay/core/EndGameResult.h"
#include "game/gameplay/core/MoveCoord.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Torvane::Platform {
class GameObject;
class Label;
} // namespace Torvane::Platform

namespace Torvane::Utility::UI {
class LoadingIndicator;
}

namespace Torvane::Gameplay::Board {

class BSquare;
class BoardPiece;

// The chess board on screen: 64 squares, a pool of 64 pieces, the coordinate labels, the captured pieces
// and the square marks. It shows what the game controller decides and turns taps into events. Everything
// it exchanges is in display squares (0 top-left on screen, 63 bottom-right) unless said otherwise; with
// White at the bottom they equal engine squares, with Black at the bottom they are 63 minus them.
// Captured pieces cross its interface with their engine square (the meaning of CapturedPiece): SetState
// takes them so, GetCaptures and ev_OnMoveProcessed give them so.
//
// Outside input is checked before anything moves: a FEN the rules engine refuses, move 0, a move with no
// piece where it should stand, an unknown promotion, a capture list longer than 64 or an index past it,
// and any square of 64 or more leave the board as it was, with one log line and no event.
//
// Threads: main thread only.
class BoardRenderer : public Platform::Component {
public:
    static constexpr std::size_t CAPTURES_CAPACITY = 64;
    static constexpr std::size_t CHECK_SQUARES_CAPACITY = 4;
    static constexpr std::size_t ANIMATIONS_CAPACITY = 64;
    static constexpr std::size_t POOL_SIZE = 64;

    using CapturedPiece = Core::CapturedPiece;

    ~BoardRenderer() override;

    // ---- Scene references (set by the builder) ----
    Platform::Handle<Utility::UI::LoadingIndicator> m_loadingIndicator;
    std::array<Platform::Handle<Platform::Label>, 8> m_boardLetters;
    std::array<Platform::Handle<Platform::Label>, 8> m_boardNumbers;
    std::array<Platform::Handle<Platform::Label>, 8> m_boardLetters_twoPlayers;
    std::array<Platform::Handle<Platform::Label>, 8> m_boardNumbers_twoPlayers;
    std::array<BSquare*, 64> m_squares{};
    Platform::GameObject* m_piecesParent = nullptr;
    Platform::GameObject* m_inactivePiecesParent = nullptr;

    void SetContext(std::shared_ptr<BoardContext> context) { m_context = std::move(context); }
    BoardContext& Context() const { return *m_context; }

    // ---- State ----
    bool Interactable = true;
    bool useAnimations = true;

    std::uint8_t playerPerspective() const { return m_playerPerspective; }
    Core::MoveCoord lastMove() const { return m_lastMove; }
    int capture_index() const { return m_captureIndex; }
    // The piece on each display square, null where none stands.
    const std::array<BoardPiece*, 64>& pieces() const { return m_pieces; }
    BoardPiece* PieceAt(std::uint8_t square) const { return square < 64 ? m_pieces[square] : nullptr; }
    std::size_t PoolCount() const { return m_pool.size(); }

    // ---- Events (raised after the virtual hook of the same name) ----
    Platform::Event<std::uint8_t, std::uint8_t> ev_OnPieceTap;
    Platform::Event<std::uint8_t, std::uint8_t> ev_OnPieceReleased;
    Platform::Event<std::uint8_t> ev_OnSquareTap;
    Platform::Event<std::uint8_t> ev_OnSquareReleased;
    // move, moved colour, isUndo, the captured piece (engine square; {0, 0, 0} for no capture).
    Platform::Event<std::uint16_t, std::uint8_t, bool, CapturedPiece> ev_OnMoveProcessed;

    // ---- Operations ----
    // Captures carry engine squares; captureIndex is the last one still on the record (-1 none). Refused
    // as a whole when the FEN, the list or the index is unusable.
    void SetState(std::string_view fen, std::uint8_t perspective, std::span<const CapturedPiece> captures,
                  int captureIndex);
    void ClearState();
    // The colour passed is that of the side that made the move.
    virtual void MakeMove(std::uint16_t move, std::uint8_t toMove);
    virtual void UndoMove(std::uint16_t move, std::uint8_t toMove);
    // Engine squares; 255/255 (any square of 64 or more) clears.
    void SetBoardLastMove(std::uint8_t from, std::uint8_t to);
    // Engine squares: the king in check, then the pieces giving check; empty clears.
    void SetBoardCheckingSquares(std::span<const std::uint8_t> squares);
    std::vector<std::uint8_t> GetCheckSquares() const { return m_checkSquares; }
    // Engine squares, in capture order.
    std::vector<CapturedPiece> GetCaptures() const;
    bool HasCaptures() const { return !m_captureData.empty(); }
    void AddSquareState(std::uint8_t square, SquareState state);
    void RemoveSquareState(std::uint8_t square, SquareState state);
    void ResetAllSquareStates();
    SquareState VisibleState(std::uint8_t square) const;
    Platform::Vector2 GetPoisitionAtSquare(std::uint8_t square) const;
    bool HasPieceInSquare(std::uint8_t square) const;
    void SetPiecesOrientation(std::uint8_t orientation);
    void KillAllAnimations();
    void DisplayLoadingIndicator(bool display);
    void SetLocalModeLabels(bool active);
    // Whether the second player's coordinates show (two-player games).
    bool LocalModeLabelsShown() const;
    void UpdateLabelTexts();
    void TapSquare(std::uint8_t square);
    void ReleaseSquare(std::uint8_t square);
    void TapPiece(std::uint8_t square, std::uint8_t pieceColor);
    void ReleasePiece(std::uint8_t square, std::uint8_t pieceColor);
    void ApplySkinToPieces();
    virtual void ProcessGameEnding(const Core::EndGameResult& /*result*/) {}

    template <class T>
    T* OfType() {
        return dynamic_cast<T*>(this);
    }

    // The start-up set-up (the pool, the squares, the skin subscription); runs once, from Start or from
    // the first operation that needs it, whichever comes first.
    void SetUpBoard();
    bool IsSetUp() const { return m_setUp; }

protected:
    virtual void OnMoveProcessed(std::uint16_t /*move*/, std::uint8_t /*movedColor*/, bool /*isUndo*/,
                                 const CapturedPiece& /*captured*/) {}
    virtual void OnPieceTap(std::uint8_t /*square*/, std::uint8_t /*color*/) {}
    virtual void OnPieceReleased(std::uint8_t /*square*/, std::uint8_t /*color*/) {}
    virtual void OnSquareTap(std::uint8_t /*square*/) {}
    virtual void OnSquareReleased(std::uint8_t /*square*/) {}
    virtual void OnStateLoaded(std::string_view /*fen*/, std::uint8_t /*perspective*/,
                               std::span<const CapturedPiece> /*captures*/) {}
    // Runs at the end of SetUpBoard.
    virtual void OnBoardSetUp() {}

    void Awake() override;
    void Start() override;

    // Display squares throughout.
    const std::vector<CapturedPiece>& CaptureData() const { return m_captureData; }

private:
    struct MovePlan;

    bool PlanMove(std::uint16_t move, bool undo, MovePlan& plan) const;
    void ProcessMove(std::uint16_t move, std::uint8_t movedColor, bool undo);
    void LoadPosition(std::string_view fen);
    void LoadCaptures(std::span<const CapturedPiece> captures, int captureIndex);
    BoardPiece* PopPiece();
    void PushPiece(BoardPiece& piece);
    void RestorePiece(BoardPiece& piece, const CapturedPiece& record, std::uint8_t square,
                      std::uint8_t pieceType);
    void ReleaseCaptured(BoardPiece& piece, bool useDelay);
    CapturedPiece RecordCapture(const BoardPiece& piece);
    void WriteLabels(std::array<Platform::Handle<Platform::Label>, 8>& labels, std::string_view format,
                     std::string_view characters);

    std::shared_ptr<BoardContext> m_context;
    bool m_setUp = false;
    std::uint8_t m_playerPerspective = 1;
    Core::MoveCoord m_lastMove = Core::MoveCoord::EMPTY;
    int m_captureIndex = -1;
    std::array<BoardPiece*, 64> m_pieces{};
    std::vector<BoardPiece*> m_pool;
    std::vector<CapturedPiece> m_captureData;
    std::vector<std::uint8_t> m_checkSquares;
    std::vector<std::string> m_animationsInProcess;
    Platform::EventSubscription m_skinSubscription;
};

} // namespace Torvane::Gameplay::Board
