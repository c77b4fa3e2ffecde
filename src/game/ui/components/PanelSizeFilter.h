#pragma once

#include "platform/core/Component.h"

namespace Torvane::Utility::UI {

// Shrinks its panel on screens narrower than the design's aspect ratio.
class PanelSizeFilter final : public Platform::Component {
public:
    float m_baseScreenWidth = 1242.0f;
    float m_baseScreenHeight = 2688.0f;

    float baseAspectRatio = 0.0f;
    float currentAspectRatio = 0.0f;
    float scaleRatio = 0.0f;

    float ScaleRatio() const { return scaleRatio; }
    // The scale on a narrower screen, else 1.
    float FilteredScaleRatio() const { return baseAspectRatio > currentAspectRatio ? scaleRatio : 1.0f; }
    bool IsFilterApplicable() const { return currentAspectRatio < baseAspectRatio; }
    void ApplyFilter();

protected:
    void Start() override;
};

} // namespace Torvane::Utility::UI
