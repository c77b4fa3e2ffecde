#pragma once

#include "platform/world/Sprite.h"

#include <string_view>

namespace Torvane::UI::Theme {

// The interface sprite of a resource name (the path under assets/sprites without ".png", "ui/icons/back"),
// loaded once per runtime. A missing image gives an empty sprite (which draws nothing) and one log line.
// Main thread only.
Platform::Sprite UiSprite(std::string_view name);

} // namespace Torvane::UI::Theme
