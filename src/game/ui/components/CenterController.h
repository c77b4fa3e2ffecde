#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

#include <vector>

namespace Torvane::Utility::UI {

// A row of items kept centred on a pivot, `m_preferedDistance` apart, growing and shrinking at its end.
class CenterController final : public Platform::Component {
public:
    Platform::Handle<Platform::GameObject> m_pivot;
    Platform::Handle<Platform::GameObject> m_parent;
    float m_preferedDistance = 0.5f;
    std::vector<Platform::Handle<Platform::GameObject>> items;

    void AddItem(Platform::GameObject& item);
    // Deactivates the last item's object.
    void RemoveLast();
    // Forgets the items; their objects stay as they are.
    void ClearList() { items.clear(); }

private:
    void ShiftAll(float dx);
};

} // namespace Torvane::Utility::UI
