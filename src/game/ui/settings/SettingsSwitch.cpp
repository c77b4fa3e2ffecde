/*
 * Assembles the on/off switch used in the settings rows: a tappable background with a round
 * handle, handed to a SliderToggle along with its two sprites and the handle's two end positions.
 * It starts in the off look; the caller subscribes to the toggle and sets its value.
 */
#include "game/ui/settings/SettingsSwitch.h"

#include "game/ui/components/SliderToggle.h"
#include "game/ui/theme/ThemeSprites.h"
#include "game/ui/theme/ThemeWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Torvane::UI {

using namespace Theme;

namespace {

constexpr float SWITCH_WIDTH = 176.0f * 1.1f;
constexpr float SWITCH_HEIGHT = 88.0f * 1.1f;
constexpr float HANDLE_SIZE = 80.0f * 1.1f;
// Distance from the switch's edge to the handle's centre: 4 of clearance plus half of 88, which
// makes 48.
constexpr float HANDLE_INSET = 4.0f + HANDLE_SIZE / 2.0f;

} // namespace

// The switch is centred half of `rowHeight` below the row's top edge, so a height of 150 puts it
// at -75.
Utility::UI::SliderToggle& AddSettingsSwitch(Platform::GameObject& row, float rowHeight) {
    Platform::GameObject& object = Node(row, "Switch",
                                        At({1.0f, 1.0f}, {SWITCH_WIDTH, SWITCH_HEIGHT},
                                           {-(Spacing::MARGIN + SWITCH_WIDTH / 2.0f), -rowHeight / 2.0f}));
    Platform::Image& background = object.AddComponent<Platform::Image>();
    Platform::Button& button = object.AddComponent<Platform::Button>();
    button.SetTargetGraphic(&background);
    Platform::Image& handle =
        Icon(object, "Handle", "ui/controls/toggle_handle",
             At({0.0f, 0.5f}, {HANDLE_SIZE, HANDLE_SIZE}, {HANDLE_INSET, 0.0f}), Platform::Color::White());
    auto& toggle = object.AddComponent<Utility::UI::SliderToggle>();
    toggle.m_button = Platform::Handle<Platform::Button>::From(button);
    toggle.m_background = Platform::Handle<Platform::Image>::From(background);
    toggle.m_handle = Platform::Handle<Platform::RectTransform>::From(
        Platform::EnsureRectTransform(handle.GetGameObject()));
    toggle.m_spriteBackgroundOn = UiSprite("ui/controls/toggle_on");
    toggle.m_spriteBackgroundOff = UiSprite("ui/controls/toggle_off");
    // Both positions are measured from the left edge, where the handle is anchored: 48 when off,
    // 193.6 - 48 = 145.6 when on.
    toggle.m_initial_pos = HANDLE_INSET;
    toggle.m_target_pos = SWITCH_WIDTH - HANDLE_INSET;
    background.SetSprite(toggle.m_spriteBackgroundOff);
    return toggle;
}

} // namespace Torvane::UI
