/*
 * Remembers static scores in a direct-mapped array where a newer position overwrites whatever
 * shares its slot.
 */
#pragma once

#include <cstdint>

#include "ai/hash/StampedSlots.h"

namespace TorvaneEngine::AI::HashTables {

struct EvaluationEntry {
    std::uint64_t key = 0;
    int score = 0;
};

// Cache of static evaluations for the side to move, keyed by the position hash.
class EvaluationTable {
public:
    static constexpr std::uint64_t SIZE = 750000;
    static constexpr int SIZE_MB = 12;

    // Find does not compare keys, so the caller must check the returned key against its own; a
    // miss gives key 0 and score 0.
    EvaluationEntry Lookup(std::uint64_t key) const {
        const Slot* slot = m_slots.Find(key);
        if (slot == nullptr) {
            return {};
        }
        return {slot->key, slot->score};
    }

    // The 0 is a placeholder; Write stamps the current generation.
    void Set(std::uint64_t key, int evaluation) { m_slots.Write(key, {key, evaluation, 0}); }

    void Clear() { m_slots.Clear(); }

private:
    struct Slot {
        std::uint64_t key;
        std::int32_t score;
        std::uint32_t generation;
    };

    StampedSlots<Slot, SIZE> m_slots;
};

} // namespace TorvaneEngine::AI::HashTables
