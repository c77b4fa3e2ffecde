/*
 * Converts the screen's safe area from pixels to anchor fractions and sets them on a panel. Awake
 * picks the panel, and both Awake and OnEnable call Refresh, which compares the screen's state
 * with the last one seen and calls ApplySafeArea only on a difference.
 */
#include "game/ui/components/SafeAreaHelper.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <fmt/format.h>

namespace Torvane::Utility::UI {

namespace {

bool SameArea(const Platform::Rect& a, const Platform::Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

} // namespace

void SafeAreaHelper::Awake() {
    if (!Panel)
        if (auto* own = GetGameObject().GetComponent<Platform::RectTransform>())
            Panel = Platform::Handle<Platform::RectTransform>::From(*own);
    Refresh();
}

void SafeAreaHelper::OnEnable() {
    Refresh();
}

void SafeAreaHelper::Refresh() {
    const Platform::Rect area = Platform::Screen::SafeArea();
    const Platform::Vector2 size{static_cast<float>(Platform::Screen::Width()),
                                 static_cast<float>(Platform::Screen::Height())};
    const auto orientation = Platform::Screen::Orientation();
    // Changes to ConformX, ConformY or Panel are not noticed here; they take effect at the next
    // fit or through a direct call of ApplySafeArea.
    if (SameArea(area, LastSafeArea) && size.x == LastScreenSize.x && size.y == LastScreenSize.y &&
        LastOrientation == orientation)
        return;
    LastScreenSize = size;
    LastOrientation = orientation;
    ApplySafeArea(area);
}

void SafeAreaHelper::ApplySafeArea(Platform::Rect area) {
    // The area is stored as reported, before an axis is overridden below; otherwise Refresh would
    // see a difference each time and fit again.
    LastSafeArea = area;
    const float width = static_cast<float>(Platform::Screen::Width());
    const float height = static_cast<float>(Platform::Screen::Height());
    // An axis that does not conform spans the full screen, which gives anchors 0 and 1.
    if (!ConformX) {
        area.x = 0.0f;
        area.width = width;
    }
    if (!ConformY) {
        area.y = 0.0f;
        area.height = height;
    }
    // A screen without size would mean dividing by zero, so the anchors stay as they are.
    if (width > 0.0f && height > 0.0f) {
        // On a screen 2000 high, an area with y = 100 and height 1800 gives vertical anchors 0.05
        // and 0.95.
        const Platform::Vector2 min{area.x / width, area.y / height};
        const Platform::Vector2 max{(area.x + area.width) / width, (area.y + area.height) / height};
        // Written as "not below 0" so that a value that is not a number fails as well.
        const bool valid = min.x >= 0.0f && min.y >= 0.0f && max.x >= 0.0f && max.y >= 0.0f;
        if (auto* panel = Panel.Get(); panel != nullptr && valid) panel->SetAnchors(min, max);
    }
    if (Logging)
        Platform::Log::Info(fmt::format(
            "New safe area applied to {0}: x={1}, y={2}, w={3}, h={4} on full extents w={5}, h={6}",
            GetGameObject().Name(), area.x, area.y, area.width, area.height, width, height));
}

} // namespace Torvane::Utility::UI
