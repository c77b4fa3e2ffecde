/*
 * Turns the material and square numbers declared in AISettings into the lookup tables a search
 * reads. The middlegame, endgame and reduction tables live in function-local statics, so the first
 * call pays for the build, simultaneous first callers wait for it, and later calls return the same
 * const reference. The pointer arrays for the lower levels hold addresses alone, with no material
 * added. The piece-indexed arrays here share one numbering, pawn at 2 up to king at 7, which must
 * match the order of the material arrays.
 */
#include "ai/AISettings.h"

#include <algorithm>
#include <cmath>

#include "ai/PestoTables.h"

namespace TorvaneEngine::AI {

namespace {

// Rounds half to even whatever the floating-point environment says.
int RoundHalfToEven(double value) {
    // Taking the floor first keeps the fraction at 0 or above for negative input too, so one test
    // serves both signs. 2.5 has the even floor 2 and stays 2, while 3.5 has the odd floor 3 and
    // becomes 4. The floor must fit an int.
    const double floor = std::floor(value);
    const double fraction = value - floor;
    auto result = static_cast<int>(floor);
    if (fraction > 0.5 || (fraction == 0.5 && (result % 2) != 0)) {
        ++result;
    }
    return result;
}

std::array<std::array<int, 64>, 8> BuildTable(const std::array<int, 8>& material,
                                              const std::array<const AISettings::PieceSquareTable*, 8>& pst) {
    std::array<std::array<int, 64>, 8> table{};
    // Starts at 2 because entries 0 and 1 of the pointer array are null. Those two rows keep the
    // zeros of the initialisation above. With mg_material_score, a knight square holding v ends up
    // as 337 + v.
    for (int type = 2; type <= 7; ++type) {
        for (int square = 0; square < 64; ++square) {
            table[type][square] = (*pst[type])[square] + material[type];
        }
    }
    return table;
}

constexpr std::array<const AISettings::PieceSquareTable*, 8> MG_PST = {nullptr,
                                                                       nullptr,
                                                                       &Pesto::mg_pawn_table,
                                                                       &Pesto::mg_knight_table,
                                                                       &Pesto::mg_bishop_table,
                                                                       &Pesto::mg_rook_table,
                                                                       &Pesto::mg_queen_table,
                                                                       &Pesto::mg_king_table};
constexpr std::array<const AISettings::PieceSquareTable*, 8> EG_PST = {nullptr,
                                                                       nullptr,
                                                                       &Pesto::eg_pawn_table,
                                                                       &Pesto::eg_knight_table,
                                                                       &Pesto::eg_bishop_table,
                                                                       &Pesto::eg_rook_table,
                                                                       &Pesto::eg_queen_table,
                                                                       &Pesto::eg_king_table};

} // namespace

// The entries are constant addresses, so the array is ready before any dynamic initialisation
// runs. Swapping two entries would still compile, since the tables share one type, but would score
// one piece by another's squares.
const std::array<const AISettings::PieceSquareTable*, 8> AISettings::intermediate_PST = {
    nullptr,
    nullptr,
    &intermediate_pawn_table,
    &intermediate_knight_table,
    &intermediate_bishop_table,
    &intermediate_rook_table,
    &intermediate_queen_table,
    &intermediate_king_table};
const std::array<const AISettings::PieceSquareTable*, 8> AISettings::basic_PST = {nullptr,
                                                                                  nullptr,
                                                                                  &basic_pawn_table,
                                                                                  &basic_knight_table,
                                                                                  &basic_bishop_table,
                                                                                  &basic_rook_table,
                                                                                  &basic_queen_table,
                                                                                  &basic_king_table};
const std::array<const AISettings::PieceSquareTable*, 8> AISettings::beginner_PST = {nullptr,
                                                                                     nullptr,
                                                                                     &beginner_pawn_table,
                                                                                     &beginner_knight_table,
                                                                                     &beginner_bishop_table,
                                                                                     &beginner_rook_table,
                                                                                     &beginner_queen_table,
                                                                                     &beginner_king_table};

const std::array<std::array<std::uint8_t, 256>, 64>& AISettings::lmr_reductions() {
    static const auto table = [] {
        std::array<std::array<std::uint8_t, 256>, 64> reductions{};
        for (int depth = LMR_MIN_REDUCTION; depth < 64; ++depth) {
            // Starting at 1 keeps the logarithm away from 0; column 0 stays zero, as do the rows
            // below LMR_MIN_REDUCTION.
            for (int played = 1; played < 256; ++played) {
                // Depth 10 with 10 moves played gives 0.921 + 2.434 = 3.355, stored as 3. Both
                // inputs are capped at 31, so the largest entry is 5 and the cast to one byte
                // cannot overflow.
                const double value =
                    0.4 * std::log(std::min(depth, 31)) + 1.057 * std::log(std::min(played, 31));
                reductions[depth][played] = static_cast<std::uint8_t>(RoundHalfToEven(value));
            }
        }
        return reductions;
    }();
    return table;
}

const std::array<std::array<int, 64>, 8>& AISettings::mg_table() {
    static const auto table = BuildTable(mg_material_score, MG_PST);
    return table;
}

const std::array<std::array<int, 64>, 8>& AISettings::eg_table() {
    static const auto table = BuildTable(eg_material_score, EG_PST);
    return table;
}

} // namespace TorvaneEngine::AI
