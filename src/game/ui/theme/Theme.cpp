/*
 * Turns the roles and styles of the interface into concrete font sizes, colours, sprite names and
 * corner sizes, and sorts screen shapes by their proportions. The lookups are plain switches over
 * the enums, each with a fallback after it for a value outside the enumerators. The widget
 * builders call these functions, so a change to a case reaches the widgets built with that role or
 * style.
 */
#include "game/ui/theme/Theme.h"

namespace Torvane::UI::Theme {

float FontSize(TextRole role) {
    switch (role) {
    case TextRole::ScreenTitle: return TypeSize::SCREEN_TITLE;
    case TextRole::SectionTitle: return TypeSize::SECTION_TITLE;
    case TextRole::Body: return TypeSize::BODY;
    case TextRole::Caption: return TypeSize::CAPTION;
    case TextRole::Button: return TypeSize::BUTTON;
    // Counters share the body size and stand out by their gold colour alone.
    case TextRole::Counter: return TypeSize::BODY;
    }
    return TypeSize::BODY;
}

Platform::Color TextColor(TextRole role) {
    switch (role) {
    case TextRole::ScreenTitle:
    case TextRole::Counter: return Palette::GOLD;
    case TextRole::Caption: return Palette::TEXT_SECONDARY;
    case TextRole::SectionTitle:
    case TextRole::Body:
    case TextRole::Button: return Palette::TEXT_PRIMARY;
    }
    return Palette::TEXT_PRIMARY;
}

Platform::Color ButtonTextColor(ButtonStyle style) {
    switch (style) {
    case ButtonStyle::Primary:
    case ButtonStyle::Destructive: return Palette::TEXT_ON_ACCENT;
    case ButtonStyle::Secondary:
    case ButtonStyle::Icon: return Palette::TEXT_PRIMARY;
    }
    return Palette::TEXT_PRIMARY;
}

std::string_view ButtonSprite(ButtonStyle style) {
    switch (style) {
    case ButtonStyle::Primary: return "ui/controls/button_primary";
    case ButtonStyle::Secondary: return "ui/controls/button_secondary";
    case ButtonStyle::Destructive: return "ui/controls/button_destructive";
    // An icon button has no frame, and Button() does not ask for a sprite in that case.
    case ButtonStyle::Icon: return {};
    }
    return {};
}

std::string_view PanelSprite(PanelStyle style) {
    switch (style) {
    case PanelStyle::Panel: return "ui/controls/panel";
    case PanelStyle::Dialog: return "ui/controls/dialog";
    case PanelStyle::Chip: return "ui/controls/chip";
    }
    return "ui/controls/panel";
}

// The result serves as both the sprite's pixel corner and the drawn corner in the widget builders.
// Dialogs get 40 + 4 = 44, and any other name, an empty one included, gets 28 + 4 = 32.
float SpriteCorner(std::string_view sprite) {
    // The art's radius plus the soft edge (and the button's shadow) around it.
    if (sprite == "ui/controls/dialog") return Radius::DIALOG + 4.0f;
    return Radius::PANEL + 4.0f;
}

// Built on the first call and kept until the program ends, so labels can hold a pointer to it.
const Platform::TextStyleSheet& TextStyles() {
    static const Platform::TextStyleSheet sheet = [] {
        Platform::TextStyleSheet styles;
        styles.Set("gold_text", {Palette::GOLD, 1.0f});
        styles.Set("red_text", {Palette::NEGATIVE, 1.0f});
        styles.Set("green_text", {Palette::POSITIVE, 1.0f});
        styles.Set("secondary_text", {Palette::TEXT_SECONDARY, 1.0f});
        return styles;
    }();
    return sheet;
}

// A height of 0 or less answers 0 instead of dividing, which CanvasFit then treats as a narrow
// screen.
float Aspect(int width, int height) {
    return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f;
}

bool IsTabletShape(int width, int height) {
    // width / height >= 3 / 5 (TABLET_ASPECT) in whole numbers, so that exactly 0.6 counts.
    static_assert(Metrics::TABLET_ASPECT == 0.6f);
    // The products are taken in long long so that large sizes cannot overflow int. 1200 by 2000
    // gives 6000 >= 6000 and counts as a tablet, while 1242 by 2688 gives 6210 against 8064 and
    // does not.
    return height > 0 && static_cast<long long>(width) * 5 >= static_cast<long long>(height) * 3;
}

} // namespace Torvane::UI::Theme
