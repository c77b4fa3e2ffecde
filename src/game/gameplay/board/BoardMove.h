#pragma once

#include "game/gameplay/board/BoardObject.h"
#include "platform/world/BoxCollider2D.h"

#include <cstdint>

namespace Torvane::Gameplay::Board {

// The tappable marker of one legal move on its target square.
class BoardMove final : public BoardObject {
public:
    Platform::BoxCollider2D* m_collider = nullptr;
    std::uint16_t move = 0;

    // Raises the board's move-tap event; a locked board (Interactable false) takes no taps.
    void OnTap() override;
    void Display(bool display);
    void SetInteractable(bool interactable) {
        if (m_collider != nullptr) m_collider->SetEnabled(interactable);
    }
    bool IsInteractable() const { return m_collider != nullptr && m_collider->Enabled(); }
    bool IsDisplayed() const { return m_renderer != nullptr && m_renderer->Enabled(); }
    void SetMove(std::uint16_t value) { move = value; }
};

} // namespace Torvane::Gameplay::Board
