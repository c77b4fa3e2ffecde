#pragma once

#include "game/gameplay/puzzles/PuzzleDataProvider.h"
#include "game/gameplay/puzzles/PuzzleState.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/world/Sprite.h"

namespace Torvane::Gameplay::Puzzles {

// One level button of the puzzle grid, drawn by its state: locked (locked sprites, the icon moved by an
// offset, not tappable), unlocked (the number, tappable) or completed (only the finished icon).
class PuzzleButton final : public Platform::Component {
public:
    Platform::Handle<Platform::Button> m_button;
    Platform::Handle<Platform::Image> m_icon;
    Platform::Handle<Platform::Label> m_text;
    Platform::Vector2 m_lockedIconOffest{0.0f, 17.0f};
    Platform::Sprite m_btn_normal;
    Platform::Sprite m_btn_locked;
    Platform::Sprite m_icon_locked;
    Platform::Sprite m_icon_finished;

    Platform::Button* button() const { return m_button.Get(); }
    Platform::Label* tmp_text() const { return m_text.Get(); }
    PuzzleDataProvider* dataProvider() const { return m_dataProvider.Get(); }
    void setDataProvider(PuzzleDataProvider* provider);
    PuzzleState currentState() const { return m_currentState; }

    // Stores a new state and redraws; the current state changes nothing.
    void ChangeState(PuzzleState state);
    // Draws the current state.
    void Refresh();
    // One state's look: the button's sprite (an empty one clears it), the icon's sprite, whether the button
    // is shown and tappable, and whether the number and the icon are shown.
    void UpdateProperties(const Platform::Sprite& btn_sprite, const Platform::Sprite& icon_sprite,
                          bool btn_active, bool btn_interactable, bool text_enabled, bool icon_enabled);

protected:
    // Takes the button's image, the sibling data provider and the icon's position, then draws.
    void Start() override;

private:
    void PlaceIcon(Platform::Vector2 position);
    Platform::Vector2 IconPosition() const;

    Platform::Handle<Platform::Image> btn_image;
    Platform::Handle<PuzzleDataProvider> m_dataProvider;
    Platform::Vector2 original_icon_position{0.0f, 0.0f};
    PuzzleState m_currentState = PuzzleState::Locked;
};

} // namespace Torvane::Gameplay::Puzzles
