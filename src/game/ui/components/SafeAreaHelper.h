#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Vector.h"
#include "platform/render/Geometry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

#include <optional>

namespace Torvane::Utility::UI {

// Keeps a panel's anchors on the screen's safe area (notches, rounded corners), per axis on request.
class SafeAreaHelper final : public Platform::Component {
public:
    bool ConformX = true;
    bool ConformY = true;
    bool Logging = false;
    Platform::Handle<Platform::RectTransform> Panel;

    Platform::Rect LastSafeArea{};
    Platform::Vector2 LastScreenSize{};
    // Empty until the first fit, a value the screen never reports.
    std::optional<Platform::ScreenOrientation> LastOrientation;

    // Fits again when the safe area, the screen size or the orientation changed.
    void Refresh();
    void ApplySafeArea(Platform::Rect area);

protected:
    void Awake() override;
    void OnEnable() override;
};

} // namespace Torvane::Utility::UI
