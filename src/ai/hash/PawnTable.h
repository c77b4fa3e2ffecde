/*
 * Keeps middlegame and endgame pawn scores together with one attacker byte per side, so that one
 * lookup restores all four values. Storing replaces whatever occupied the slot.
 */
#pragma once

#include <cstdint>

#include "ai/hash/StampedSlots.h"

namespace TorvaneEngine::AI::HashTables {

struct PawnEntry {
    std::uint64_t hash = 0;
    int mg_evaluation = 0;
    int eg_evaluation = 0;
    std::uint8_t attackers_white = 0;
    std::uint8_t attackers_black = 0;
};

// Pawn-structure cache of the two top evaluations, keyed by the pawn hash.
class PawnTable {
public:
    static constexpr std::uint64_t SIZE = 750000;
    static constexpr int SIZE_MB = 12;

    // A slot can hold another structure with the same remainder, so the caller has to compare the
    // returned hash before using the scores. A miss returns an all-zero entry.
    PawnEntry Lookup(std::uint64_t hash) const {
        const Slot* slot = m_slots.Find(hash);
        if (slot == nullptr) {
            return {};
        }
        return {slot->hash, slot->mg, slot->eg, slot->attackersWhite, slot->attackersBlack};
    }

    void Store(std::uint64_t hash, int mgEvaluation, int egEvaluation, std::uint8_t attackersWhite,
               std::uint8_t attackersBlack) {
        // Values follow the field order of Slot; the 0 stands in for the generation, which Write
        // sets.
        m_slots.Write(hash, {hash, mgEvaluation, egEvaluation, 0, attackersWhite, attackersBlack});
    }

    void Clear() { m_slots.Clear(); }

private:
    struct Slot {
        std::uint64_t hash;
        std::int32_t mg;
        std::int32_t eg;
        std::uint32_t generation;
        std::uint8_t attackersWhite;
        std::uint8_t attackersBlack;
    };

    StampedSlots<Slot, SIZE> m_slots;
};

} // namespace TorvaneEngine::AI::HashTables
