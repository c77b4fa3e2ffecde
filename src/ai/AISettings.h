/*
 * Holds the numbers that shape search and evaluation as compile-time constants, with a few tables
 * computed on first use in the source file. The strength levels differ by data: the lower levels
 * have flatter material rows and simple square tables reached through pointer arrays, while the mg
 * and eg rows are summed with the PeSTO tables into mg_table and eg_table. Piece-indexed arrays
 * have eight entries so that a piece type can be used directly as the index. Nothing here can
 * change after its initialisation, so concurrent searches can read it without locking.
 */
#pragma once

#include <array>
#include <cstdint>

namespace TorvaneEngine::AI {

// Score bounds and search constants shared by every search and evaluation of the AI.
struct AISettings {
    static constexpr int INFINITY_SCORE = 50000;
    static constexpr int MATE_VALUE = 49000;
    // Must stay below MATE_VALUE, which in turn stays below INFINITY_SCORE.
    // TranspositionTable::Store tests against a literal 48000 to recognise mate scores, so a
    // change here has to be made there as well.
    static constexpr int MATE_SCORE = 48000;
    static constexpr int MAX_PLY = 64;
    static constexpr int EXTENSIONS_MAX_DEPTH = 8;

    static constexpr int FULL_DEPTH_MOVES = 7;
    // Used by lmr_reductions as a depth, not as an amount: it is the first row that gets filled,
    // and depths 0 to 2 read as a reduction of 0.
    static constexpr int LMR_MIN_REDUCTION = 3;
    static constexpr int StaticNullMoveMargin = 180;
    static constexpr int ProbCutMargin = 200;
    static constexpr int PHASE_ENDGAME_VALUE = 18;
    static constexpr int QS_MIN_DEPTH = -8;

    // Valid indexes are 0 to 5, so the index has to be bounded before the read. The steps are
    // uneven (229, 209, 57, 383, 216), so no single factor can replace the table.
    static constexpr std::array<int, 6> razoring_margin = {0, 229, 438, 495, 878, 1094};
    // The second row is -33 times the square of the index: index 4 gives -33 * 16 = -528. The
    // first row is 0 up to index 3 and then falls by 179 a step. Keep both shapes when retuning.
    static constexpr std::array<std::array<int, 6>, 2> see_margins = {
        {{0, 0, 0, 0, -179, -358}, {0, -33, -132, -297, -528, -825}}};

    // Late-move reduction by depth and moves already searched, rounded half to even.
    static const std::array<std::array<std::uint8_t, 256>, 64>& lmr_reductions();

    static constexpr int RANDOM_VALUE_BEGINNER = 250;
    static constexpr int RANDOM_VALUE_VERY_BEGINNER = 350;

    // Material by piece type; entries 0 and 1 (the colours) are 0.
    static constexpr std::array<int, 8> very_beginner_material_score = {0, 0, 100, 100, 100, 100, 100, 1500};
    // A queen is worth 2.5 pawns here, 6 in the basic row and 12.5 in the middlegame row (1025 /
    // 82). By these numbers alone, giving a queen for three pawns gains 50.
    static constexpr std::array<int, 8> beginner_material_score = {0, 0, 100, 150, 200, 230, 250, 2000};
    static constexpr std::array<int, 8> basic_material_score = {0, 0, 100, 200, 300, 450, 600, 2000};
    static constexpr std::array<int, 8> intermediate_material_score = {0, 0, 60, 200, 500, 300, 600, 12000};
    // Differs from the endgame row below by design of the pair: a pawn rises from 82 to 94 and a
    // rook from 477 to 512, while a knight drops from 337 to 281. The king has 12000 in both,
    // which cancels out while each side has one.
    static constexpr std::array<int, 8> mg_material_score = {0, 0, 82, 337, 365, 477, 1025, 12000};
    static constexpr std::array<int, 8> eg_material_score = {0, 0, 94, 281, 297, 512, 936, 12000};

    // The men of the starting position add up to 24: four knights and four bishops give 8, four
    // rooks give 8 and two queens give 8. Pawns and kings add nothing. Promotions can lift the sum
    // above 24, so it is no hard upper bound.
    static constexpr std::array<int, 8> GAMEPHASE_WEIGHTS = {0, 0, 0, 1, 1, 2, 4, 0};
    static constexpr std::array<int, 8> KINGATTACKS_WEIGHTS = {0, 0, 0, 2, 2, 3, 4, 0};
    static constexpr std::array<int, 8> PassedPawnBonus = {0, 10, 30, 50, 75, 100, 150, 200};
    // The penalties carry their own minus sign: adding one lowers a score, and subtracting it
    // would raise the score. The knight and rook pair values below follow the same convention.
    static constexpr int Double_pawn_penalty_opening = -5;
    static constexpr int Double_pawn_penalty_ending = -10;
    static constexpr int Isolated_pawn_penalty_opening = -5;
    static constexpr int Isolated_pawn_penalty_ending = -10;
    static constexpr int protectedPassedPawnBonus = 5;
    static constexpr int protectedPassedPawnBonus_eg = 10;
    static constexpr int Semi_open_file_score = 10;
    static constexpr int Open_file_score = 15;
    static constexpr int King_shield_2 = 10;
    static constexpr int King_shield_3 = 5;
    static constexpr int BISHOP_PAIR_VALUE = 15;
    static constexpr int KNIGHT_PAIR_VALUE = -5;
    static constexpr int ROOK_PAIR_VALUE = -7;
    // Nine entries cover indexes 0 to 8, the range of one side's pawn count. This row rises with
    // the index and rook_adj falls, and both cross zero at index 5.
    static constexpr std::array<int, 9> knight_adj = {-15, -10, -10, -8, -4, 0, 4, 8, 10};
    static constexpr std::array<int, 9> rook_adj = {15, 10, 9, 6, 3, 0, -3, -6, -10};
    // Grows faster than its index: entry 10 is 18, while entry 20 is 68. From entry 61 on it stays
    // at 500, which caps the term, but an index of 100 or more still runs past the end and must be
    // clamped first.
    static constexpr std::array<int, 100> KingSafetyTable = {
        0,   0,   1,   2,   3,   5,   7,   9,   12,  15,  18,  22,  26,  30,  35,  39,  44,  50,  56,  62,
        68,  75,  82,  85,  89,  97,  105, 113, 122, 131, 140, 150, 169, 180, 191, 202, 213, 225, 237, 248,
        260, 272, 283, 295, 307, 319, 330, 342, 354, 366, 377, 389, 401, 412, 424, 436, 448, 459, 471, 483,
        494, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500,
        500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 500};

    using PieceSquareTable = std::array<std::int16_t, 64>;
    // Piece-square tables of the lower levels, indexed by square with a8 = 0, seen from White.
    static constexpr std::array<std::int16_t, 64> intermediate_pawn_table = {
        0,  0,   0,  0, 0,  0,  0,  0,   50,  50, 50, 50, 50, 50, 50, 50, 10, 10, 20, 30, 30,  20,
        10, 10,  5,  5, 10, 25, 25, 10,  5,   5,  0,  0,  0,  20, 20, 0,  0,  0,  5,  -5, -10, 0,
        0,  -10, -5, 5, 5,  10, 10, -20, -20, 10, 10, 5,  0,  0,  0,  0,  0,  0,  0,  0};
    static constexpr std::array<std::int16_t, 64> intermediate_knight_table = {
        -50, -40, -30, -30, -30, -30, -40, -50, 40,  -20, 0,   0,   0,   0,  -20, -40,
        -30, 0,   10,  15,  10,  10,  0,   -30, -30, 5,   15,  20,  10,  15, 5,   -30,
        30,  0,   15,  20,  20,  15,  0,   -30, -30, 5,   10,  15,  5,   10, 5,   -30,
        -40, -20, 0,   5,   5,   0,   -20, -40, -50, 40,  -30, -30, -30, 30, -40, -50};
    static constexpr std::array<std::int16_t, 64> intermediate_bishop_table = {
        -20, -10, -10, -10, -10, -10, -10, -20, -10, 0,   0,   0,   0,   0,   0,   -10,
        10,  0,   5,   10,  10,  5,   0,   10,  10,  5,   5,   10,  10,  5,   5,   10,
        10,  0,   10,  10,  10,  10,  0,   10,  -10, 10,  10,  20,  10,  10,  20,  10,
        -10, 5,   0,   0,   0,   0,   5,   -10, -20, -10, -10, -10, -10, -10, -10, -20};
    // The text lines here hold 22, 22 and 20 values, so they are not board ranks. Count in eights
    // instead: indexes 56 to 63 are a1 to h1, and the 5s at 59 and 60 belong to d1 and e1. A black
    // man needs the mirrored index, square ^ 56.
    static constexpr std::array<std::int16_t, 64> intermediate_rook_table = {
        0,  0,  0,  0,  0,  0, 0, 0, 5, 10, 10, 10, 10, 10, 10, 5, -5, 0,  0,  0, 0,  0,
        0,  -5, -5, 0,  0,  0, 0, 0, 0, -5, -5, 0,  0,  0,  0,  0, 0,  -5, -5, 0, 10, 0,
        10, 0,  0,  -5, -5, 0, 0, 0, 0, 0,  0,  -5, 0,  5,  0,  5, 5,  0,  0,  0};
    static constexpr std::array<std::int16_t, 64> intermediate_queen_table = {
        -20, -10, -10, -5,  -5,  -10, -10, 20, -10, 0,  0, 0,   0,   0,   0,   10, -10, 0,   5,   5,  5, 5,
        0,   -10, -5,  0,   5,   15,  5,   5,  0,   -5, 0, 0,   5,   5,   5,   5,  0,   -5,  10,  5,  5, 5,
        5,   5,   0,   -10, -10, 0,   5,   0,  0,   0,  0, -10, -20, -10, -10, -5, -5,  -10, -10, -20};
    // The king scores 0 on e1 (index 60) and 30 on g1 (index 62), so castling short gains 30 from
    // this table. The level has a single king table, so the pull towards the back rank does not
    // fade as pieces leave the board.
    static constexpr std::array<std::int16_t, 64> intermediate_king_table = {
        -30, -40, -40, -50, -50, -40, -40, -30, -30, -40, -40, -50, -50, -40, -40, -30,
        -30, -40, -40, -50, -50, -40, -40, -30, -30, -40, -40, -50, -50, -40, -40, -30,
        -20, -30, -30, -40, -40, -30, -30, -20, -10, -20, -20, -20, -20, -20, -20, -10,
        20,  20,  0,   0,   0,   0,   20,  20,  20,  30,  10,  0,   0,   10,  30,  20};
    // Values mostly climb with each rank, but the centre is marked down: a pawn going from e2 (2)
    // to e4 (-2) loses 4.
    static constexpr std::array<std::int16_t, 64> basic_pawn_table = {
        20, 20, 20, 20, 20, 20, 20, 20, 15, 15, 15, 15, 15, 15, 15, 15, 10, 10, 10, 10, 10, 10,
        10, 10, 8,  8,  -4, -4, -4, -4, 8,  8,  6,  6,  6,  -2, -2, 6,  6,  6,  4,  4,  4,  4,
        4,  4,  4,  4,  2,  2,  2,  2,  2,  2,  2,  2,  0,  0,  0,  0,  0,  0,  0,  0};
    static constexpr std::array<std::int16_t, 64> basic_knight_table = {
        10,  5, 10, 5,  10, 5,  10, 5,  5,  20, 10, 20, 10, 20, 10, 10, 10, -5, -8, -8, -8, 8,
        -3,  5, 5,  5,  30, 15, 30, 15, 5,  10, 10, -3, 30, 15, 30, 15, -5, 5,  5,  5,  15, 10,
        -10, 8, 5,  10, 10, 20, 10, 20, 10, 20, 10, 5,  5,  10, 5,  10, 5,  10, 5,  10};
    static constexpr std::array<std::int16_t, 64> basic_bishop_table = {
        -20, -10, -10, -10, -10, -10, -10, -20, -10, 10,  10,  10,  10,  10,  10,  -10,
        -10, 40,  -5,  5,   5,   -5,  40,  -10, -10, 5,   10,  -10, -10, 10,  5,   -10,
        -10, -5,  2,   2,   2,   2,   -5,  -10, -10, 30,  30,  30,  30,  30,  30,  -10,
        -10, 10,  10,  10,  10,  10,  10,  -10, -20, -10, -10, -10, -10, -10, -10, -20};
    static constexpr std::array<std::int16_t, 64> basic_rook_table = {
        10, 5,  5,  5,  5,  5,  5,  10, 15, 10, -5, 8,  8,  -5, 10, 15, 15, 10, -5, 8,  8,  -5,
        10, 15, 15, 10, -5, 20, 20, -5, 10, 15, 15, 10, -5, 20, 20, -5, 10, 15, 15, 10, -5, 8,
        8,  -5, 10, 15, 15, 10, -5, 8,  8,  -5, 10, 15, 10, 5,  5,  5,  5,  5,  5,  10};
    // The whole rim scores 25, above the 20 of d4, e4, d5 and e5, so this level's queen is drawn
    // to the edge.
    static constexpr std::array<std::int16_t, 64> basic_queen_table = {
        25, 25, 25, 25, 25, 25, 25, 25, 25, 10, 10, 10, 10, 10, 10, 25, 25, 10, -5, 5,  5,  -5,
        10, 25, 25, 10, 5,  20, 20, 5,  10, 25, 25, 10, 5,  20, 20, 5,  10, 25, 25, 10, -5, 5,
        5,  -5, 10, 25, 25, 10, 10, 10, 10, 10, 10, 25, 25, 25, 25, 25, 25, 25, 25, 25};
    // Every entry is negative, so only differences matter. The best squares are c1 to f1 at -4,
    // and stepping from e1 to e2 costs 4.
    static constexpr std::array<std::int16_t, 64> basic_king_table = {
        -10, -20, -10, -20, -10, -20, -10, -20, -10, -20, -10, -20, -10, -20, -10, -20,
        -10, -20, -10, -20, -10, -20, -10, -20, -10, -20, -10, -20, -10, -20, -10, -20,
        -10, -20, -10, -20, -10, -20, -10, -20, -10, -20, -10, -20, -10, -20, -10, -20,
        -8,  -8,  -8,  -8,  -8,  -8,  -8,  -8,  -5,  -5,  -4,  -4,  -4,  -4,  -5,  -5};
    // The beginner tables hold irregular values from -30 to 29 with no slope by rank or file. A
    // pawn going from e2 (-25) to e4 (23) gains 48, nearly half of this level's 100 for a pawn.
    static constexpr std::array<std::int16_t, 64> beginner_pawn_table = {
        13, -6, 3,  -28, -22, 11, 19,  -18, 10,  7,  -24, -12, 10,  -20, 5,  -17, -19, -10, -14, 20,  2, -28,
        -7, 26, -7, 16,  22,  21, -6,  7,   -11, 18, 15,  7,   -13, -7,  23, -30, 13,  -14, -27, -24, 6, -13,
        1,  -4, 21, -25, 29,  8,  -24, 4,   -25, 22, -16, 10,  -30, 7,   9,  -9,  18,  28,  18,  -27};
    static constexpr std::array<std::int16_t, 64> beginner_knight_table = {
        1,   -8,  8,  23,  26, -15, 12, -26, -17, -12, -14, 4,   -6,  13,  0,   -25,
        -29, -23, 0,  21,  1,  -26, 19, 3,   7,   4,   5,   1,   9,   -23, -16, -28,
        23,  -26, -5, 8,   18, 2,   8,  -17, 12,  -29, -23, -10, -16, -1,  -24, -8,
        -11, 6,   22, -25, -5, 9,   23, -3,  3,   -26, -14, -9,  9,   -19, -5,  -24};
    static constexpr std::array<std::int16_t, 64> beginner_bishop_table = {
        20,  -24, -4,  26,  -23, -15, 17,  -8,  -25, 9,   26,  20,  -13, 27, 21,  -25,
        -14, -12, -20, 7,   4,   -11, -1,  -28, 14,  27,  -14, 19,  -14, 8,  -29, -25,
        -14, 5,   -2,  -23, 22,  -6,  2,   -1,  19,  -13, -26, 23,  -25, -7, -27, -27,
        -24, 17,  -22, -22, -5,  9,   -30, 0,   6,   -6,  -18, -21, 28,  28, -25, -3};
    static constexpr std::array<std::int16_t, 64> beginner_rook_table = {
        26,  13, -29, 19, -17, 9, 12,  -30, 13,  -21, -7,  25,  -1, 27,  15,  -10, -19, 3,   -18, 17,  11, 19,
        -13, 7,  7,   -2, 8,   6, -30, 0,   -23, -30, 1,   26,  12, -20, 19,  -27, 22,  6,   -10, -11, 1,  -1,
        -7,  -1, -27, 25, -26, 5, 15,  -16, -13, -22, -23, -24, -4, -6,  -19, 15,  -29, -25, -30, -18};
    static constexpr std::array<std::int16_t, 64> beginner_queen_table = {
        25, 13,  -10, 29, 12, -26, 7,   16,  3,  11, -14, 27,  16,  23,  23, 24, -26, 24,  0,   -2, 21, 11,
        3,  14,  -8,  15, 12, -14, -20, -4,  26, -2, 29,  -25, 29,  -12, -8, 11, 1,   3,   -28, 29, 8,  -24,
        1,  -27, -9,  -3, -1, 16,  21,  -12, 21, -7, 8,   -16, -20, 5,   7,  27, -8,  -10, 6,   -23};
    static constexpr std::array<std::int16_t, 64> beginner_king_table = {
        7,   22,  -18, -13, -16, -11, -12, -19, -6, -4, -27, -29, -12, -24, 11,  -21,
        -20, -25, -27, -19, -12, 21,  -22, 14,  17, 27, 6,   -17, -30, 0,   -13, 23,
        15,  6,   16,  -13, -3,  -16, 12,  27,  -2, 18, -18, 5,   10,  -17, 14,  3,
        29,  -17, -2,  -18, -22, -6,  -16, 15,  14, -3, -1,  -13, 13,  -25, -20, 24};

    // Per level, by piece type 2-7 (entries 0 and 1 are unused).
    static const std::array<const PieceSquareTable*, 8> intermediate_PST;
    static const std::array<const PieceSquareTable*, 8> basic_PST;
    static const std::array<const PieceSquareTable*, 8> beginner_PST;

    // Material plus the PeSTO table, by piece type and square; built once.
    static const std::array<std::array<int, 64>, 8>& mg_table();
    // Has the same shape as mg_table, so one pair of type and square reads both phases. Material
    // is already included; adding eg_material_score again would count it twice.
    static const std::array<std::array<int, 64>, 8>& eg_table();
};

} // namespace TorvaneEngine::AI
