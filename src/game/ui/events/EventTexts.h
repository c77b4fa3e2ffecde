#pragma once

#include <string>
#include <string_view>

#include "platform/core/Object.h"

namespace Torvane::Platform {
class GameObject;
class Label;
class RectTransform;
} // namespace Torvane::Platform

namespace Torvane::UI {

// The centred card of an event dialog on the dialog's panel, with its title label; null without a panel.
Platform::GameObject* BuildEventCard(Platform::RectTransform* panel, float height,
                                     Platform::Handle<Platform::Label>& title);

// The race texts' placeholders: "{value}" by the value, "{style_open}" and "{style_close}" (and the
// spellings of some translations) by the gold style's tags.
std::string StyledEventText(std::string text, std::string_view value);

} // namespace Torvane::UI
