/*
 * Shows a chess position with pooled pieces and plays moves forward or back on it. SetState checks
 * all its input, then clears the board, sets the perspective and loads pieces and captures.
 * MakeMove and UndoMove share ProcessMove, which ends running animations, has PlanMove check the
 * move without changing the board, then updates m_pieces, the capture record and the pool, and
 * reports last through hook and event. Engine squares are converted with the current perspective,
 * so that must be set before anything is loaded. Placing, capturing and clearing all come down to
 * passing a piece between m_pool and m_pieces.
 */
#include "game/gameplay/board/BoardRenderer.h"

#include "engine/BoardData.h"
#include "engine/ChessBoard.h"
#include "engine/ChessTypes.h"
#include "engine/MoveUtility.h"
#include "engine/NotationUtility.h"
#include "game/gameplay/board/BoardObject.h"
#include "game/gameplay/board/BoardPiece.h"
#include "game/gameplay/board/BoardView.h"
#include "game/gameplay/twoplayers/OrientationController.h"
#include "game/ui/components/LoadingIndicator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/TweenManager.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <bit>
#include <fmt/format.h>

namespace Torvane::Gameplay::Board {

using Platform::Log;
using TorvaneEngine::BoardData;
using TorvaneEngine::ChessPiece;
using TorvaneEngine::NotationUtility;

namespace {

// Values of the top four bits of a move, which PlanMove reads as move >> 12. Everything from 8 up
// takes a piece on the target, so one comparison with FLAG_CAPTURE covers 8 and the capturing
// promotions 9-12. En passant also takes a piece but is 1, so it needs its own test wherever
// captures are counted.
constexpr std::uint8_t FLAG_EN_PASSANT = 1;
constexpr std::uint8_t FLAG_CASTLE_KING = 2;
constexpr std::uint8_t FLAG_CASTLE_QUEEN = 3;
constexpr std::uint8_t FLAG_CAPTURE = 8;
constexpr std::uint8_t FLAG_LAST_PROMOTION = 12;

// Piece type a promotion flag gives (4-7 and 9-12); 0 for the other flags.
constexpr std::uint8_t PromotedType(std::uint8_t flag) {
    // The quiet promotions 4-7 give types 3-6, and the capturing ones 9-12 give the same four:
    // flag 7 is 7 - 1 = 6 and flag 12 is 12 - 6 = 6. Flag 8 falls between the two ranges and gives
    // 0, a capture without promotion.
    if (flag >= 4 && flag <= 7) return static_cast<std::uint8_t>(flag - 1);
    if (flag >= 9 && flag <= 12) return static_cast<std::uint8_t>(flag - 6);
    return 0;
}

// An index past the name table gives "?" instead of reading beyond its end.
std::string_view TypeName(std::uint8_t index) {
    return index < NotationUtility::PieceTypeNames.size() ? NotationUtility::PieceTypeNames[index] : "?";
}

} // namespace

// Everything a move or its undo will touch, worked out before anything is touched.
struct BoardRenderer::MovePlan {
    std::uint8_t source = 0;
    std::uint8_t target = 0;
    std::uint8_t flag = 0;
    std::uint8_t from = 0; // where the mover stands
    std::uint8_t to = 0;   // where it goes
    BoardPiece* mover = nullptr;
    // In these three squares 64 means none, as valid squares end at 63. PlanMove fills them only
    // for castling and en passant.
    std::uint8_t rookFrom = 64;
    std::uint8_t rookTo = 64;
    std::uint8_t enPassantSquare = 64;
};

// m_skinSubscription is declared last in the class and so is destroyed first, before the m_pieces
// array its callback walks.
BoardRenderer::~BoardRenderer() = default;

// Only reserves capacity, so it does no harm that SetUpBoard calls it too and it may run twice.
void BoardRenderer::Awake() {
    m_pool.reserve(POOL_SIZE);
    m_captureData.reserve(CAPTURES_CAPACITY);
    m_checkSquares.reserve(CHECK_SQUARES_CAPACITY);
    m_animationsInProcess.reserve(ANIMATIONS_CAPACITY);
}

void BoardRenderer::Start() {
    SetUpBoard();
}

void BoardRenderer::SetUpBoard() {
    // Without a context nothing is done and m_setUp stays false, so a later call can still do the
    // work. The flag is raised before the work starts, so a call coming back in from OnBoardInit
    // or OnBoardSetUp returns here.
    if (m_setUp || !m_context) return;
    m_setUp = true;
    Awake();
    auto* orientation = GetRuntime().FindFirstObjectByType<TwoPlayers::OrientationController>(true);
    // With no parent for inactive pieces the pool stays empty, and LoadPosition then logs an error
    // on the first piece it wants to place.
    if (m_inactivePiecesParent != nullptr) {
        for (std::size_t i = 0; i < POOL_SIZE; ++i) {
            BoardPiece& piece = CreatePiece(*m_inactivePiecesParent, *m_context);
            if (orientation != nullptr) orientation->AddObjectToList(piece.GetGameObject());
            piece.GetGameObject().SetActive(false);
            piece.OnBoardInit(*this);
            m_pool.push_back(&piece);
        }
    }
    for (std::size_t i = 0; i < m_squares.size(); ++i) {
        BSquare* square = m_squares[i];
        if (square == nullptr) continue;
        square->OnBoardInit(*this);
        // The array index becomes the square's number, so m_squares must be filled in display
        // order: slot 0 top-left, slot 63 bottom-right.
        square->Init(static_cast<std::uint8_t>(i));
    }
    if (m_context->environment.subscribeSkinChanged)
        m_skinSubscription = m_context->environment.subscribeSkinChanged([this] { ApplySkinToPieces(); });
    OnBoardSetUp();
}

// ---- Putting a position on ----

void BoardRenderer::SetState(std::string_view fen, std::uint8_t perspective,
                             std::span<const CapturedPiece> captures, int captureIndex) {
    SetUpBoard();
    std::string reason;
    if (!NotationUtility::IsValidFEN(fen, reason)) {
        Log::Warning(fmt::format("[BoardRenderer] SetState refused, unusable FEN \"{}\": {}", fen, reason));
        return;
    }
    if (perspective > 1) {
        Log::Warning(fmt::format("[BoardRenderer] SetState refused, perspective {}", perspective));
        return;
    }
    if (captures.size() > CAPTURES_CAPACITY) {
        Log::Warning(fmt::format("[BoardRenderer] SetState refused, {} captures (at most {})",
                                 captures.size(), CAPTURES_CAPACITY));
        return;
    }
    // The index may be -1, for nothing on the record yet to undo, up to the last entry: with 3
    // captures, -1 to 2. For an empty list it isn't checked, because LoadCaptures then ignores it
    // and uses -1.
    if (!captures.empty() && (captureIndex < -1 || captureIndex >= static_cast<int>(captures.size()))) {
        Log::Warning(fmt::format("[BoardRenderer] SetState refused, capture index {} for {} captures",
                                 captureIndex, captures.size()));
        return;
    }
    if (std::any_of(captures.begin(), captures.end(), [](const CapturedPiece& c) { return !c.IsValid(); })) {
        Log::Warning("[BoardRenderer] SetState refused, a capture record names no piece or square");
        return;
    }
    // All checks are done by now, so a refusal never leaves a half-cleared board. The order below
    // matters: ClearState sets the perspective to 0, so the new one is stored after it, and the
    // labels, pieces and captures are all worked out from that stored value.
    ClearState();
    m_playerPerspective = perspective;
    UpdateLabelTexts();
    LoadPosition(fen);
    LoadCaptures(captures, captureIndex);
    OnStateLoaded(fen, perspective, captures);
}

// Returns each placed piece to the pool and empties its slot, drops the capture record and resets
// the square marks. The perspective ends as 0, so a caller that goes on to load something must set
// it again.
void BoardRenderer::ClearState() {
    SetUpBoard();
    m_animationsInProcess.clear();
    m_playerPerspective = 0;
    m_captureData.clear();
    m_captureIndex = -1;
    for (std::size_t square = 0; square < m_pieces.size(); ++square) {
        BoardPiece* piece = m_pieces[square];
        if (piece != nullptr) {
            piece->KillAnimations();
            Platform::GameObject& object = piece->GetGameObject();
            if (object.ActiveSelf()) {
                // With animations on, hiding is left to the piece's Activate, so the object may
                // still be active when it is next taken from the pool. LoadPosition therefore
                // tests ActiveSelf before switching it on.
                if (useAnimations) {
                    piece->Activate(false, false, true);
                    piece->ProcessColliders(false);
                } else {
                    object.SetActive(false);
                }
            }
            object.SetName("Piece");
            object.SetParent(m_inactivePiecesParent, true);
            PushPiece(*piece);
            m_pieces[square] = nullptr;
        }
        if (m_squares[square] != nullptr) m_squares[square]->ResetAllStates();
    }
    ResetAllSquareStates();
}

// Places the pieces of a FEN using m_playerPerspective, which must already be set. The text is
// parsed into an engine board first, and the pieces are then read from its bitboards, one colour
// and type at a time.
void BoardRenderer::LoadPosition(std::string_view fen) {
    const auto parsed = NotationUtility::TryParseFEN(fen);
    if (!parsed) return;
    TorvaneEngine::ChessBoard board;
    board.LoadPosition(*parsed);
    // Any piece still in a slot goes back to the pool, or its pointer would be overwritten below
    // and the pool would lose it for good. After ClearState the slots are already null and this
    // does nothing.
    for (BoardPiece*& slot : m_pieces) {
        if (slot == nullptr) continue;
        slot->KillAnimations();
        PushPiece(*slot);
        slot = nullptr;
    }
    for (std::uint8_t colour = ChessPiece::Black; colour <= ChessPiece::White; ++colour) {
        for (std::uint8_t type = ChessPiece::Pawn; type <= ChessPiece::King; ++type) {
            // Each pass handles the lowest set bit, whose position is the engine square, and bits
            // & (bits - 1) then clears it. Bits 1100 give square 2, leave 1000, give square 3 and
            // end the loop at 0.
            for (std::uint64_t bits = board.GetBitboard(colour, type); bits != 0; bits &= bits - 1) {
                const auto engineSquare = static_cast<std::uint8_t>(std::countr_zero(bits));
                const std::uint8_t square = BoardTables::ToDisplay(engineSquare, m_playerPerspective);
                BoardPiece* piece = PopPiece();
                // A full pool has one piece for each of the 64 squares, so it is empty here only
                // if it was not filled. Loading stops at this point and the pieces placed so far
                // stay.
                if (piece == nullptr) {
                    Log::Error("[BoardRenderer] LoadPosition: no more pieces in pool found");
                    return;
                }
                Platform::GameObject& object = piece->GetGameObject();
                object.SetName(fmt::format("[{} - {}]", TypeName(type), TypeName(colour)));
                if (!object.ActiveSelf()) object.SetActive(true);
                // A pooled piece still carries the square, type, colour and alpha of its last use.
                // They are all set before it is activated, and type and colour before ApplySkin.
                piece->square = square;
                piece->pieceType = type;
                piece->color = colour;
                piece->SetPieceAlpha(1.0f);
                piece->ApplySkin();
                object.SetParent(m_piecesParent, true);
                const Platform::Vector2 at = GetPoisitionAtSquare(square);
                object.GetTransform().SetPosition({at.x, at.y, 0.0f});
                piece->UpdateZAxis();
                piece->Activate(true, false, true);
                piece->ProcessColliders(true);
                m_pieces[square] = piece;
            }
        }
    }
}

// Stores the captures with display squares, so they can be compared and restored without
// converting again. They must be loaded under the same perspective that GetCaptures later uses to
// convert them back.
void BoardRenderer::LoadCaptures(std::span<const CapturedPiece> captures, int captureIndex) {
    m_captureData.clear();
    m_captureIndex = -1;
    if (captures.empty()) return;
    for (const CapturedPiece& capture : captures)
        m_captureData.emplace_back(capture.pieceType, capture.playerColor,
                                   BoardTables::ToDisplay(capture.squareNumber, m_playerPerspective));
    m_captureIndex = captureIndex;
}

// Builds a new list in engine squares, so the result doesn't depend on who sits at the bottom and
// can be handed to SetState with the other perspective. It is a copy and survives ClearState
// emptying the record.
std::vector<BoardRenderer::CapturedPiece> BoardRenderer::GetCaptures() const {
    std::vector<CapturedPiece> captures;
    captures.reserve(m_captureData.size());
    for (const CapturedPiece& capture : m_captureData)
        captures.emplace_back(capture.pieceType, capture.playerColor,
                              BoardTables::ToEngine(capture.squareNumber, m_playerPerspective));
    return captures;
}

// ---- Moves ----

void BoardRenderer::MakeMove(std::uint16_t move, std::uint8_t toMove) {
    ProcessMove(move, toMove, false);
}

void BoardRenderer::UndoMove(std::uint16_t move, std::uint8_t toMove) {
    ProcessMove(move, toMove, true);
}

// Checks a move against the current board and fills the plan, changing nothing on the board
// itself. ProcessMove dereferences pieces and pool entries without testing them again, so whatever
// it relies on must be refused here.
bool BoardRenderer::PlanMove(std::uint16_t move, bool undo, MovePlan& plan) const {
    const auto refuse = [&](std::string_view why) {
        Log::Warning(fmt::format("[BoardRenderer] {} {} refused: {}", undo ? "UndoMove" : "MakeMove",
                                 move == 0 ? std::string("0") : TorvaneEngine::MoveUtility::GetUCIMove(move),
                                 why));
        return false;
    };
    if (move == 0) return refuse("no move");
    const std::uint8_t engineSource = TorvaneEngine::MoveUtility::Get_square_from(move);
    const std::uint8_t engineTarget = TorvaneEngine::MoveUtility::Get_square_to(move);
    plan.source = BoardTables::ToDisplay(engineSource, m_playerPerspective);
    plan.target = BoardTables::ToDisplay(engineTarget, m_playerPerspective);
    plan.flag = static_cast<std::uint8_t>(move >> 12);
    // An undo runs the same move backwards: the mover stands on the target and returns to the
    // source. For a move 52 to 36, undo gives from 36 and to 52, while source and target keep
    // their meaning.
    plan.from = undo ? plan.target : plan.source;
    plan.to = undo ? plan.source : plan.target;
    if (plan.source == plan.target) return refuse("source and target are one square");
    // Four bits can hold up to 15, and 13 to 15 have no meaning here.
    if (plan.flag > FLAG_LAST_PROMOTION) {
        // The one line of this refusal keeps the warning's own wording.
        Log::Warning(fmt::format("[Board] Invalid promoted piece: flag {} of {}", plan.flag,
                                 TorvaneEngine::MoveUtility::GetUCIMove(move)));
        return false;
    }
    plan.mover = m_pieces[plan.from];
    if (plan.mover == nullptr) return refuse("no piece stands where the move starts");
    const bool capture = plan.flag >= FLAG_CAPTURE;
    const bool restores = undo && (capture || plan.flag == FLAG_EN_PASSANT);
    // Undoing a capture needs both a record at m_captureIndex and a spare piece to show it with.
    // Testing them now keeps ProcessMove from indexing with -1 or popping an empty pool after the
    // board has begun to change.
    if (restores) {
        if (m_captureIndex < 0 || m_captureIndex >= static_cast<int>(m_captureData.size()))
            return refuse("no capture on the record to restore");
        if (m_pool.empty()) {
            Log::Error(plan.flag == FLAG_EN_PASSANT
                           ? "[BoardRenderer] UndoMove: no more pieces in pool found (en-passant)"
                           : "[BoardRenderer] UndoMove: no more pieces in pool found");
            return false;
        }
    }
    if (!undo && (capture || plan.flag == FLAG_EN_PASSANT) && m_captureData.size() >= CAPTURES_CAPACITY)
        return refuse("the capture record is full");
    if (capture && !undo && m_pieces[plan.target] == nullptr)
        return refuse("nothing to capture on the target");
    // Only a capture lands on a man; an undo always goes back to an empty square.
    if ((undo || !capture) && m_pieces[plan.to] != nullptr) return refuse("the target square is taken");
    if (plan.flag == FLAG_CASTLE_KING || plan.flag == FLAG_CASTLE_QUEEN) {
        // The rook table is indexed by the king's engine target, so the lookup comes before the
        // conversion to display. The second table works in display squares and is chosen by
        // perspective. If either gives no square, the rook fields stay 64 and the king moves
        // alone.
        const std::uint8_t rookSource =
            BoardTables::ToDisplay(BoardData::CastlingRookSource[engineTarget], m_playerPerspective);
        const std::uint8_t rookTarget =
            rookSource < 64 ? BoardTables::CastleSquareTargets[m_playerPerspective][rookSource] : 64;
        if (rookSource < 64 && rookTarget < 64) {
            plan.rookFrom = undo ? rookTarget : rookSource;
            plan.rookTo = undo ? rookSource : rookTarget;
            if (m_pieces[plan.rookFrom] == nullptr) return refuse("no rook to castle with");
            if (m_pieces[plan.rookTo] != nullptr && plan.rookTo != plan.from)
                return refuse("the rook's square is taken");
        }
    }
    if (plan.flag == FLAG_EN_PASSANT) {
        // The taken pawn stands one row from the target, toward the middle of the board. The
        // lookup uses the display square, so it tells the upper half of the screen from the lower:
        // where the table gives 6, target 20 leads to 28, and on the other side 44 leads to 36.
        plan.enPassantSquare = BoardData::Ranks[plan.target] == 6
                                   ? static_cast<std::uint8_t>(plan.target + 8)
                                   : static_cast<std::uint8_t>(plan.target - 8);
        // A target in the top row goes below zero and wraps in eight bits: 3 - 8 becomes 251,
        // which this test catches. So m_pieces is never indexed out of bounds below.
        if (plan.enPassantSquare >= 64) return refuse("no square behind the target");
        if (!undo && m_pieces[plan.enPassantSquare] == nullptr) return refuse("no pawn to take en passant");
        if (undo && m_pieces[plan.enPassantSquare] != nullptr)
            return refuse("the taken pawn's square is taken");
    }
    return true;
}

// Takes the piece returned last, so undoing a capture straight away gets back the very object that
// capture released.
BoardPiece* BoardRenderer::PopPiece() {
    if (m_pool.empty()) return nullptr;
    BoardPiece* piece = m_pool.back();
    m_pool.pop_back();
    return piece;
}

void BoardRenderer::PushPiece(BoardPiece& piece) {
    m_pool.push_back(&piece);
}

// Inserts just after the current index and moves the index onto the new entry; later entries shift
// up by one. With 3 records and index 0, the new one lands at 1 and the old 1 and 2 become 2 and
// 3. The index must lie between -1 and the last entry.
BoardRenderer::CapturedPiece BoardRenderer::RecordCapture(const BoardPiece& piece) {
    const CapturedPiece record{piece.pieceType, piece.color, piece.square};
    ++m_captureIndex;
    m_captureData.insert(m_captureData.begin() + m_captureIndex, record);
    return record;
}

// Hides a taken piece and puts it in the pool while its animation may still be running; the id is
// kept so that the next move can end it. Record the capture first, since a pooled piece can be
// given a new type and square. The slot in m_pieces is the caller's to change.
void BoardRenderer::ReleaseCaptured(BoardPiece& piece, bool useDelay) {
    piece.GetGameObject().SetParent(m_inactivePiecesParent, true);
    piece.Activate(false, useDelay, false);
    piece.ProcessColliders(false);
    m_animationsInProcess.push_back(piece.animation_id());
    PushPiece(piece);
}

// Dresses a pooled piece as the captured one and shows it on the square. The colour comes from the
// record but the type from the caller, as en passant always brings back a pawn. The caller stores
// it in m_pieces.
void BoardRenderer::RestorePiece(BoardPiece& piece, const CapturedPiece& record, std::uint8_t square,
                                 std::uint8_t pieceType) {
    piece.square = square;
    piece.color = record.playerColor;
    piece.pieceType = pieceType;
    piece.SetPieceAlpha(1.0f);
    piece.ApplySkin();
    const Platform::Vector2 at = GetPoisitionAtSquare(square);
    piece.GetTransform().SetPosition({at.x, at.y, 0.0f});
    piece.UpdateZAxis();
    piece.GetGameObject().SetParent(m_piecesParent, true);
    piece.Activate(true, false, false);
    piece.ProcessColliders(true);
    m_animationsInProcess.push_back(piece.animation_id());
}

void BoardRenderer::ProcessMove(std::uint16_t move, std::uint8_t movedColor, bool undo) {
    SetUpBoard();
    // 1. What the last move left running ends now.
    while (!m_animationsInProcess.empty()) {
        // Runs before PlanMove, so animations end even when the move is then refused. It has to
        // come before PopPiece too, because a piece in the pool may still be fading from its
        // capture.
        GetRuntime().Tweens().Kill(Platform::TweenId{m_animationsInProcess.back()}, true);
        m_animationsInProcess.pop_back();
    }
    MovePlan plan;
    if (!PlanMove(move, undo, plan)) return;
    BoardPiece& mover = *plan.mover;
    CapturedPiece captured{0, 0, 0};
    const bool isCapture = plan.flag >= FLAG_CAPTURE;

    if (isCapture) {
        if (!undo) {
            // The taken piece is fetched before its slot is overwritten with the mover; afterwards
            // nothing in m_pieces would lead to it.
            BoardPiece& taken = *m_pieces[plan.target];
            captured = RecordCapture(taken);
            ReleaseCaptured(taken, true);
            m_pieces[plan.target] = &mover;
            m_pieces[plan.source] = nullptr;
        } else {
            // Copied, not referenced, because the entry is erased a few lines down while the copy
            // is still needed for the hook and the event.
            captured = m_captureData[static_cast<std::size_t>(m_captureIndex)];
            BoardPiece& restored = *PopPiece();
            RestorePiece(restored, captured, plan.target, captured.pieceType);
            m_captureData.erase(m_captureData.begin() + m_captureIndex);
            --m_captureIndex;
            // The mover still holds this slot, so the restored piece replaces it here and the
            // mover is written to the source. No slot has to be cleared.
            m_pieces[plan.target] = &restored;
            m_pieces[plan.source] = &mover;
        }
    } else if (plan.flag == FLAG_CASTLE_KING || plan.flag == FLAG_CASTLE_QUEEN) {
        // PlanMove leaves both squares at 64 when the tables name no rook, and indexing m_pieces
        // with 64 would run past its end.
        if (plan.rookFrom < 64 && plan.rookTo < 64) {
            BoardPiece& rook = *m_pieces[plan.rookFrom];
            m_pieces[plan.rookFrom] = nullptr;
            m_pieces[plan.rookTo] = &rook;
            rook.square = plan.rookTo;
            rook.Move(plan.rookTo, false);
            m_animationsInProcess.push_back(rook.animation_id());
        }
        m_pieces[plan.from] = nullptr;
        m_pieces[plan.to] = &mover;
    } else if (plan.flag == FLAG_EN_PASSANT) {
        const std::uint8_t pawnSquare = plan.enPassantSquare;
        if (!undo) {
            BoardPiece& taken = *m_pieces[pawnSquare];
            m_pieces[pawnSquare] = nullptr;
            captured = RecordCapture(taken);
            ReleaseCaptured(taken, false);
        } else {
            captured = m_captureData[static_cast<std::size_t>(m_captureIndex)];
            BoardPiece& restored = *PopPiece();
            // The record already holds the pawn's own square, which in en passant differs from the
            // mover's target.
            RestorePiece(restored, captured, captured.squareNumber, ChessPiece::Pawn);
            m_pieces[pawnSquare] = &restored;
            m_captureData.erase(m_captureData.begin() + m_captureIndex);
            --m_captureIndex;
        }
        m_pieces[plan.from] = nullptr;
        m_pieces[plan.to] = &mover;
    } else {
        m_pieces[plan.from] = nullptr;
        m_pieces[plan.to] = &mover;
    }

    // 7. Promotions change the mover before it moves.
    if (const std::uint8_t promoted = PromotedType(plan.flag); promoted != 0) {
        // Undo makes the mover a pawn again, whatever it had become. The skin follows the type, so
        // it is applied again before the piece sets off.
        mover.pieceType = undo ? ChessPiece::Pawn : promoted;
        mover.ApplySkin();
    }
    // 8. The mover goes.
    mover.square = plan.to;
    mover.Move(plan.to, isCapture);
    m_animationsInProcess.push_back(mover.animation_id());

    // 9. Hook, then event; the captured piece leaves with its engine square.
    if (captured.pieceType != 0)
        captured.squareNumber = BoardTables::ToEngine(captured.squareNumber, m_playerPerspective);
    // Slots, record and piece fields already show the new position here, though the animations
    // have only been started. A refused move returns earlier and reports nothing.
    OnMoveProcessed(move, movedColor, undo, captured);
    ev_OnMoveProcessed.Raise(move, movedColor, undo, captured);
}

// ---- Marks ----

void BoardRenderer::AddSquareState(std::uint8_t square, SquareState state) {
    if (square < 64 && m_squares[square] != nullptr) m_squares[square]->AddState(state);
}

void BoardRenderer::RemoveSquareState(std::uint8_t square, SquareState state) {
    if (square < 64 && m_squares[square] != nullptr) m_squares[square]->RemoveState(state);
}

// Clears the marks on the squares only; m_lastMove and m_checkSquares keep their values.
void BoardRenderer::ResetAllSquareStates() {
    for (BSquare* square : m_squares)
        if (square != nullptr) square->ResetAllStates();
}

SquareState BoardRenderer::VisibleState(std::uint8_t square) const {
    return square < 64 && m_squares[square] != nullptr ? m_squares[square]->GetVisibleState()
                                                       : SquareState::None;
}

void BoardRenderer::SetBoardLastMove(std::uint8_t from, std::uint8_t to) {
    // The old marks are removed with the display squares stored when they were set, so this must
    // happen before m_lastMove is replaced. One bad square clears both marks, and a half-marked
    // move is never shown.
    RemoveSquareState(m_lastMove.square_source, SquareState::LastMove_From);
    RemoveSquareState(m_lastMove.square_target, SquareState::LastMove_To);
    m_lastMove = Core::MoveCoord::EMPTY;
    if (from >= 64 || to >= 64) return;
    m_lastMove = {BoardTables::ToDisplay(from, m_playerPerspective),
                  BoardTables::ToDisplay(to, m_playerPerspective)};
    AddSquareState(m_lastMove.square_source, SquareState::LastMove_From);
    AddSquareState(m_lastMove.square_target, SquareState::LastMove_To);
}

// Replaces the whole set: the squares remembered from the last call lose their mark first, so an
// empty list just clears. A square out of range is skipped and the rest are still marked.
void BoardRenderer::SetBoardCheckingSquares(std::span<const std::uint8_t> squares) {
    for (const std::uint8_t square : m_checkSquares) RemoveSquareState(square, SquareState::Check);
    m_checkSquares.clear();
    for (const std::uint8_t engineSquare : squares) {
        const std::uint8_t square = BoardTables::ToDisplay(engineSquare, m_playerPerspective);
        if (square >= 64) continue;
        m_checkSquares.push_back(square);
        AddSquareState(square, SquareState::Check);
    }
}

// Gives x and y only; callers set z to 0 and let UpdateZAxis settle the depth. A bad or unset
// square gives a default vector, not an error.
Platform::Vector2 BoardRenderer::GetPoisitionAtSquare(std::uint8_t square) const {
    if (square >= 64 || m_squares[square] == nullptr) return {};
    const Platform::Vector3 p = m_squares[square]->GetTransform().Position();
    return {p.x, p.y};
}

// Stricter than PieceAt: the piece must also have an active object.
bool BoardRenderer::HasPieceInSquare(std::uint8_t square) const {
    return square < 64 && m_pieces[square] != nullptr && m_pieces[square]->GetGameObject().ActiveSelf();
}

void BoardRenderer::SetPiecesOrientation(std::uint8_t orientation) {
    for (BoardPiece* piece : m_pieces) {
        if (piece == nullptr) continue;
        piece->orientation = orientation;
        piece->UpdateZAxis();
    }
}

// Reaches only pieces standing on squares. A captured piece is already in the pool, and its
// animation is ended by the next ProcessMove through the stored id.
void BoardRenderer::KillAllAnimations() {
    for (BoardPiece* piece : m_pieces)
        if (piece != nullptr) piece->KillAnimations();
}

// Pooled pieces can be left out, because LoadPosition and RestorePiece apply the skin to each
// piece they take from the pool.
void BoardRenderer::ApplySkinToPieces() {
    for (BoardPiece* piece : m_pieces)
        if (piece != nullptr) piece->ApplySkin();
}

void BoardRenderer::DisplayLoadingIndicator(bool display) {
    if (auto* indicator = m_loadingIndicator.Get()) indicator->SetEnable(display);
}

// ---- Labels ----

void BoardRenderer::WriteLabels(std::array<Platform::Handle<Platform::Label>, 8>& labels,
                                std::string_view format, std::string_view characters) {
    // Builds a localization key for each label, such as board_letter_a, and shows its translation.
    // The shorter of the two lengths ends the loop and empty handles are skipped. It uses
    // m_context unchecked, so the caller must have tested it.
    for (std::size_t i = 0; i < labels.size() && i < characters.size(); ++i)
        if (auto* label = labels[i].Get())
            label->SetText(m_context->environment.Localize(fmt::format(fmt::runtime(format), characters[i])));
}

void BoardRenderer::UpdateLabelTexts() {
    if (!m_context) return;
    // Slot 0 reads a and 1 with White at the bottom, h and 8 with Black, so the labels need not
    // move when the perspective changes.
    const bool white = m_playerPerspective == ChessPiece::White;
    const std::string_view letters = white ? "abcdefgh" : "hgfedcba";
    const std::string_view numbers = white ? "12345678" : "87654321";
    WriteLabels(m_boardLetters, "board_letter_{}", letters);
    WriteLabels(m_boardLetters_twoPlayers, "board_letter_{}", letters);
    WriteLabels(m_boardNumbers, "board_number_{}", numbers);
    WriteLabels(m_boardNumbers_twoPlayers, "board_number_{}", numbers);
}

// Sets alpha and the enabled flag together on the second player's letters and numbers; the main
// labels are not touched.
void BoardRenderer::SetLocalModeLabels(bool active) {
    const auto apply = [active](std::array<Platform::Handle<Platform::Label>, 8>& labels) {
        for (auto& handle : labels) {
            auto* label = handle.Get();
            if (label == nullptr) continue;
            Platform::Color c = label->GetColor();
            c.a = active ? 1.0f : 0.0f;
            label->SetColor(c);
            label->SetEnabled(active);
        }
    };
    apply(m_boardLetters_twoPlayers);
    apply(m_boardNumbers_twoPlayers);
}

bool BoardRenderer::LocalModeLabelsShown() const {
    // Looking at the letters is enough, since SetLocalModeLabels switches letters and numbers
    // together.
    for (const auto& handle : m_boardLetters_twoPlayers)
        if (const auto* label = handle.Get(); label != nullptr && label->Enabled()) return true;
    return false;
}

// ---- Input ----

void BoardRenderer::TapSquare(std::uint8_t square) {
    // Interactable blocks only the four input methods here; MakeMove and UndoMove still work while
    // it is false. In each of them the derived class's hook runs before the event's listeners.
    if (square >= 64 || !Interactable) return;
    OnSquareTap(square);
    ev_OnSquareTap.Raise(square);
}

void BoardRenderer::ReleaseSquare(std::uint8_t square) {
    if (square >= 64 || !Interactable) return;
    OnSquareReleased(square);
    ev_OnSquareReleased.Raise(square);
}

void BoardRenderer::TapPiece(std::uint8_t square, std::uint8_t pieceColor) {
    if (square >= 64 || !Interactable) return;
    OnPieceTap(square, pieceColor);
    ev_OnPieceTap.Raise(square, pieceColor);
}

void BoardRenderer::ReleasePiece(std::uint8_t square, std::uint8_t pieceColor) {
    if (square >= 64 || !Interactable) return;
    OnPieceReleased(square, pieceColor);
    ev_OnPieceReleased.Raise(square, pieceColor);
}

} // namespace Torvane::Gameplay::Board
