/*
 * Adds the play screen's decorations to the plain board: move markers, hints, lesson marks,
 * capture bursts and rows of captured pieces. BuildDecorations creates them once, a frame after
 * set-up, and the other methods then place, show and hide what is already there. Before that,
 * calls for markers and hints show nothing, and the captures of a loaded state wait in
 * m_pendingFigures. A move is packed into 16 bits, with the source in bits 0 to 5, the target in 6
 * to 11 and a flag above. Its squares are engine squares, turned into display squares by the
 * current perspective before anything is placed.
 */
#include "game/gameplay/board/GameplayBoardRenderer.h"

#include "engine/ChessTypes.h"
#include "engine/NotationUtility.h"
#include "game/data/containers/ABTestData.h"
#include "game/gameplay/board/BoardFigure.h"
#include "game/gameplay/board/BoardLabelAnchor.h"
#include "game/gameplay/board/BoardMove.h"
#include "game/gameplay/board/BoardObject.h"
#include "game/gameplay/board/BoardPiece.h"
#include "game/gameplay/board/BoardView.h"
#include "game/gameplay/board/HintPiece.h"
#include "game/gameplay/twoplayers/OrientationController.h"
#include "game/ui/components/CenterController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/BoxCollider2D.h"
#include "platform/world/ParticleBurst.h"
#include "platform/world/SpriteRenderer.h"

#include <cmath>
#include <fmt/format.h>
#include <numbers>

namespace Torvane::Gameplay::Board {

using Platform::Color;
using Platform::GameObject;
using Platform::Vector2;
using Platform::Vector3;
using Torvane::Data::ABTestId;
using TorvaneEngine::ChessPiece;
using TorvaneEngine::NotationUtility;

namespace {

// The orders are set around the pieces, which draw at 10: dots go below them, capture rings just
// above, then lesson marks, hints and the hand on top of all.
constexpr int ORDER_MOVES = 2;
constexpr int ORDER_RINGS = 11;
// The markers lie in front of every man (the nearest stands at -4): the finger finds the front-most collider
// first, so a capture is made by tapping the man taken. An opponent's marker on a man has its collider off.
constexpr float MARKER_DEPTH = -4.5f;
constexpr std::string_view CAPTURE_RING = "board/moves/capture";
constexpr std::string_view CAPTURE_RING_OPPONENT = "board/moves/capture_opponent";
constexpr int ORDER_MARKS = 15;
constexpr int ORDER_HINTS = 20;
constexpr int ORDER_HAND = 30;
// Offsets in world units that put the count at the lower right of its figure.
constexpr float FIGURE_LABEL_OFFSET_X = 0.55f;
constexpr float FIGURE_LABEL_OFFSET_Y = -0.45f;
constexpr float FIGURE_LABEL_FONT = 30.0f;

// An offset from the square's centre in world units and a turn in degrees.
struct HandPlacement {
    float dx;
    float dy;
    float angle;
};

// Keeps the hand on screen at the board's edges; rows tested in order, the first match wins.
HandPlacement HandPlacementFor(std::uint8_t square) {
    const int file = square & 7;
    const int row = square >> 3;
    // Corners are kept out of the edge rules so that each reaches its own row below. Square 60 on
    // the bottom row gets the hand above it, while square 63 skips the first three tests and gets
    // its own placement.
    const bool corner = (file == 0 || file == 7) && (row == 0 || row == 7);
    if (row == 7 && !corner) return {0.8f, 2.7f, 153.0f};
    if (file == 0 && !corner) return {0.0f, -2.0f, 0.0f};
    if (file == 7 && !corner) return {-1.2f, -2.0f, 320.0f};
    if (square == 0) return {0.4f, -2.7f, 0.0f};
    if (square == 7) return {-2.0f, -1.8f, 300.0f};
    if (square == 56) return {2.0f, 2.2f, 130.0f};
    if (square == 63) return {-1.0f, 2.7f, 195.0f};
    return {0.6f, -2.7f, 0.0f};
}

// Steps are counted in display columns and rows, and rows grow downwards, so dy = -2 means two
// rows up. The scale mirrors the sprite first and the angle then turns it: for {+2, -1}, flipping
// one right and two up gives one right and two down, and a quarter turn makes that two right and
// one up.
struct KnightPlacement {
    int dx;
    int dy;
    Vector3 scale;
    float angle;
};

// The knight sprite is drawn for one column right and two rows up; the other seven jumps mirror and turn it.
constexpr std::array<KnightPlacement, 8> KNIGHT_PLACEMENTS{{
    {+1, -2, {1, 1, 1}, 0.0f},
    {-1, -2, {-1, 1, 1}, 0.0f},
    {-1, +2, {-1, -1, 1}, 0.0f},
    {+1, +2, {1, -1, 1}, 0.0f},
    {-2, -1, {1, 1, 1}, 90.0f},
    {+2, -1, {1, -1, 1}, 90.0f},
    {-2, +1, {-1, 1, 1}, 90.0f},
    {+2, +1, {-1, -1, 1}, 90.0f},
}};

// Ghost piece promotion type by flag 4..12; none for the others.
std::uint8_t HintPromotionType(std::uint8_t flag) {
    // Flags 4 to 7 and 9 to 12 both give 3, 4, 5 and 6, and flag 8 gives 0. Flag 10, for example,
    // reads entry 6, which is 4. The range test comes before the subtraction so the index stays
    // within the nine entries.
    constexpr std::array<std::uint8_t, 9> types{3, 4, 5, 6, 0, 3, 4, 5, 6};
    return flag >= 4 && flag <= 12 ? types[flag - 4] : 0;
}

// Kings and unknown types get the static empty string, which leads to an empty sprite. The string
// is static because the function returns a reference.
const std::string& FigureIcon(const Torvane::Data::BoardResources& res, std::uint8_t color,
                              std::uint8_t type) {
    static const std::string none;
    const bool white = color == ChessPiece::White;
    switch (type) {
    case ChessPiece::Pawn: return white ? res.icon_figure_w_pawn() : res.icon_figure_b_pawn();
    case ChessPiece::Knight: return white ? res.icon_figure_w_knight() : res.icon_figure_b_knight();
    case ChessPiece::Bishop: return white ? res.icon_figure_w_bishop() : res.icon_figure_b_bishop();
    case ChessPiece::Rook: return white ? res.icon_figure_w_rook() : res.icon_figure_b_rook();
    case ChessPiece::Queen: return white ? res.icon_figure_w_queen() : res.icon_figure_b_queen();
    default: return none;
    }
}

// Replaces the whole colour, not just its alpha, and does nothing for a null sprite.
void SetAlpha(Platform::SpriteRenderer* sprite, Color color) {
    if (sprite != nullptr) sprite->SetColor(color);
}

} // namespace

void GameplayBoardRenderer::OnBoardSetUp() {
    // The decorations come one frame later, as the scene's other objects have set themselves up by then.
    Invoke(0.0, [this] { BuildDecorations(); });
}

// Makes a graphic under the hints parent that starts inactive at the origin. Whoever shows it sets
// its place first and activates it afterwards.
GameObject& GameplayBoardRenderer::CreateMark(const std::string& sprite, std::string name, int order) {
    GameObject& object = GetGameObject().GetScene().CreateObject(std::move(name), m_hintsParent);
    object.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    auto& renderer = object.AddComponent<Platform::SpriteRenderer>();
    renderer.SetSprite(Context().sprites.Get(sprite));
    renderer.SetSortingOrder(order);
    object.SetActive(false);
    return object;
}

void GameplayBoardRenderer::BuildDecorations() {
    // The flag is set only once all conditions hold, so a call that comes too early leaves the way
    // open for a later one, and a second call after a full build adds nothing.
    if (m_decorationsBuilt || !IsSetUp() || m_movesParent == nullptr || m_hintsParent == nullptr) return;
    m_decorationsBuilt = true;
    BoardContext& context = Context();
    const Torvane::Data::BoardResources& res = context.resources;
    Platform::Scene& scene = GetGameObject().GetScene();
    // Null in a scene without an orientation controller; the graphics are then simply not
    // registered with one.
    auto* orientation = GetRuntime().FindFirstObjectByType<TwoPlayers::OrientationController>(true);

    // 1. A marker on every square.
    for (std::uint8_t i = 0; i < 64; ++i) {
        GameObject& object = scene.CreateObject(fmt::format("[Move_{}]", i), m_movesParent);
        const Vector2 at = GetPoisitionAtSquare(i);
        // Markers keep this place for good. The index is the display square, so showing a move
        // only means choosing the marker of its target.
        object.GetTransform().SetPosition({at.x, at.y, MARKER_DEPTH});
        auto& sprite = object.AddComponent<Platform::SpriteRenderer>();
        sprite.SetSprite(context.sprites.Get(res.moveTemplate()));
        sprite.SetSortingOrder(ORDER_MOVES);
        auto& collider = object.AddComponent<Platform::BoxCollider2D>();
        collider.SetSize({BoardLayout::SQUARE, BoardLayout::SQUARE});
        auto& marker = object.AddComponent<BoardMove>();
        marker.m_renderer = &sprite;
        marker.m_collider = &collider;
        marker.OnBoardInit(*this);
        marker.Display(false);
        board_moves[i] = &marker;
    }

    // 2. Hint graphics and lesson marks, by the A/B groups of the hint arrow.
    Torvane::Data::ABTestData groups;
    // The template getters receive a small table with just these two groups, taken from this
    // board's own environment, so a board built with a special environment gets matching graphics.
    groups.SetABTest({ABTestId::UPDATE_HINT_ARROW, context.environment.Group(ABTestId::UPDATE_HINT_ARROW)});
    groups.SetABTest({ABTestId::EXPLODING_PIECES, context.environment.Group(ABTestId::EXPLODING_PIECES)});
    hint_knight = &CreateMark(res.hintKnightTemplate(&groups), "HINT_KNIGHT", ORDER_HINTS);
    hint_normal = &CreateMark(res.hintNormalTemplate(&groups), "HINT_NORMAL", ORDER_HINTS);
    square_mark = &CreateMark(res.squareMark(), "SQUARE_MARK", ORDER_MARKS);
    hand_mark = &CreateMark(res.handMark(), "HAND_MARK", ORDER_HAND);
    // The ghost starts with the template's sprite; SetData gives it the piece to show each time a
    // hint is displayed.
    GameObject& ghost = CreateMark(res.hintPiece(), "HINT_PIECE", ORDER_HINTS);
    hint_piece = &ghost.AddComponent<HintPiece>();
    hint_piece->m_renderer = ghost.GetComponent<Platform::SpriteRenderer>();
    hint_piece->OnBoardInit(*this);
    if (orientation != nullptr) orientation->AddObjectToList(ghost);

    // 3. Capture effects for the groups that have them.
    if (context.environment.GroupAtLeastB(ABTestId::EXPLODING_PIECES)) {
        const auto effect = [&](const std::string& sprite, std::string name) {
            GameObject& object = scene.CreateObject(std::move(name), m_hintsParent);
            auto& burst = object.AddComponent<Platform::ParticleBurst>();
            burst.SetSprite(context.sprites.Get(sprite));
            burst.SetSize(0.6f);
            burst.SetSpeed(4.0f);
            burst.SetLifetime(0.5f);
            return &burst;
        };
        capture_vfx[1] = effect(res.VFXCaptureTemplate_White(&groups), "VFX_CAPTURE_WHITE");
        capture_vfx[0] = effect(res.VFXCaptureTemplate_Black(&groups), "VFX_CAPTURE_BLACK");
    }

    // 4. The figures of the captured-piece rows.
    if (m_figuresParent_inactive != nullptr) {
        // There is one figure for each colour and type from pawn to queen, ten in all. Repeated
        // captures of a type raise a count on its figure instead of adding objects, and kings have
        // none as they are not captured.
        for (std::uint8_t color = ChessPiece::Black; color <= ChessPiece::White; ++color) {
            for (std::uint8_t type = ChessPiece::Pawn; type <= ChessPiece::Queen; ++type) {
                GameObject& object =
                    scene.CreateObject(fmt::format("[Figure {}-{}]", NotationUtility::PieceTypeNames[color],
                                                   NotationUtility::PieceTypeNames[type]),
                                       m_figuresParent_inactive);
                GameObject& graphic = scene.CreateObject("Graphic", &object);
                auto& sprite = graphic.AddComponent<Platform::SpriteRenderer>();
                sprite.SetSprite(context.sprites.Get(FigureIcon(res, color, type)));
                sprite.SetSortingOrder(ORDER_MOVES);
                auto& figure = object.AddComponent<BoardFigure>();
                figure.m_figureGraphic = &sprite;
                // Without a canvas the figure is still made, just without a count label.
                if (auto* canvas = m_figureLabelsParent.Get()) {
                    GameObject& labelObject =
                        scene.CreateObject(fmt::format("Count {}-{}", color, type), canvas);
                    Platform::RectTransform& rect = Platform::EnsureRectTransform(labelObject);
                    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
                    rect.SetSizeDelta({90.0f, 44.0f});
                    auto& label = labelObject.AddComponent<Platform::Label>();
                    label.SetFontSize(FIGURE_LABEL_FONT);
                    label.SetAlignment(Platform::HorizontalAlignment::Center,
                                       Platform::VerticalAlignment::Middle);
                    label.SetColor({0xF4 / 255.0f, 0xF1 / 255.0f, 0xEA / 255.0f, 1.0f});
                    // The label is a canvas object and cannot be a child of the figure, so its
                    // anchor follows the figure as the row moves it.
                    labelObject.AddComponent<BoardLabelAnchor>().Follow(
                        object.GetHandle(), {FIGURE_LABEL_OFFSET_X, FIGURE_LABEL_OFFSET_Y, 0.0f});
                    figure.m_labelMultipler = Platform::Handle<Platform::Label>::From(label);
                }
                figure.SetCapturesCount(0);
                if (orientation != nullptr) orientation->AddObjectToList(graphic);
                object.SetActive(false);
                figures_pool[color][type] = &figure;
            }
        }
    }
    // A state may have been loaded before the figures existed, so its captures are entered here,
    // after the pool is filled. Clearing the flag first tells the callback queued by OnStateLoaded
    // that there is nothing left to count.
    if (m_figuresPending) {
        m_figuresPending = false;
        for (const CapturedPiece& capture : m_pendingFigures)
            ProcessFigure(capture.playerColor, capture.pieceType, false);
        m_pendingFigures.clear();
    }
}

BoardFigure* GameplayBoardRenderer::Figure(std::uint8_t color, std::uint8_t pieceType) const {
    // Both indexes are tested before the lookup, so a value out of range gives null instead of
    // reading past the pool.
    return color < 2 && pieceType < 7 ? figures_pool[color][pieceType] : nullptr;
}

// ---- Move markers ----

void GameplayBoardRenderer::HideMoves() {
    if (!m_decorationsBuilt) return;
    for (BoardMove* marker : board_moves) {
        if (marker == nullptr) continue;
        // Move 0 means that the marker is unused and has left no overlay on a square.
        if (marker->move != 0)
            RemoveSquareState(BoardTables::ToDisplay(static_cast<std::uint8_t>((marker->move >> 6) & 63),
                                                     playerPerspective()),
                              SquareState::Move_Overlay);
        // The move is cleared only after the overlay is gone, as it is what tells which square
        // carries it.
        marker->SetMove(0);
        marker->Display(false);
    }
}

// Shows the targets of the given moves, and only those, since earlier markers are cleared first.
// Each target gets a square overlay and a marker that remembers the move for a later tap. An empty
// list just clears the board.
void GameplayBoardRenderer::DisplayMoves(std::span<const std::uint16_t> moves, bool isOpponent) {
    HideMoves();
    if (!m_decorationsBuilt) return;
    const BoardContext& context = Context();
    // With the display of moves switched off, the markers become transparent but stay active, so a
    // target can still be tapped.
    const Color tint = context.environment.DisplayPieceMoves() ? Color::White() : Color{0, 0, 0, 0};
    for (const std::uint16_t move : moves) {
        // Move 1804, for example, splits into source 12, target 28 and flag 0, as 28 * 64 + 12 =
        // 1804.
        const auto source = static_cast<std::uint8_t>(move & 63);
        const auto target = static_cast<std::uint8_t>((move >> 6) & 63);
        if (move == 0 || source == target) continue;
        const std::uint8_t square = BoardTables::ToDisplay(target, playerPerspective());
        // Moves with the same target share one marker, and the last in the list stays in it. This
        // is the case for the promotions of a pawn on one square.
        BoardMove* marker = board_moves[square];
        if (marker == nullptr) continue;
        AddSquareState(square, SquareState::Move_Overlay);
        marker->SetMove(move);
        marker->Display(true);
        const std::uint8_t flag = static_cast<std::uint8_t>(move >> 12);
        // The test looks at the target square alone, so an en passant capture, whose target is
        // empty, shows the plain icon and no ring.
        const bool occupied = HasPieceInSquare(square);
        const std::string* icon = nullptr;
        if (isOpponent) {
            icon = &context.resources.icon_move_opponent();
            marker->SetInteractable(!occupied);
        } else {
            // Flags 2 and 3 choose the castling icon; it shows only when the target is empty, as a
            // ring replaces any icon on an occupied one.
            icon = flag == 2 || flag == 3 ? &context.resources.icon_move_castle()
                                          : &context.resources.icon_move_normal();
            marker->SetInteractable(true);
        }
        if (auto* sprite = marker->graphic()) {
            // A dot would hide under the man on an occupied target: a ring around him shows there instead.
            const std::string_view ring = isOpponent ? CAPTURE_RING_OPPONENT : CAPTURE_RING;
            sprite->SetSprite(occupied ? Context().sprites.Get(ring) : Context().sprites.Get(*icon));
            sprite->SetSortingOrder(occupied ? ORDER_RINGS : ORDER_MOVES);
            sprite->SetColor(tint);
        }
    }
}

// ---- Highlights ----

void GameplayBoardRenderer::HighlightSquares(std::span<const std::uint8_t> engineSquares) {
    ClearHighlightSquares();
    // Old highlights are removed before the setting is read, so a call with the setting off leaves
    // the board without them.
    if (!Context().environment.HighlightPieces()) return;
    for (const std::uint8_t square : engineSquares)
        AddSquareState(BoardTables::ToDisplay(square, playerPerspective()), SquareState::Highlight);
}

void GameplayBoardRenderer::ClearHighlightSquares() {
    // Every square drops the mark, also where a higher mark hides it, so it cannot come back later.
    for (std::uint8_t square = 0; square < 64; ++square) RemoveSquareState(square, SquareState::Highlight);
}

// Marks pieces through their own overlay and not through the square, in groups B and above.
// Squares without a piece are passed over.
void GameplayBoardRenderer::HighlightCapturablePieces(std::span<const std::uint8_t> engineSquares) {
    ClearHighlightCapturablePieces();
    if (!Context().environment.GroupAtLeastB(ABTestId::HIGHLIGHT_CAPTURABLE_PIECES)) return;
    for (const std::uint8_t square : engineSquares)
        if (BoardPiece* piece = PieceAt(BoardTables::ToDisplay(square, playerPerspective())))
            piece->SetOverlayVisibility(true);
}

void GameplayBoardRenderer::ClearHighlightCapturablePieces() {
    // Goes through the pieces and not the squares, because a highlighted piece may have moved
    // since and taken its overlay with it.
    for (BoardPiece* piece : pieces())
        if (piece != nullptr && piece->OverlayActive()) piece->SetOverlayVisibility(false);
}

void GameplayBoardRenderer::ResetInvalidSquareStates() {
    // Only this mark is dropped. As it has the highest priority, a weaker mark on the same square,
    // such as a check, comes into view again.
    for (std::uint8_t square = 0; square < 64; ++square) RemoveSquareState(square, SquareState::Invalid);
}

void GameplayBoardRenderer::ClearPieceState() {
    // Values of 64 and more stand for no square, so 255 twice clears the last move, as the empty
    // list does for the check marks. Highlights and hints stay, since they have their own methods.
    SetBoardLastMove(255, 255);
    SetBoardCheckingSquares({});
    HideMoves();
    HideSquareMark();
}

// ---- Lesson marks ----

void GameplayBoardRenderer::HighlightSquareMark(std::uint8_t square) {
    // The square is a display square here, unlike the engine squares given to HighlightSquares. A
    // value outside the board leaves the mark as it was.
    if (square_mark == nullptr || square >= 64) return;
    const Vector2 at = GetPoisitionAtSquare(square);
    square_mark->GetTransform().SetPosition({at.x, at.y, 0.0f});
    if (!square_mark->ActiveSelf()) square_mark->SetActive(true);
}

void GameplayBoardRenderer::HideSquareMark() {
    if (square_mark != nullptr && square_mark->ActiveSelf()) square_mark->SetActive(false);
}

void GameplayBoardRenderer::HighlightHandMark(std::uint8_t square) {
    if (hand_mark == nullptr || square >= 64) return;
    const Vector2 at = GetPoisitionAtSquare(square);
    const HandPlacement placement = HandPlacementFor(square);
    // For square 63, centred at (7, -7), the hand goes to (6, -4.3) turned by 195 degrees, which
    // keeps it inside the board's corner.
    hand_mark->GetTransform().SetPosition({at.x + placement.dx, at.y + placement.dy, 0.0f});
    hand_mark->GetTransform().SetEulerAngles({0.0f, 0.0f, placement.angle});
    if (!hand_mark->ActiveSelf()) hand_mark->SetActive(true);
}

void GameplayBoardRenderer::HideHandMark() {
    if (hand_mark != nullptr && hand_mark->ActiveSelf()) hand_mark->SetActive(false);
}

// ---- Hints ----

void GameplayBoardRenderer::DisplayHintMoveGraphic(std::uint16_t move, std::uint8_t pieceType,
                                                   std::uint8_t pieceColor) {
    // The argument false hides only the graphics and leaves the remembered hint alone.
    HideHintMoveGraphic(false);
    if (move == 0 || hint_normal == nullptr || hint_knight == nullptr) return;
    const std::uint8_t source =
        BoardTables::ToDisplay(static_cast<std::uint8_t>(move & 63), playerPerspective());
    const std::uint8_t target =
        BoardTables::ToDisplay(static_cast<std::uint8_t>((move >> 6) & 63), playerPerspective());
    // The move is kept in engine squares and converted at each call, so a hint shown again after
    // the board has turned points to the right squares.
    hint_move = move;
    hint_pieceType = pieceType;
    hint_pieceColor = pieceColor;
    // This one is a display square, needed to find the dimmed piece again when the hint is taken
    // back.
    hint_squareSource = source;
    const Vector2 from = GetPoisitionAtSquare(source);
    const Vector2 to = GetPoisitionAtSquare(target);
    const BoardContext& context = Context();

    if (context.environment.Group(ABTestId::UPDATE_HINT_ARROW) == Torvane::Data::ABGroup::D &&
        hint_piece != nullptr) {
        hint_piece->SetData(pieceColor, pieceType, HintPromotionType(static_cast<std::uint8_t>(move >> 12)));
        hint_piece->GetGameObject().SetActive(true);
        // The callback takes the hint back completely: it hides the ghost, forgets the move and
        // restores the alpha of the piece dimmed just below.
        hint_piece->PlayLoopHint(source, target, [this] { HideHintMoveGraphic(true); });
        if (BoardPiece* piece = PieceAt(source)) piece->SetPieceAlpha(0.75f);
    } else if (pieceType == ChessPiece::Knight) {
        const int dx = (target & 7) - (source & 7);
        const int dy = (target >> 3) - (source >> 3);
        // From display square 62 to 45 the step is one column left and two rows up, so the second
        // entry applies and the sprite is mirrored without a turn. A step that is no knight's jump
        // matches nothing and shows no arrow.
        for (const KnightPlacement& placement : KNIGHT_PLACEMENTS) {
            if (placement.dx != dx || placement.dy != dy) continue;
            hint_knight->GetTransform().SetPosition({from.x, from.y, 0.0f});
            hint_knight->GetTransform().SetLocalScale(placement.scale);
            hint_knight->GetTransform().SetEulerAngles({0.0f, 0.0f, placement.angle});
            hint_knight->SetActive(true);
            SetAlpha(hint_knight->GetComponent<Platform::SpriteRenderer>(), Color::White());
            break;
        }
    } else {
        const float ddx = to.x - from.x;
        const float ddy = to.y - from.y;
        const float distance = std::sqrt(ddx * ddx + ddy * ddy);
        // Counter-clockwise from straight up.
        const float angle = std::atan2(-ddx, ddy) * 180.0f / std::numbers::pi_v<float>;
        hint_normal->GetTransform().SetPosition({from.x, from.y, 0.0f});
        hint_normal->GetTransform().SetEulerAngles({0.0f, 0.0f, angle});
        auto* sprite = hint_normal->GetComponent<Platform::SpriteRenderer>();
        const float height = sprite != nullptr ? sprite->GetSprite().SizeInUnits().y : 0.0f;
        // Only the length is stretched, so the arrow keeps its width. A move of two squares covers
        // 4 units, and with a sprite 2 units high the scale is twice ARROW_LENGTH_FACTOR. An empty
        // sprite has no height and keeps scale 1, which avoids a division by zero.
        const float scale = height > 0.0f ? ARROW_LENGTH_FACTOR * distance / height : 1.0f;
        hint_normal->GetTransform().SetLocalScale({1.0f, scale, 1.0f});
        hint_normal->SetActive(true);
        SetAlpha(sprite, Color::White());
    }
    hint_displaying = true;
}

// Hides whichever hint graphic is showing. With resetState it also forgets the hint, so
// ShowHintMoveIfAny has nothing to bring back.
void GameplayBoardRenderer::HideHintMoveGraphic(bool resetState) {
    hint_displaying = false;
    if (hint_normal == nullptr || hint_knight == nullptr) return;
    if (hint_piece != nullptr && hint_piece->GetGameObject().ActiveSelf()) {
        // The loop is stopped while its object is still active, before the ghost is hidden.
        hint_piece->StopLoop();
        hint_piece->GetGameObject().SetActive(false);
    }
    if (hint_knight->ActiveSelf()) hint_knight->SetActive(false);
    if (hint_normal->ActiveSelf()) hint_normal->SetActive(false);
    if (!resetState) return;
    hint_move = 0;
    hint_pieceType = 0;
    hint_pieceColor = 0;
    // The source square has to be read before it is set to 255, or the dimmed piece could no
    // longer be found.
    if (BoardPiece* piece = PieceAt(hint_squareSource)) piece->SetPieceAlpha(1.0f);
    hint_squareSource = 255;
}

void GameplayBoardRenderer::ShowHintMoveIfAny() {
    // Zero is the value for no remembered hint, set by a full reset.
    if (hint_move != 0) DisplayHintMoveGraphic(hint_move, hint_pieceType, hint_pieceColor);
}

void GameplayBoardRenderer::RequestPromotionDialog(std::span<const std::uint16_t> promoMoves,
                                                   std::uint8_t color) {
    // A span only points at the caller's memory, so the event carries a vector with its own copy
    // of the moves.
    ev_OnPromotionRequested.Raise(std::vector<std::uint16_t>(promoMoves.begin(), promoMoves.end()), color);
}

void GameplayBoardRenderer::TapMove(std::uint16_t move) {
    // The tap is only reported; neither the pieces nor the markers are changed here.
    ev_OnMoveTap.Raise(move);
}

void GameplayBoardRenderer::PlayCaptureParticleSFXAtPosition(Vector3 position, std::uint8_t color) {
    if (!Context().environment.GroupAtLeastB(ABTestId::EXPLODING_PIECES)) return;
    if (Platform::ParticleBurst* burst = CaptureEffect(color)) burst->Play(position);
}

// ---- Captured-piece figures ----

void GameplayBoardRenderer::ProcessFigure(std::uint8_t color, std::uint8_t piece, bool undo) {
    // Ordinary moves arrive here too, and a type below pawn means that nothing was taken.
    if (piece < ChessPiece::Pawn || piece > ChessPiece::Queen || color > 1) return;
    auto* row = (color == playerPerspective() ? m_figures_top : m_figures_bottom).Get();
    BoardFigure* figure = figures_pool[color][piece];
    if (row == nullptr || figure == nullptr) return;
    GameObject& object = figure->GetGameObject();
    if (!undo) {
        figure->SetCapturesCount(static_cast<std::uint8_t>(figure->CapturesCount() + 1));
        // Only the first capture of a type adds the figure to the row; a second AddItem would list
        // the same object twice.
        if (!object.ActiveSelf()) {
            object.SetActive(true);
            row->AddItem(object);
        }
        return;
    }
    // An undo with nothing counted stops here, as the unsigned count would otherwise wrap from 0
    // to 255.
    if (figure->CapturesCount() == 0) return;
    figure->SetCapturesCount(static_cast<std::uint8_t>(figure->CapturesCount() - 1));
    if (figure->CapturesCount() == 0) {
        object.SetActive(false);
        object.SetParent(m_figuresParent_inactive, true);
        // The row drops its last item, which is this figure as long as captures are undone in the
        // reverse order: the figure whose count falls to 0 is then the one that joined the row
        // last.
        row->RemoveLast();
    }
}

void GameplayBoardRenderer::OnMoveProcessed(std::uint16_t /*move*/, std::uint8_t /*movedColor*/, bool isUndo,
                                            const CapturedPiece& captured) {
    // Every processed move is passed on; ProcessFigure sorts out those without a capture and
    // counts down for an undo.
    ProcessFigure(captured.playerColor, captured.pieceType, isUndo);
}

void GameplayBoardRenderer::OnStateLoaded(std::string_view /*fen*/, std::uint8_t /*perspective*/,
                                          std::span<const CapturedPiece> captures) {
    HideSquareMark();
    // The rows are emptied first because the list describes all captures of the new state, not
    // just additional ones.
    ResetFigures();
    // The captures are copied as they are used a frame later, when the caller's span may be gone.
    // A second load before then replaces the list.
    m_pendingFigures.assign(captures.begin(), captures.end());
    m_figuresPending = !m_pendingFigures.empty();
    if (!m_figuresPending) return;
    // One frame later, as the rows may be laid out anew by then; the decorations may not exist yet either.
    Invoke(0.0, [this] {
        // Without decorations the list stays pending and BuildDecorations enters it. If two loads
        // queue two callbacks, the first clears the flag and the second does nothing, so no
        // capture is counted twice.
        if (!m_decorationsBuilt || !m_figuresPending) return;
        m_figuresPending = false;
        for (const CapturedPiece& capture : m_pendingFigures)
            ProcessFigure(capture.playerColor, capture.pieceType, false);
        m_pendingFigures.clear();
    });
}

void GameplayBoardRenderer::ResetFigures() {
    // Before the decorations exist there are no figures to put back and nothing has entered the
    // rows.
    if (!m_decorationsBuilt) return;
    for (auto& colour : figures_pool) {
        for (BoardFigure* figure : colour) {
            if (figure == nullptr) continue;
            figure->SetCapturesCount(0);
            SetAlpha(figure->figureGraphic(), Color::White());
            // The figures go back to the waiting parent with count 0, so the next capture finds
            // them inactive and adds them to a row again.
            figure->GetGameObject().SetParent(m_figuresParent_inactive, true);
            figure->GetGameObject().SetActive(false);
        }
    }
    // The rows keep lists of their own, which still name the figures just taken out, so these are
    // cleared as well.
    if (auto* top = m_figures_top.Get()) top->ClearList();
    if (auto* bottom = m_figures_bottom.Get()) bottom->ClearList();
}

} // namespace Torvane::Gameplay::Board
