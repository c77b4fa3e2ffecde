/*
 * Sets the height of a panel from the rows listed for it, on request or each time it is enabled.
 */
#include "game/ui/layout/DynamicHeightPanel.h"

#include "platform/core/GameObject.h"

namespace Torvane::Utility::UI {

// Falls back to the node's own rectangle when no target was assigned.
Platform::RectTransform* DynamicHeightPanel::Target() {
    if (!m_targetRt) {
        if (auto* own = GetGameObject().GetComponent<Platform::RectTransform>()) {
            m_targetRt = Platform::Handle<Platform::RectTransform>::From(*own);
        }
    }
    return m_targetRt.Get();
}

void DynamicHeightPanel::OnEnable() {
    Target();
    if (m_refreshOnEnable) UpdateHeight();
}

void DynamicHeightPanel::UpdateHeight() {
    auto* target = Target();
    if (!target) return;
    // Rows of 40 and 60 with a padding of 10 give 110; rows whose handle is empty add nothing.
    float height = m_padding;
    for (const auto& row : m_considerInHeight) {
        if (auto* rect = row.Get()) height += rect->GetRect().height;
    }
    target->SetSizeWithCurrentAnchors(1, height);
}

} // namespace Torvane::Utility::UI
