#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerEvents.h"

#include <map>
#include <vector>

namespace Torvane::Platform {

class GameObject;
class ScrollList;

// What a scroll list asks of its owner: how many cells, how tall each is, and the cell object for an index
// (made new or taken from DequeueReusableCell and filled in).
class IScrollListDelegate {
public:
    virtual int NumberOfCells(ScrollList& list) = 0;
    virtual float CellSize(ScrollList& list, int index) = 0;
    virtual GameObject& CellForIndex(ScrollList& list, int index) = 0;

protected:
    ~IScrollListDelegate() = default;
};

// A vertical list that keeps objects only for the cells in view: cells that scroll out are deactivated and
// handed back through DequeueReusableCell. The list's own rectangle is the viewport (put a RectMask on it to
// clip); dragging the finger scrolls it. Positions are in design units from the top of the content.
class ScrollList : public Component, public IPointerHandler {
public:
    // Not owned; the delegate must outlive the list or be cleared first.
    void SetDelegate(IScrollListDelegate* delegate) { m_delegate = delegate; }

    // Asks the delegate again for the count and sizes and rebuilds the visible cells.
    void ReloadData();
    float ScrollPosition() const { return m_scroll; }
    // Clamped to the content.
    void SetScrollPosition(float position);
    // Brings the cell's top to the top of the viewport, as far as the content allows.
    void JumpToIndex(int index);
    float ContentSize() const { return m_offsets.empty() ? 0.0f : m_offsets.back(); }
    float MaxScrollPosition() const;
    GameObject* DequeueReusableCell();
    // The cell objects now shown, by index.
    std::map<int, GameObject*> VisibleCells() const;

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerDrag(const PointerEventData& event) override;

private:
    float ViewportHeight() const;
    void Refresh();
    void Recycle(GameObject& cell);

    IScrollListDelegate* m_delegate = nullptr;
    // Top of each cell from the content's top, and the content's end as the last entry.
    std::vector<float> m_offsets;
    float m_scroll = 0.0f;
    float m_lastPointerY = 0.0f;
    std::map<int, Handle<GameObject>> m_visible;
    std::vector<Handle<GameObject>> m_pool;
};

} // namespace Torvane::Platform
