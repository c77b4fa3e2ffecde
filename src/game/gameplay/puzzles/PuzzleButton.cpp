/*
 * Draws a level button from its state. Start gathers the parts and the icon's resting place, and
 * from then on ChangeState leads to Refresh, which picks one state's look and applies it through
 * UpdateProperties and PlaceIcon. The parts are held by handles and looked up at each use, so a
 * part that is absent is skipped while the others are still drawn.
 */
#include "game/gameplay/puzzles/PuzzleButton.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace Torvane::Gameplay::Puzzles {

void PuzzleButton::Start() {
    if (Platform::Button* own = m_button.Get()) {
        // The cast leaves btn_image empty when the button's target graphic is not an Image; sprite
        // changes are then skipped.
        if (auto* image = dynamic_cast<Platform::Image*>(own->TargetGraphic()))
            btn_image = Platform::Handle<Platform::Image>::From(*image);
    }
    if (auto* provider = GetGameObject().GetComponent<PuzzleDataProvider>()) setDataProvider(provider);
    // Must come before Refresh, which moves the icon in the locked state: read afterwards, the
    // position would already include the offset.
    original_icon_position = IconPosition();
    Refresh();
}

void PuzzleButton::setDataProvider(PuzzleDataProvider* provider) {
    m_dataProvider = provider ? Platform::Handle<PuzzleDataProvider>::From(*provider)
                              : Platform::Handle<PuzzleDataProvider>{};
}

void PuzzleButton::ChangeState(PuzzleState state) {
    if (state == m_currentState) return;
    m_currentState = state;
    Refresh();
}

void PuzzleButton::Refresh() {
    switch (m_currentState) {
    case PuzzleState::Locked:
        UpdateProperties(m_btn_locked, m_icon_locked, true, false, false, true);
        // Counted from the stored position, not the current one, so repeated redraws do not add
        // up: from (0, 0) the default offset gives (0, 17) every time.
        PlaceIcon(original_icon_position + m_lockedIconOffest);
        break;
    // The icon is hidden here, so its position is left alone; the other two states place it again.
    case PuzzleState::Unlocked: UpdateProperties(m_btn_normal, {}, true, true, true, false); break;
    case PuzzleState::Completed:
        UpdateProperties({}, m_icon_finished, false, false, false, true);
        PlaceIcon(original_icon_position);
        break;
    }
}

void PuzzleButton::UpdateProperties(const Platform::Sprite& btn_sprite, const Platform::Sprite& icon_sprite,
                                    bool btn_active, bool btn_interactable, bool text_enabled,
                                    bool icon_enabled) {
    if (Platform::Image* image = btn_image.Get()) {
        image->SetSprite(btn_sprite);
        image->SetEnabled(btn_active);
    }
    if (Platform::Button* own = m_button.Get()) own->SetInteractable(btn_interactable);
    if (Platform::Label* text = m_text.Get()) text->SetEnabled(text_enabled);
    if (Platform::Image* icon = m_icon.Get()) {
        icon->SetSprite(icon_sprite);
        icon->SetEnabled(icon_enabled);
    }
}

Platform::Vector2 PuzzleButton::IconPosition() const {
    const Platform::Image* icon = m_icon.Get();
    if (icon == nullptr) return {};
    // Must use the same coordinates as PlaceIcon: the anchored position with a RectTransform, else
    // the local one. Mixing them would put the icon elsewhere on the first redraw.
    if (const auto* rect = icon->GetGameObject().GetComponent<Platform::RectTransform>())
        return rect->AnchoredPosition();
    const Platform::Vector3 local = icon->GetTransform().LocalPosition();
    return {local.x, local.y};
}

void PuzzleButton::PlaceIcon(Platform::Vector2 position) {
    Platform::Image* icon = m_icon.Get();
    if (icon == nullptr) return;
    if (auto* rect = icon->GetGameObject().GetComponent<Platform::RectTransform>()) {
        rect->SetAnchoredPosition(position);
        return;
    }
    Platform::Transform& transform = icon->GetTransform();
    const Platform::Vector3 local = transform.LocalPosition();
    // Only x and y are ours to set; the icon keeps its depth.
    transform.SetLocalPosition({position.x, position.y, local.z});
}

} // namespace Torvane::Gameplay::Puzzles
