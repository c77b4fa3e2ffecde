#pragma once

#include <string>
#include <string_view>

namespace Torvane::UI {

// The race texts' placeholders: "{value}" by the value, "{style_open}" and "{style_close}" (and the
// spellings of some translations) by the gold style's tags.
std::string StyledEventText(std::string text, std::string_view value);

} // namespace Torvane::UI
