/*
 * Links board objects to their board view and keeps the marks of a square. A change to the held
 * marks picks the visible one again and sets its picture from the board's shared context, while
 * presses and releases go to the board with the square's index.
 */
#include "game/gameplay/board/BoardObject.h"

#include "game/gameplay/board/BoardRenderer.h"

#include <algorithm>

namespace Torvane::Gameplay::Board {

void BoardObject::SetBoardRenderer(BoardRenderer* renderer) {
    m_boardRenderer =
        renderer ? Platform::Handle<BoardRenderer>::From(*renderer) : Platform::Handle<BoardRenderer>{};
}

bool BSquare::HasState(SquareState state) const {
    const auto* end = m_activeStates.begin() + m_count;
    return std::find(m_activeStates.begin(), end, state) != end;
}

// A mark is held once at most, so the array cannot overflow while each state is distinct. Adding a
// held mark returns before the redraw.
void BSquare::AddState(SquareState state) {
    if (HasState(state) || m_count >= m_activeStates.size()) return;
    m_activeStates[m_count++] = state;
    UpdagreGraphic();
}

void BSquare::RemoveState(SquareState state) {
    auto* end = m_activeStates.begin() + m_count;
    auto* found = std::find(m_activeStates.begin(), end, state);
    if (found == end) return;
    // Shifting the tail down keeps the order of adding, which decides ties: removing the second of
    // three marks moves the third into its place and leaves a count of 2.
    std::copy(found + 1, end, found);
    --m_count;
    UpdagreGraphic();
}

void BSquare::ResetAllStates() {
    m_count = 0;
    // None stays in the set as the base entry, as Init leaves it, so a reset square counts one
    // state, not zero.
    m_activeStates[m_count++] = SquareState::None;
    UpdagreGraphic();
}

SquareState BSquare::GetVisibleState() const {
    SquareState best = SquareState::None;
    // Starting below zero lets a state of priority 0 win, and the strict comparison below keeps
    // the earlier of two equals.
    int bestPriority = -1;
    for (std::size_t i = 0; i < m_count; ++i) {
        const int priority = GetSquareStatePriority(m_activeStates[i]);
        if (priority > bestPriority) {
            best = m_activeStates[i];
            bestPriority = priority;
        }
    }
    return best;
}

void BSquare::ApplySprite(SquareState state) {
    if (m_indicatorRenderer == nullptr) return;
    const BoardRenderer* board = boardRenderer();
    if (board == nullptr) {
        m_indicatorRenderer->SetSprite({});
        return;
    }
    BoardContext& context = board->Context();
    const Torvane::Data::BoardResources& res = context.resources;
    const BoardEnvironment& env = context.environment;
    // A name left null clears the indicator. A mark can therefore be held and visible by priority
    // yet show nothing, for instance Highlight with its preference off; lower marks do not take
    // its place.
    const std::string* name = nullptr;
    switch (state) {
    case SquareState::Selected: name = &res.icon_square_selected(); break;
    case SquareState::Selected_Opponent: name = &res.icon_square_selected_opponent(); break;
    case SquareState::Highlight:
        if (env.HighlightPieces()) name = &res.icon_square_highlight();
        break;
    case SquareState::LastMove_From:
        // Last-move marks are drawn in every mode except two humans on one board.
        if (env.Mode() != GameMode::HumanVSHuman) name = &res.icon_square_lastMoveFrom();
        break;
    case SquareState::LastMove_To:
        if (env.Mode() != GameMode::HumanVSHuman) name = &res.icon_square_lastMoveTo();
        break;
    case SquareState::Check: name = &res.icon_square_check(); break;
    case SquareState::Invalid: name = &res.icon_square_invalid(); break;
    case SquareState::None:
    case SquareState::Move_Overlay:
    default: break;
    }
    m_indicatorRenderer->SetSprite(name ? context.sprites.Get(*name) : Platform::Sprite{});
}

void BSquare::Press() {
    if (auto* board = boardRenderer()) board->TapSquare(squareIndex);
}

void BSquare::Release() {
    if (auto* board = boardRenderer()) board->ReleaseSquare(squareIndex);
}

} // namespace Torvane::Gameplay::Board
