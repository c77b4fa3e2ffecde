/*
 * Shows a long vertical list with cell objects for just the range in view. ReloadData turns the
 * delegate's sizes into running offsets, and Refresh maps the scroll position onto an index range,
 * recycles cells outside it, and asks the delegate for missing ones. Scrolling, jumping and
 * dragging pass through SetScrollPosition, which clamps and refreshes. Call ReloadData after
 * setting a delegate or changing its data, since the offsets are rebuilt nowhere else.
 */
#include "platform/ui/ScrollList.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Torvane::Platform {

float ScrollList::ViewportHeight() const {
    const auto* rt = GetGameObject().GetComponent<RectTransform>();
    return rt ? rt->GetRect().height : 0.0f;
}

float ScrollList::MaxScrollPosition() const {
    return std::max(0.0f, ContentSize() - ViewportHeight());
}

void ScrollList::ReloadData() {
    // Visible cells go to the pool first, so the delegate can reuse them during the Refresh below.
    for (auto& [index, cell] : m_visible)
        if (GameObject* o = cell.Get()) Recycle(*o);
    m_visible.clear();
    m_offsets.assign(1, 0.0f);
    const int count = m_delegate ? std::max(0, m_delegate->NumberOfCells(*this)) : 0;
    // Sizes 100 and 50 give offsets 0, 100, 150. Negative sizes count as 0, which keeps the
    // offsets sorted for the binary searches in Refresh.
    for (int i = 0; i < count; ++i)
        m_offsets.push_back(m_offsets.back() + std::max(0.0f, m_delegate->CellSize(*this, i)));
    // The new content may be shorter than the old, leaving the former position past its end.
    m_scroll = std::clamp(m_scroll, 0.0f, MaxScrollPosition());
    Refresh();
}

void ScrollList::SetScrollPosition(float position) {
    m_scroll = std::clamp(position, 0.0f, MaxScrollPosition());
    Refresh();
}

void ScrollList::JumpToIndex(int index) {
    if (m_offsets.size() < 2) return;
    // The last offset is the content's end and not a cell, hence the 2.
    index = std::clamp(index, 0, static_cast<int>(m_offsets.size()) - 2);
    SetScrollPosition(m_offsets[static_cast<std::size_t>(index)]);
}

GameObject* ScrollList::DequeueReusableCell() {
    while (!m_pool.empty()) {
        GameObject* cell = m_pool.back().Get();
        m_pool.pop_back();
        // Pooled cells may have been destroyed meanwhile, so stale entries are discarded until a
        // usable one turns up.
        if (cell != nullptr && !cell->IsDestroyRequested()) {
            cell->SetActive(true);
            return cell;
        }
    }
    return nullptr;
}

std::map<int, GameObject*> ScrollList::VisibleCells() const {
    std::map<int, GameObject*> cells;
    for (const auto& [index, cell] : m_visible)
        if (GameObject* o = cell.Get()) cells.emplace(index, o);
    return cells;
}

void ScrollList::Recycle(GameObject& cell) {
    cell.SetActive(false);
    m_pool.push_back(cell.GetHandle());
}

void ScrollList::Refresh() {
    if (m_delegate == nullptr || m_offsets.size() < 2) return;
    // For offsets 0, 100, 200, 300 with top 100 and bottom 250, first is 1 and last is 2. A cell
    // that merely touches a viewport edge is left out.
    const float top = m_scroll;
    const float bottom = m_scroll + ViewportHeight();
    const int count = static_cast<int>(m_offsets.size()) - 1;
    // First cell whose bottom is below the viewport's top, last whose top is above its bottom.
    const int first =
        static_cast<int>(std::upper_bound(m_offsets.begin() + 1, m_offsets.end(), top) - m_offsets.begin()) -
        1;
    int last = static_cast<int>(std::lower_bound(m_offsets.begin(), m_offsets.end() - 1, bottom) -
                                m_offsets.begin()) -
               1;
    last = std::min(last, count - 1);
    // Runs before the filling loop so that cells scrolled out can serve the ones coming in.
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (it->first < first || it->first > last || it->second.Get() == nullptr) {
            if (GameObject* o = it->second.Get()) Recycle(*o);
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = first; i <= last; ++i) {
        GameObject* cell = nullptr;
        if (auto it = m_visible.find(i); it != m_visible.end()) cell = it->second.Get();
        if (cell == nullptr) {
            cell = &m_delegate->CellForIndex(*this, i);
            cell->SetActive(true);
            if (cell->Parent() != &GetGameObject()) cell->SetParent(&GetGameObject(), false);
            m_visible[i] = cell->GetHandle();
        }
        RectTransform& rt = EnsureRectTransform(*cell);
        const auto index = static_cast<std::size_t>(i);
        // Pinned to the viewport's top edge at full width. With y up, a cell at offset 300 and
        // scroll 250 lands at -50, which is 50 units below the top.
        rt.SetAnchors({0, 1}, {1, 1});
        rt.SetPivot({0.5f, 1});
        rt.SetSizeDelta({0, m_offsets[index + 1] - m_offsets[index]});
        rt.SetAnchoredPosition({0, -(m_offsets[index] - m_scroll)});
    }
}

void ScrollList::OnPointerDown(const PointerEventData& event) {
    m_lastPointerY = event.position.y;
}

void ScrollList::OnPointerDrag(const PointerEventData& event) {
    const auto* rt = GetGameObject().GetComponent<RectTransform>();
    if (rt == nullptr) return;
    // The determinant is an area scale, so its root is the length scale; its sign only tells of
    // mirroring. At 2 pixels per unit, a 50 pixel drag scrolls 25 units.
    const float pixelsPerUnit = std::sqrt(std::fabs(rt->LocalToScreen().Determinant()));
    if (pixelsPerUnit <= 0.0f) return;
    // Moving the finger up pulls later cells into view.
    SetScrollPosition(m_scroll + (m_lastPointerY - event.position.y) / pixelsPerUnit);
    m_lastPointerY = event.position.y;
}

} // namespace Torvane::Platform
