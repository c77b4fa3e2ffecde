#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace Torvane::Utility::UI {

// Keeps its object's world y midway between two points, once when enabled and again a moment later.
class VerticalCenterController final : public Platform::Component {
public:
    static constexpr double SECOND_PASS_DELAY = 0.1;

    Platform::Handle<Platform::GameObject> point_top;
    Platform::Handle<Platform::GameObject> point_bottom;

    void RefreshPosition();

protected:
    void OnEnable() override;
};

} // namespace Torvane::Utility::UI
