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

// A race text: the key's text with "{value}" by the value and "{style_open}" / "{style_close}" (and the
// spellings of some translations) by the gold style's tags, put in before the text is shaped for its
// language, so a right-to-left text keeps its span and the value reads in its place.
std::string StyledEventText(std::string_view key, const std::string& value);

// The text of a key as it goes into another text: not yet shaped for a right-to-left language.
std::string UnshapedEventText(std::string_view key);

} // namespace Torvane::UI
