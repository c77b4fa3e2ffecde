/*
 * Scales a panel down by the ratio of screen aspect to design aspect, measured once in Start; a
 * screen height of 0 counts as the design aspect and changes nothing.
 */
#include "game/ui/components/PanelSizeFilter.h"

#include "platform/core/Transform.h"
#include "platform/ui/Screen.h"

namespace Torvane::Utility::UI {

void PanelSizeFilter::Start() {
    baseAspectRatio = m_baseScreenWidth / m_baseScreenHeight;
    const int height = Platform::Screen::Height();
    currentAspectRatio = height > 0
                             ? static_cast<float>(Platform::Screen::Width()) / static_cast<float>(height)
                             : baseAspectRatio;
    // A 1080 by 2640 screen has aspect 0.409 against 0.462, giving a scale of about 0.885.
    scaleRatio = currentAspectRatio / baseAspectRatio;
    ApplyFilter();
}

void PanelSizeFilter::ApplyFilter() {
    if (baseAspectRatio > currentAspectRatio)
        GetTransform().SetLocalScale({scaleRatio, scaleRatio, scaleRatio});
}

} // namespace Torvane::Utility::UI
