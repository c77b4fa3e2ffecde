#pragma once

#include "platform/core/Color.h"
#include "platform/render/text/TextLayout.h"

#include <cstdint>
#include <string_view>

// The one look of the whole interface: colours, type sizes, spacing, corner radii and the styles of buttons,
// panels and texts, taken from the art (assets/sprites/ui). Screens and dialogs build with the helpers of
// ThemeWidgets.h and never pick a colour or a size of their own.
namespace Torvane::UI::Theme {

// An sRGB colour written as 0xRRGGBB.
constexpr Platform::Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

namespace Palette {
inline constexpr Platform::Color BACKGROUND = Hex(0x1F1C2B);
inline constexpr Platform::Color PANEL = Hex(0x2E2A3E);
inline constexpr Platform::Color RAISED = Hex(0x3A3550);
inline constexpr Platform::Color DIVIDER = Hex(0x55506B);
inline constexpr Platform::Color TEXT_PRIMARY = Hex(0xF4F1EA);
inline constexpr Platform::Color TEXT_SECONDARY = Hex(0xB9B3C9);
inline constexpr Platform::Color GOLD = Hex(0xF2C14E);
inline constexpr Platform::Color GOLD_PRESSED = Hex(0xD9A834);
inline constexpr Platform::Color POSITIVE = Hex(0x6CC27A);
inline constexpr Platform::Color NEGATIVE = Hex(0xE0645C);
// Text on a gold or red fill.
inline constexpr Platform::Color TEXT_ON_ACCENT = Hex(0x1F1C2B);
inline constexpr Platform::Color UNDERLAY = Hex(0x000000, 0.6f);
} // namespace Palette

// Type sizes at the design resolution; nothing is drawn smaller than MINIMUM.
namespace TypeSize {
inline constexpr float SCREEN_TITLE = 72.0f;
inline constexpr float SECTION_TITLE = 56.0f;
inline constexpr float BODY = 44.0f;
inline constexpr float BUTTON = 48.0f;
inline constexpr float CAPTION = 34.0f;
inline constexpr float MINIMUM = 30.0f;
} // namespace TypeSize

namespace Spacing {
inline constexpr float UNIT = 12.0f;
inline constexpr float MARGIN = 48.0f;
inline constexpr float GAP = 24.0f;
inline constexpr float WIDE_GAP = 36.0f;
} // namespace Spacing

namespace Radius {
inline constexpr float BUTTON = 28.0f;
inline constexpr float PANEL = 28.0f;
inline constexpr float DIALOG = 40.0f;
} // namespace Radius

namespace Metrics {
// The portrait design resolution every screen is laid out for.
inline constexpr float DESIGN_WIDTH = 1242.0f;
inline constexpr float DESIGN_HEIGHT = 2688.0f;
// Width over height from which a screen counts as a tablet.
inline constexpr float TABLET_ASPECT = 0.6f;
// Content columns never grow wider than the phone's design width, so tablets keep the phone's proportions.
inline constexpr float MAX_CONTENT_WIDTH = DESIGN_WIDTH;
inline constexpr float BUTTON_HEIGHT = 150.0f;
inline constexpr float HEADER_HEIGHT = 220.0f;
inline constexpr float ICON_SIZE = 96.0f;
inline constexpr float DIALOG_WIDTH = 1050.0f;
} // namespace Metrics

enum class TextRole : std::uint8_t {
    ScreenTitle = 0,
    SectionTitle = 1,
    Body = 2,
    Caption = 3,
    Button = 4,
    // A number that counts (Elo, hints): gold.
    Counter = 5,
};

enum class ButtonStyle : std::uint8_t {
    // Gold fill, dark text: the one main action.
    Primary = 0,
    // Outlined on the panel colour.
    Secondary = 1,
    // Red fill: a confirmation that loses something.
    Destructive = 2,
    // An icon alone, no frame.
    Icon = 3,
};

enum class PanelStyle : std::uint8_t {
    Panel = 0,
    Dialog = 1,
    Chip = 2,
};

float FontSize(TextRole role);
Platform::Color TextColor(TextRole role);
// Text colour on a button of the style.
Platform::Color ButtonTextColor(ButtonStyle style);
// The nine-slice sprite of a style and its corner size in the sprite's pixels.
std::string_view ButtonSprite(ButtonStyle style);
std::string_view PanelSprite(PanelStyle style);
float SpriteCorner(std::string_view sprite);
// The styles of the localised texts ("gold_text", "red_text", "green_text", "secondary_text").
const Platform::TextStyleSheet& TextStyles();

// Width over height of a screen size; a tablet from TABLET_ASPECT on.
float Aspect(int width, int height);
bool IsTabletShape(int width, int height);

} // namespace Torvane::UI::Theme
