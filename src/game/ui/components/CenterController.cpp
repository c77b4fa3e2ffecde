/*
 * Keeps a row centred by shifting it half a step at each change instead of laying it out anew.
 * With the pivot at x 0 and a distance of 0.5, the second item lands at 0.5 and the shift gives
 * -0.25 and 0.25; a third gives -0.5, 0 and 0.5.
 */
#include "game/ui/components/CenterController.h"

#include "platform/core/Transform.h"

namespace Torvane::Utility::UI {

namespace {

// A missing pivot counts as the local origin.
Platform::Vector3 PivotOf(const Platform::Handle<Platform::GameObject>& pivot) {
    const auto* object = pivot.Get();
    return object != nullptr ? object->GetTransform().LocalPosition() : Platform::Vector3{};
}

} // namespace

void CenterController::AddItem(Platform::GameObject& item) {
    item.SetParent(m_parent.Get(), true);
    const Platform::Vector3 pivot = PivotOf(m_pivot);
    if (items.empty()) {
        item.GetTransform().SetLocalPosition(pivot);
        items.push_back(item.GetHandle());
        return;
    }
    const auto* last = items.back().Get();
    const float lastX = last != nullptr ? last->GetTransform().LocalPosition().x : pivot.x;
    item.GetTransform().SetLocalPosition({lastX + m_preferedDistance, pivot.y, pivot.z});
    items.push_back(item.GetHandle());
    // The new item is already in the list, so it moves with the others.
    ShiftAll(-m_preferedDistance / 2.0f);
}

void CenterController::RemoveLast() {
    if (items.empty()) return;
    if (auto* last = items.back().Get()) last->SetActive(false);
    items.pop_back();
    if (items.size() >= 2) {
        ShiftAll(m_preferedDistance / 2.0f);
    } else if (items.size() == 1) {
        // A single item is put right on the pivot, which also drops rounding errors gathered by
        // the shifts.
        if (auto* only = items.front().Get()) only->GetTransform().SetLocalPosition(PivotOf(m_pivot));
    }
}

void CenterController::ShiftAll(float dx) {
    for (const auto& handle : items)
        if (auto* item = handle.Get()) {
            auto position = item->GetTransform().LocalPosition();
            position.x += dx;
            item->GetTransform().SetLocalPosition(position);
        }
}

} // namespace Torvane::Utility::UI
