/*
 * Lays out what these screens have in common: the back button with its title, and the cells of a
 * grid, both placed downwards from the top of their parent.
 */
#include "game/ui/screens/puzzles/PuzzleScreenParts.h"

#include "game/ui/screens/ScreenContext.h"
#include "game/ui/theme/ThemeWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace Torvane::UI::PuzzleScreenParts {

Platform::Label& BackAndTitle(const ScreenContext& context, Platform::GameObject& column,
                              std::function<void()> back) {
    using namespace Theme;
    Theme::ThemedButton button = Theme::Button(
        column, "m_btn_back", {}, ButtonStyle::Icon,
        At({0.0f, 1.0f}, {TITLE_HEIGHT, TITLE_HEIGHT}, {TITLE_HEIGHT / 2, -TITLE_TOP - TITLE_HEIGHT / 2}),
        "ui/icons/back");
    // The handler owns `back` but keeps only a reference to the context, so the context must
    // outlive the button.
    button.button->ev_OnClick
        .Subscribe([&context, back = std::move(back)] {
            context.PlaySound(Audio::SoundType::Tap);
            back();
        })
        .Detach();
    Platform::Label& title = Text(column, "Title", {}, TextRole::ScreenTitle,
                                  TopBand(TITLE_HEIGHT, TITLE_TOP, TITLE_HEIGHT * 1.15f));
    title.SetAutoSize(true);
    title.SetAutoSizeRange(TypeSize::MINIMUM, TypeSize::SCREEN_TITLE);
    return title;
}

// Cell 4 of 3 columns, with top 20, height 100 and gap 10, is column 1, row 1: anchors 1/3 to 2/3,
// offset -130. `columns` must not be zero.
Platform::RectLayoutSpec GridCell(int index, int columns, float top, float height, float gap) {
    const auto column = static_cast<float>(index % columns);
    const auto row = static_cast<float>(index / columns);
    const auto count = static_cast<float>(columns);
    Platform::RectLayoutSpec cell;
    cell.anchorMin = {column / count, 1.0f};
    cell.anchorMax = {(column + 1.0f) / count, 1.0f};
    cell.pivot = {0.5f, 1.0f};
    cell.anchoredPosition = {0.0f, -(top + row * (height + gap))};
    // With the centred pivot, half the gap comes off each side of the column's share.
    cell.sizeDelta = {-gap, height};
    return cell;
}

} // namespace Torvane::UI::PuzzleScreenParts
