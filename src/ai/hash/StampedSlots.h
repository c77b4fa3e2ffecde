#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

namespace TorvaneEngine::AI::HashTables {

// A direct-mapped slot array allocated once, whose Clear() only advances a generation stamp: a slot written
// under an older generation reads as empty, exactly as after a full wipe. Slot needs a `generation` field.
template <typename Slot, std::uint64_t SIZE>
class StampedSlots {
public:
    StampedSlots() : m_slots(std::make_unique<Slot[]>(SIZE)) {}

    // The slot of a key when it was written in the current generation, else nullptr.
    const Slot* Find(std::uint64_t key) const {
        const Slot& slot = m_slots[key % SIZE];
        return slot.generation == m_generation ? &slot : nullptr;
    }

    void Write(std::uint64_t key, Slot slot) {
        slot.generation = m_generation;
        m_slots[key % SIZE] = slot;
    }

    void Clear() {
        if (++m_generation == 0) {
            // The stamp wrapped: wipe for real so that no slot of an old generation can match again.
            std::fill_n(m_slots.get(), SIZE, Slot{});
            m_generation = 1;
        }
    }

private:
    std::unique_ptr<Slot[]> m_slots;
    std::uint32_t m_generation = 1;
};

} // namespace TorvaneEngine::AI::HashTables
