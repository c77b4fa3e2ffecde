/*
 * Holds the magic attack tables and fills them once. Init() runs FillSliding for bishops and
 * rooks: every blocker subset of a square's mask gets its attack set walked out ray by ray and
 * stored at the slot its magic multiplication gives. The per-square entries let the header's
 * lookups reach the same slots.
 */
#include "engine/MovePattern.h"

namespace TorvaneEngine {

std::array<std::array<std::uint64_t, 512>, 64> MovePattern::BISHOP_MOVES{};
std::array<std::array<std::uint64_t, 4096>, 64> MovePattern::ROOK_MOVES{};
std::array<MovePattern::SlidingEntry, 64> MovePattern::s_bishopEntries{};
std::array<MovePattern::SlidingEntry, 64> MovePattern::s_rookEntries{};

namespace {

template <std::size_t N>
void FillSliding(std::uint8_t piece, const std::array<std::uint64_t, 64>& masks,
                 const std::array<std::uint8_t, 64>& counts, const std::array<std::uint64_t, 64>& magics,
                 std::array<std::array<std::uint64_t, N>, 64>& moves, auto& entries) {
    for (int s = 0; s < 64; ++s) {
        const int count = counts[s];
        // Lookups shift by this amount, so it must agree with the index used below: a rook on
        // square 0 has 12 relevant squares, giving shift 52 and 4096 slots.
        entries[s] = {masks[s], magics[s], moves[s].data(), static_cast<unsigned>(64 - count)};
        for (int i = 0; i < (1 << count); ++i) {
            const std::uint64_t subset = Magics::GetMagicBlockerBoardVariation(i, count, masks[s]);
            moves[s][static_cast<std::size_t>(Magics::GetMagicIndex(subset, magics[s], count))] =
                MovePattern::ComputeSlidingAttacks(s, piece, subset);
        }
    }
}

// Built during static initialisation as well, so no table is built in the middle of play.
const bool s_builtAtStartUp = (MovePattern::Init(), true);

} // namespace

void MovePattern::Init() {
    // The local static runs the lambda once even with concurrent callers; later calls find it
    // done.
    static const bool built = [] {
        FillSliding(ChessPiece::Bishop, BISHOP_MASKS, BISHOP_MOVE_COUNT, Magics::BISHOP_MAGICS, BISHOP_MOVES,
                    s_bishopEntries);
        FillSliding(ChessPiece::Rook, ROOK_MASKS, ROOK_MOVE_COUNT, Magics::ROOK_MAGICS, ROOK_MOVES,
                    s_rookEntries);
        return true;
    }();
    (void)built;
    (void)s_builtAtStartUp;
}

} // namespace TorvaneEngine
