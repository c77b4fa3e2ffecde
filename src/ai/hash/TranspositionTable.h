/*
 * Stores a score, its bound type, depth and best move per position, one slot per key remainder.
 * Lookup returns whatever occupies the slot, so the caller must compare the hash, and it leaves
 * mate scores unadjusted.
 */
#pragma once

#include <cstdint>

#include "ai/hash/StampedSlots.h"

namespace TorvaneEngine::AI::HashTables {

enum class TTFlag : std::uint8_t { NONE = 0, ALPHA = 1, BETA = 2, EXACT = 3 };

struct TTEntry {
    TTFlag flag = TTFlag::NONE;
    std::uint64_t hash = 0;
    int depth = 0;
    int eval = 0;
    std::uint16_t bestMove = 0;
};

// Direct-mapped, always-replace table of search results; mate scores are stored relative to the storing node.
class TranspositionTable {
public:
    static constexpr std::uint64_t TABLE_SIZE = 2666688;
    static constexpr int TABLE_HASH_SIZE_MB = 64;

    TTEntry Lookup(std::uint64_t zobristKey) const {
        const Slot* slot = m_slots.Find(zobristKey);
        if (slot == nullptr) {
            return {};
        }
        return {static_cast<TTFlag>(slot->flag), slot->hash, slot->depth, slot->eval, slot->bestMove};
    }

    void Store(int ply, std::uint64_t hash, TTFlag flag, int eval, int depth, std::uint16_t bestMove) {
        // Adding the ply makes a mate score count from this node: 48990 at ply 4 is stored as
        // 48994. A reader at ply 6 has to subtract its own ply, giving 48988. Exactly 48000 or
        // -48000 is stored unchanged.
        if (eval > 48000) {
            eval += ply;
        } else if (eval < -48000) {
            eval -= ply;
        }
        m_slots.Write(hash, {hash, eval, 0, bestMove, static_cast<std::int16_t>(depth),
                             static_cast<std::uint8_t>(flag)});
    }

    void Clear() { m_slots.Clear(); }

private:
    struct Slot {
        std::uint64_t hash;
        std::int32_t eval;
        std::uint32_t generation;
        std::uint16_t bestMove;
        std::int16_t depth;
        std::uint8_t flag;
    };

    StampedSlots<Slot, TABLE_SIZE> m_slots;
};

} // namespace TorvaneEngine::AI::HashTables
