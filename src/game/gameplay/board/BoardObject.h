#pragma once

#include "game/gameplay/board/BoardTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerEvents.h"
#include "platform/world/SpriteRenderer.h"

#include <array>
#include <cstdint>

namespace Torvane::Gameplay::Board {

class BoardRenderer;

// Base of the objects the board view places: a sprite, the owning board view, and the pointer's press and
// release (there is no dragging; the mouse is the finger).
class BoardObject : public Platform::Component, public Platform::IPointerHandler {
public:
    Platform::SpriteRenderer* m_renderer = nullptr;

    Platform::SpriteRenderer* graphic() const { return m_renderer; }
    BoardRenderer* boardRenderer() const { return m_boardRenderer.Get(); }
    void SetBoardRenderer(BoardRenderer* renderer);

    void OnBoardInit(BoardRenderer& renderer) {
        SetBoardRenderer(&renderer);
        OnInit();
    }

    void OnPointerDown(const Platform::PointerEventData& /*event*/) override { OnTap(); }
    void OnPointerUp(const Platform::PointerEventData& /*event*/) override { OnRelease(); }

    virtual void OnTap() {}
    virtual void OnRelease() {}
    virtual void OnInit() {}

private:
    Platform::Handle<BoardRenderer> m_boardRenderer;
};

// One square of the board: its display index, the set of marks it holds and the indicator that shows the
// mark of highest priority.
class BSquare final : public BoardObject {
public:
    Platform::SpriteRenderer* m_indicatorRenderer = nullptr;
    std::uint8_t squareIndex = 0;

    Platform::SpriteRenderer* indicatorGraphic() const { return m_indicatorRenderer; }

    void Init(std::uint8_t square) {
        squareIndex = square;
        AddState(SquareState::None);
    }
    void AddState(SquareState state);
    void RemoveState(SquareState state);
    void ToggleState(SquareState state, bool active) { active ? AddState(state) : RemoveState(state); }
    void ResetAllStates();
    bool HasState(SquareState state) const;
    std::size_t StateCount() const { return m_count; }

    // The held state of strictly highest priority; among equals the one added first.
    SquareState GetVisibleState() const;
    static int GetSquareStatePriority(SquareState state) { return SquareStatePriority(state); }
    void ApplySprite(SquareState state);
    void UpdagreGraphic() { ApplySprite(GetVisibleState()); }

    void OnTap() override { Press(); }
    void OnRelease() override { Release(); }
    void Press();
    void Release();

private:
    // The held states in the order they were added.
    std::array<SquareState, SQUARE_STATE_COUNT> m_activeStates{};
    std::size_t m_count = 0;
};

} // namespace Torvane::Gameplay::Board
