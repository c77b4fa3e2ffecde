#pragma once

namespace Torvane::Platform {
class GameObject;
}

namespace Torvane::Utility::UI {
class SliderToggle;
}

namespace Torvane::UI {

// The on/off switch of a settings row, on the trailing side of the row's top `rowHeight`.
Utility::UI::SliderToggle& AddSettingsSwitch(Platform::GameObject& row, float rowHeight);

} // namespace Torvane::UI
