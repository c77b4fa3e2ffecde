#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/RectTransform.h"

#include <vector>

namespace Torvane::Utility::UI {

// Mirrors a layout (a half turn about the vertical axis) while the language is Arabic; the kept children
// turn back so that they read normally.
class ArabicFlipController final : public Platform::Component {
public:
    static constexpr float FLIP_DEGREES = -180.0f;

    std::vector<Platform::Handle<Platform::RectTransform>> m_objectsToKeep;
    bool m_autoRefresh = true;
    bool IsFlipped = false;
    Platform::Handle<Platform::RectTransform> rt;

    // Mirrors when forced or in Arabic, restores otherwise; nothing when already so.
    void Refresh(bool forceFlip);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    Platform::EventSubscription m_languageUpdated;
};

} // namespace Torvane::Utility::UI
