#pragma once

#include "game/ui/theme/Theme.h"
#include "platform/ui/RectLayout.h"

#include <functional>

namespace Torvane::Platform {
class GameObject;
class Label;
} // namespace Torvane::Platform

namespace Torvane::UI {
struct ScreenContext;
}

// The parts the puzzle and lesson selection screens share. Main thread only.
namespace Torvane::UI::PuzzleScreenParts {

// The top of the title band and the top of the content under it, from the top of the column.
inline constexpr float TITLE_TOP = Theme::Metrics::HEADER_HEIGHT + 24.0f;
inline constexpr float TITLE_HEIGHT = Theme::Metrics::ICON_SIZE * 1.5f;
inline constexpr float CONTENT_TOP = TITLE_TOP + TITLE_HEIGHT + Theme::Spacing::MARGIN;

// The back button ("m_btn_back", with the tap sound, calling `back`) and the screen's title label beside it,
// empty; answers the title.
Platform::Label& BackAndTitle(const ScreenContext& context, Platform::GameObject& column,
                              std::function<void()> back);

// Cell `index` of a grid of `columns` equal columns filled row by row from the top: rows `height` tall
// starting `top` below the parent's top, with `gap` between cells.
Platform::RectLayoutSpec GridCell(int index, int columns, float top, float height, float gap);

} // namespace Torvane::UI::PuzzleScreenParts
