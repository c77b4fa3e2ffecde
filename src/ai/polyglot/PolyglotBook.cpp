/*
 * Reads a Polyglot opening book from memory and picks a move for a position. OpenBook decodes the
 * 16-byte records, then GetBookMove hashes the board the Polyglot way, collects the records with
 * that key, draws one of them and converts it through UCI text into a legal move, with 0 meaning
 * no move. All books share one random generator, so draws made through one book shift the choices
 * of the others, and SeedRandom makes the sequence repeatable.
 */
#include "ai/polyglot/PolyglotBook.h"

#include <array>
#include <random>
#include <string>

#include "ai/polyglot/PolyglotKeys.h"
#include "engine/EngineLog.h"
#include "engine/MovePattern.h"
#include "engine/MoveUtility.h"

namespace TorvaneEngine::AI::Polyglot {

namespace {

constexpr std::array<const char*, 5> PROMOTION_LETTERS = {"", "n", "b", "r", "q"};

// Shifting byte by byte gives the same result on any host byte order: bytes 1 and 2 become 258. A
// count above 8 would push the first bytes out.
std::uint64_t ReadBigEndian(const std::uint8_t* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

std::string SquareName(int polyglotSquare) {
    return {static_cast<char>('a' + (polyglotSquare & 7)), static_cast<char>('1' + (polyglotSquare >> 3))};
}

struct RandomHolder {
    FastRandom random{0};
    bool seeded = false;
};

RandomHolder& SharedRandom() {
    static RandomHolder holder;
    return holder;
}

} // namespace

std::string PolyglotMove::ToUCINotation() const {
    std::string text = SquareName(from_square()) + SquareName(to_square());
    const int piece = promotion();
    if (piece >= 1 && piece <= 4) {
        text += PROMOTION_LETTERS[piece];
    }
    return text;
}

PolyglotBook::PolyglotBook() {
    // Seeds once per process. A seed set earlier through SeedRandom survives the construction of
    // further books.
    if (!SharedRandom().seeded) {
        InitRandom();
    }
}

void PolyglotBook::InitRandom() {
    std::random_device device;
    const auto hash = static_cast<std::uint32_t>(device());
    // The absolute value of the 32-bit hash, taken in unsigned arithmetic so the minimum value is defined.
    const std::uint32_t magnitude = (hash & 0x80000000U) != 0 ? 0U - hash : hash;
    SeedRandom(magnitude);
}

void PolyglotBook::SeedRandom(std::uint32_t firstWord) {
    RandomHolder& holder = SharedRandom();
    holder.random.ReinitializeState(firstWord);
    holder.seeded = true;
}

FastRandom& PolyglotBook::Random() {
    return SharedRandom().random;
}

void PolyglotBook::OpenBook(std::span<const std::uint8_t> bookData, int maximunEntriesLimit) {
    // Rounds a positive limit down to an even number, so 7 becomes 6. ReadBookEntries takes 0 as
    // no limit.
    const int limit = maximunEntriesLimit <= 0 ? 0 : maximunEntriesLimit & ~1;
    m_bookEntries = ReadBookEntries(bookData, limit);
    // A damaged or wrong file still opens (as far as it reads), but says so.
    if (bookData.size() % ENTRY_SIZE != 0) {
        EngineLog::Write("[PolyglotBook] Warning: the book's " + std::to_string(bookData.size()) +
                         " bytes are not a whole number of 16-byte entries; the last " +
                         std::to_string(bookData.size() % ENTRY_SIZE) + " bytes are ignored");
    }
    if (m_bookEntries.empty()) {
        EngineLog::Write("[PolyglotBook] Warning: the book holds no entries");
    }
}

std::vector<PolyglotEntry> PolyglotBook::ReadBookEntries(std::span<const std::uint8_t> bookData,
                                                         int countLimit) {
    std::size_t records = bookData.size() / ENTRY_SIZE;
    if (countLimit > 0) {
        records = std::min(records, static_cast<std::size_t>(countLimit));
    }
    std::vector<PolyglotEntry> entries;
    entries.reserve(records);
    for (std::size_t i = 0; i < records; ++i) {
        const std::uint8_t* record = bookData.data() + ENTRY_SIZE * i;
        PolyglotEntry entry;
        entry.key = ReadBigEndian(record, 8);
        entry.move.move_data = static_cast<std::uint16_t>(ReadBigEndian(record + 8, 2));
        entry.weight = static_cast<std::uint16_t>(ReadBigEndian(record + 10, 2));
        entry.learn = static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadBigEndian(record + 12, 4)));
        // Empty moves are dropped after the limit is applied, so fewer entries than the limit may
        // come back.
        if (!entry.move.IsEmpty()) {
            entries.push_back(entry);
        }
    }
    return entries;
}

std::uint64_t PolyglotBook::ComputePolyglotHash(const ChessBoard& board) {
    std::uint64_t key = 0;
    for (int colour = ChessPiece::Black; colour <= ChessPiece::White; ++colour) {
        for (int type = ChessPiece::Pawn; type <= ChessPiece::King; ++type) {
            // Polyglot orders the men black pawn, white pawn, black knight, white knight and so
            // on, and counts squares from a1. A white knight on g1 is kind 3, its square 62
            // becomes 6, and the key index is 64 * 3 + 6 = 198.
            const int kind = 2 * (type - ChessPiece::Pawn) + (colour == ChessPiece::White ? 1 : 0);
            std::uint64_t men = board.bitboards[colour] & board.bitboards[type];
            while (men != 0) {
                const int square = std::countr_zero(men);
                men &= men - 1;
                key ^= POLYGLOT_KEYS[64 * kind + (square ^ 56)];
            }
        }
    }
    for (int right = 0; right < 4; ++right) {
        if ((board.Castling & (1 << right)) != 0) {
            key ^= POLYGLOT_KEYS[768 + right];
        }
    }
    if (board.enPassant != 0) {
        const auto opponent = static_cast<std::uint8_t>(board.sideToMove ^ 1);
        const std::uint64_t pawns = board.GetBitboard(board.sideToMove, ChessPiece::Pawn);
        // Polyglot hashes the en passant file only if a pawn can capture there. Attacks of an
        // opposing pawn placed on the target square show where such a pawn must stand: for White
        // and target e6 these are d5 and f5, and the key is 772 + 4.
        if ((MovePattern::PAWN_ATTACKS[board.enPassant][opponent] & pawns) != 0) {
            key ^= POLYGLOT_KEYS[772 + (board.enPassant & 7)];
        }
    }
    if (board.sideToMove == ChessPiece::White) {
        key ^= POLYGLOT_KEYS[780];
    }
    return key;
}

std::vector<PolyglotEntry> PolyglotBook::FindEntries(const ChessBoard& board) const {
    const std::uint64_t key = ComputePolyglotHash(board);
    std::vector<PolyglotEntry> matches;
    for (const PolyglotEntry& entry : m_bookEntries) {
        if (entry.key == key) {
            matches.push_back(entry);
        }
    }
    return matches;
}

std::uint16_t PolyglotBook::GetBookMove(ChessBoard& board, SelectionMode selectionMode) {
    if (m_bookEntries.empty()) {
        return 0;
    }
    const std::vector<PolyglotEntry> matches = FindEntries(board);
    const int count = static_cast<int>(matches.size());
    const int index =
        selectionMode == SelectionMode::Weighted ? GetRandomEntryIndex(matches) : Random().Next(0, count);
    // Catches the case without matches in both modes: the weighted pick returns -1, and Next(0, 0)
    // returns 0, which equals the count. A random number is consumed either way.
    if (index < 0 || index >= count) {
        return 0;
    }
    // Book bytes come from outside: only a move that is legal here is handed on.
    return MoveUtility::ParseLegalMove(board, matches[index].move.ToUCINotation());
}

int PolyglotBook::GetRandomEntryIndex(std::span<const PolyglotEntry> entries) {
    std::vector<int> weights;
    weights.reserve(entries.size());
    for (const PolyglotEntry& entry : entries) {
        weights.push_back(entry.weight);
    }
    SmoothWeights(weights, 0.6);
    long long total = 0;
    for (const int weight : weights) {
        total += weight;
    }
    // For smoothed weights 64, 32 and 24 the total is 120. A draw of 70 passes the first entry,
    // leaves 6 and selects the second.
    double draw = Random().NextDouble() * static_cast<double>(total);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (draw < weights[i]) {
            return static_cast<int>(i);
        }
        draw -= weights[i];
    }
    // Reached when all weights are 0, which selects the last entry, or when the list is empty,
    // which gives -1.
    return static_cast<int>(weights.size()) - 1;
}

void PolyglotBook::SmoothWeights(std::vector<int>& weights, double strength) {
    if (weights.empty()) {
        return;
    }
    long long sum = 0;
    for (const int weight : weights) {
        sum += weight;
    }
    const double mean = static_cast<double>(sum) / static_cast<double>(weights.size());
    for (int& weight : weights) {
        // Moves each weight 60 percent of the way to the mean at strength 0.6: 100, 20 and 0 have
        // mean 40 and become 64, 32 and 24. The mean is fixed before the loop so that earlier
        // changes don't affect later ones.
        weight += static_cast<int>((mean - weight) * strength);
    }
}

} // namespace TorvaneEngine::AI::Polyglot
