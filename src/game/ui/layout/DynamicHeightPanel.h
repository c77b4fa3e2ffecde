#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

#include <vector>

namespace Torvane::Utility::UI {

// Sizes a panel to the sum of its rows' heights plus a padding; the width stays.
class DynamicHeightPanel final : public Platform::Component {
public:
    std::vector<Platform::Handle<Platform::RectTransform>> m_considerInHeight;
    float m_padding = 0.0f;
    bool m_refreshOnEnable = false;
    Platform::Handle<Platform::RectTransform> m_targetRt;

    void UpdateHeight();

protected:
    void OnEnable() override;

private:
    Platform::RectTransform* Target();
};

} // namespace Torvane::Utility::UI
