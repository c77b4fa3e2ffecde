#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace Torvane::Gameplay::Core {

// A list with a cursor on the entry whose move is the last one applied to the board; -1 is before the first
// entry. Adding drops everything ahead of the cursor, so a new move after undos replaces the undone ones.
template <class T>
class RewindController {
public:
    RewindController() = default;
    RewindController(std::vector<T> items, bool indexBeginning)
        : m_list(std::move(items)), m_index(indexBeginning ? -1 : static_cast<int>(m_list.size()) - 1) {}

    int Index() const { return m_index; }
    int Count() const { return static_cast<int>(m_list.size()); }
    const T& operator[](int i) const { return m_list[static_cast<std::size_t>(i)]; }

    void Add(T value) {
        if (m_index + 1 < Count()) m_list.erase(m_list.begin() + (m_index + 1), m_list.end());
        m_list.push_back(std::move(value));
        m_index = Count() - 1;
    }
    void Clear() {
        m_list.clear();
        m_index = -1;
    }
    std::vector<T> GetValues() const { return m_list; }

    bool CanUndo() const { return m_index >= 0 && m_index < Count(); }
    bool CanRedo() const { return m_index < Count() - 1; }

    bool RewindBackward(T& entry) {
        if (!CanUndo()) {
            entry = T{};
            return false;
        }
        entry = m_list[static_cast<std::size_t>(m_index)];
        --m_index;
        return true;
    }
    bool RewindForward(T& entry) {
        if (m_index + 1 < 0 || m_index + 1 >= Count()) {
            entry = T{};
            return false;
        }
        ++m_index;
        entry = m_list[static_cast<std::size_t>(m_index)];
        return true;
    }

    T CurrentElement() const { return At(m_index); }
    T PreviousElement() const { return At(m_index - 1); }
    T NextElement() const { return At(m_index + 1); }
    // No check: the replay's jumps set the cursor where the board already is.
    void SetIndex(int i) { m_index = i; }

    // Forgets the oldest entries (a very long game keeps only its recent history); the cursor follows.
    void DropOldest(int count) {
        if (count <= 0) return;
        if (count > Count()) count = Count();
        m_list.erase(m_list.begin(), m_list.begin() + count);
        m_index -= count;
        if (m_index < -1) m_index = -1;
    }

private:
    T At(int i) const { return i >= 0 && i < Count() ? m_list[static_cast<std::size_t>(i)] : T{}; }

    std::vector<T> m_list;
    int m_index = -1;
};

} // namespace Torvane::Gameplay::Core
