#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "ai/FastRandom.h"
#include "ai/polyglot/PolyglotTypes.h"
#include "engine/ChessBoard.h"

namespace TorvaneEngine::AI::Polyglot {

// An opening book in the published Polyglot format, held in memory in file order.
//
// Threads: no lock. Use a book and the generator shared by all books from one thread at a time (the game
// uses them on the main thread only).
class PolyglotBook {
public:
    static constexpr std::size_t ENTRY_SIZE = 16;

    PolyglotBook();

    // Replaces the entries; a limit of 0 or less reads all records, others are rounded down to even. Writes a
    // warning to EngineLog when the data is not a whole number of entries or holds none.
    void OpenBook(std::span<const std::uint8_t> bookData, int maximunEntriesLimit);
    static std::vector<PolyglotEntry> ReadBookEntries(std::span<const std::uint8_t> bookData, int countLimit);

    int Count() const { return static_cast<int>(m_bookEntries.size()); }
    const std::vector<PolyglotEntry>& Entries() const { return m_bookEntries; }

    // A legal engine move for the position, or 0 when the book has none. The board is left as it was.
    std::uint16_t GetBookMove(ChessBoard& board, SelectionMode selectionMode);
    // The entries of the position's key, in file order.
    std::vector<PolyglotEntry> FindEntries(const ChessBoard& board) const;

    static std::uint64_t ComputePolyglotHash(const ChessBoard& board);
    static int GetRandomEntryIndex(std::span<const PolyglotEntry> entries);
    static void SmoothWeights(std::vector<int>& weights, double strength);

    // The generator shared by all books: seeded from a fresh random value at first use, or by a test.
    static void InitRandom();
    static void SeedRandom(std::uint32_t firstWord);

private:
    static FastRandom& Random();

    std::vector<PolyglotEntry> m_bookEntries;
};

} // namespace TorvaneEngine::AI::Polyglot
