/*
 * Scores the board's position from the point of view of the side to move. Evaluate answers from a
 * cache keyed by the board hash and otherwise lets ComputeEvaluation pick the method for the
 * playing level. The simpler levels add up material and square tables, while the two strongest
 * share EvaluateTapered, which blends a middlegame and an endgame sum by the pieces left. Sums are
 * kept as White minus Black and turned to the mover's view at the return. The phases and
 * kings_squares are members that EvaluateTapered must fill before MopUp_Evaluation reads them.
 */
#include <algorithm>
#include <bit>

#include "ai/AIBoardData.h"
#include "ai/AIEngine.h"
#include "engine/BoardData.h"
#include "engine/MovePattern.h"

namespace TorvaneEngine::AI {

namespace {

// An empty bitboard gives 64, one past the last square, so loops test for zero first and the king
// lookups mask the result with 63, which turns a missing king into index 0.
constexpr int Lowest(std::uint64_t bitboard) {
    return std::countr_zero(bitboard);
}
constexpr int Count(std::uint64_t bitboard) {
    return std::popcount(bitboard);
}

} // namespace

int AIEngine::Evaluate() {
    const std::uint64_t key = board.hash;
    const HashTables::EvaluationEntry entry = evaluationTable.Lookup(key);
    if (entry.key == key) {
        ++evaluationHashTableHits;
        return entry.score;
    }
    // The stored value includes the random noise of the weakest levels, so a position keeps its
    // score while its entry stays in the table. The score is relative to the mover, so the hash
    // has to tell the two sides to move apart.
    const int value = ComputeEvaluation();
    evaluationTable.Set(key, value);
    return value;
}

int AIEngine::ComputeEvaluation() {
    if (IsDraw()) {
        return 0;
    }
    switch (evaluation_level) {
    case EvaluationLevel::VeryBeginner: return Evaluation_VeryBeginner();
    case EvaluationLevel::Beginner: return Evaluation_Beginner();
    case EvaluationLevel::Basic: return Evaluation_Basic();
    case EvaluationLevel::Intermediate: return Evaluation_Intermediate();
    case EvaluationLevel::Advanced: return Evaluation_Advanced();
    case EvaluationLevel::GrandMaster: return Evaluation_GrandMaster();
    }
    return 0;
}

// Material and one table per type, Black's men first, each type and colour in ascending square order (the
// order fixes the random draws of the weakest level).
int AIEngine::EvaluateMaterial(const std::array<int, 8>& material,
                               const std::array<const AISettings::PieceSquareTable*, 8>& pst,
                               bool randomMaterial) {
    eval_mg = eval_eg = phase_mg = phase_eg = 0;
    int value = 0;
    for (int type = ChessPiece::Pawn; type <= ChessPiece::King; ++type) {
        for (int colour = ChessPiece::Black; colour <= ChessPiece::White; ++colour) {
            std::uint64_t men = board.bitboards[colour] & board.bitboards[type];
            while (men != 0) {
                const int square = Lowest(men);
                men &= men - 1;
                // The tables are laid out for White with row 0 at rank 8. XOR with 56 flips the
                // row and keeps the file, so a black pawn on e7 (12) reads the entry of a white
                // pawn on e2 (52).
                const int tableSquare = colour == ChessPiece::White ? square : square ^ 56;
                int piece = 0;
                if (randomMaterial) {
                    piece = material[type] * random.Next(-1, 2) + (*pst[type])[tableSquare];
                } else {
                    piece = material[type] + (*pst[type])[tableSquare];
                }
                value += colour == ChessPiece::White ? piece : -piece;
            }
        }
    }
    return value;
}

int AIEngine::Evaluation_VeryBeginner() {
    int value = EvaluateMaterial(AISettings::very_beginner_material_score, AISettings::beginner_PST, true);
    const int noise =
        random.Next(-AISettings::RANDOM_VALUE_VERY_BEGINNER, AISettings::RANDOM_VALUE_VERY_BEGINNER);
    // The noise takes the mover's sign so that the flip at the return cancels it. With Black to
    // move, a value of 30 and a noise of 5, the total is 25 and the result -25, which is -30 plus
    // 5.
    value += board.sideToMove == ChessPiece::White ? noise : -noise;
    eval_mg = value;
    return board.sideToMove == ChessPiece::White ? value : -value;
}

int AIEngine::Evaluation_Beginner() {
    int value = EvaluateMaterial(AISettings::beginner_material_score, AISettings::beginner_PST, false);
    const int noise = random.Next(-AISettings::RANDOM_VALUE_BEGINNER, AISettings::RANDOM_VALUE_BEGINNER);
    value += board.sideToMove == ChessPiece::White ? noise : -noise;
    eval_mg = value;
    return board.sideToMove == ChessPiece::White ? value : -value;
}

int AIEngine::Evaluation_Basic() {
    const int value = EvaluateMaterial(AISettings::basic_material_score, AISettings::basic_PST, false);
    eval_mg = value;
    return board.sideToMove == ChessPiece::White ? value : -value;
}

int AIEngine::Evaluation_Intermediate() {
    const int value =
        EvaluateMaterial(AISettings::intermediate_material_score, AISettings::intermediate_PST, false);
    eval_mg = value;
    return board.sideToMove == ChessPiece::White ? value : -value;
}

int AIEngine::Evaluation_Advanced() {
    return EvaluateTapered(false);
}

int AIEngine::Evaluation_GrandMaster() {
    return EvaluateTapered(true);
}

std::uint64_t AIEngine::GetKingZone(std::uint8_t player) const {
    const std::uint64_t king = board.GetBitboard(player, ChessPiece::King);
    return AIBoardData::King_zone_masks()[player & 1][Lowest(king) & 63];
}

bool AIEngine::HasDifferentColoredBishops(std::uint8_t player) const {
    const std::uint64_t bishops = board.GetBitboard(player, ChessPiece::Bishop);
    return (bishops & BoardData::mask_black_squares) != 0 && (bishops & ~BoardData::mask_black_squares) != 0;
}

bool AIEngine::HasQueensOrRooks(std::uint8_t player) const {
    return (board.bitboards[player & 1] &
            (board.bitboards[ChessPiece::Queen] | board.bitboards[ChessPiece::Rook])) != 0;
}

// Scores the pawns in front of a king on files a to c or f to h; a king on the d or e file gets 0.
// For a white king on g1 (62, file 6) the loop tests f2, g2 and h2, squares 53 to 55, and looks at
// the third rank only on files where the second has no pawn. The king's own rank plays no part.
int AIEngine::KingPawnShieldCastleScore(std::uint8_t player) const {
    const int king = Lowest(board.GetBitboard(player, ChessPiece::King)) & 63;
    const int file = king & 7;
    int firstFile = 0;
    if (file >= 5) {
        firstFile = 5;
    } else if (file <= 2) {
        firstFile = 0;
    } else {
        return 0;
    }
    const std::uint64_t pawns = board.GetBitboard(player, ChessPiece::Pawn);
    // Rows counted from rank 8: rank 2 is row 6 and rank 3 row 5 for White; rank 7 and 6 are rows 1 and 2.
    const int secondRow = player == ChessPiece::White ? 6 : 1;
    const int thirdRow = player == ChessPiece::White ? 5 : 2;
    int score = 0;
    for (int f = firstFile; f < firstFile + 3; ++f) {
        if ((pawns >> (secondRow * 8 + f) & 1U) != 0) {
            score += AISettings::King_shield_2;
        } else if ((pawns >> (thirdRow * 8 + f) & 1U) != 0) {
            score += AISettings::King_shield_3;
        }
    }
    return score;
}

// Gives a side with enough force a reason to drive the other king to the edge once the opponent
// has no pawns. It reads phase_eg and kings_squares, so EvaluateTapered calls it only after the
// piece loop and the phase calculation.
int AIEngine::MopUp_Evaluation(std::uint8_t player) const {
    const auto opponent = static_cast<std::uint8_t>(player ^ 1);
    if (board.GetBitboard(opponent, ChessPiece::Pawn) != 0) {
        return 0;
    }
    if (!HasDifferentColoredBishops(player) && !HasQueensOrRooks(player)) {
        return 0;
    }
    if (phase_eg <= AISettings::PHASE_ENDGAME_VALUE) {
        return 0;
    }
    const int ownKing = kings_squares[player & 1];
    const int opponentKing = kings_squares[opponent];
    // The score grows as the other king leaves the centre and as the two kings come closer. A
    // centre distance of 6 with 2 between the kings gives 30 - 8 + 56 = 78.
    return 5 * BoardData::CenterManhattanDistance[opponentKing] -
           4 * BoardData::Distances[ownKing][opponentKing] + 56;
}

int AIEngine::EvaluateTapered(bool grandMaster) {
    eval_mg = eval_eg = phase_mg = phase_eg = 0;
    const auto& mgTable = AISettings::mg_table();
    const auto& egTable = AISettings::eg_table();
    std::array<std::uint64_t, 2> zones{};
    std::array<int, 2> attackers{};
    std::array<int, 2> units{};
    if (grandMaster) {
        zones[ChessPiece::White] = GetKingZone(ChessPiece::White);
        zones[ChessPiece::Black] = GetKingZone(ChessPiece::Black);
    }
    const std::uint64_t occupancy = board.TotalOccupancy();
    const std::uint64_t allPawns = board.bitboards[ChessPiece::Pawn];

    // Pawn structure, cached by the pawn key.
    const HashTables::PawnEntry pawnEntry = pawnTable.Lookup(board.hash_pawns);
    // Pawns come before the pieces because eval_mg and eval_eg must hold nothing but pawn terms
    // when they are stored below. A hit restores those sums as White minus Black, with the pawns'
    // share of the king attackers.
    if (pawnEntry.hash == board.hash_pawns) {
        eval_mg += pawnEntry.mg_evaluation;
        eval_eg += pawnEntry.eg_evaluation;
        if (grandMaster) {
            attackers[ChessPiece::White] = pawnEntry.attackers_white;
            attackers[ChessPiece::Black] = pawnEntry.attackers_black;
        }
    } else {
        for (int colour = ChessPiece::Black; colour <= ChessPiece::White; ++colour) {
            const int sign = colour == ChessPiece::White ? 1 : -1;
            const int opponent = colour ^ 1;
            const std::uint64_t ownPawns = board.bitboards[colour] & allPawns;
            const std::uint64_t opponentPawns = board.bitboards[opponent] & allPawns;
            std::uint64_t pawns = ownPawns;
            while (pawns != 0) {
                const int square = Lowest(pawns);
                pawns &= pawns - 1;
                const int tableSquare = colour == ChessPiece::White ? square : square ^ 56;
                int mg = mgTable[ChessPiece::Pawn][tableSquare];
                int eg = egTable[ChessPiece::Pawn][tableSquare];
                // The count includes the pawn itself, and each pawn on the file pays: two pawns
                // add the constant twice in all, three add it 3 * 2 = 6 times. The constants are
                // added, so a penalty has to be a negative number.
                const int onFile = Count(ownPawns & BoardData::File_masks[square]);
                if (onFile > 1) {
                    mg += (onFile - 1) * AISettings::Double_pawn_penalty_opening;
                    eg += (onFile - 1) * AISettings::Double_pawn_penalty_ending;
                }
                if ((ownPawns & AIBoardData::Isolated_masks()[square]) == 0) {
                    mg += AISettings::Isolated_pawn_penalty_opening;
                    eg += AISettings::Isolated_pawn_penalty_ending;
                }
                if ((opponentPawns & AIBoardData::Passed_masks()[colour][square]) == 0) {
                    // The mirrored square lets both colours read the bonus by their own advance: a
                    // black pawn on e2 is looked up as if it stood on e7.
                    const int rank = BoardData::RanksIndices[tableSquare];
                    mg += AISettings::PassedPawnBonus[rank];
                    eg += AISettings::PassedPawnBonus[rank];
                    // The squares an opposing pawn would attack from here are those from which an
                    // own pawn guards this one, hence the opponent's index.
                    if (grandMaster && (MovePattern::PAWN_ATTACKS[square][opponent] & ownPawns) != 0) {
                        mg += AISettings::protectedPassedPawnBonus;
                        eg += AISettings::protectedPassedPawnBonus_eg;
                    }
                }
                // A pawn that reaches the zone raises the attacker count but adds no units, so it
                // helps to reach the minimum of two without moving the index into KingSafetyTable.
                if (grandMaster && (MovePattern::PAWN_ATTACKS[square][colour] & zones[opponent]) != 0) {
                    ++attackers[colour];
                }
                eval_mg += sign * mg;
                eval_eg += sign * eg;
            }
        }
        pawnTable.Store(board.hash_pawns, eval_mg, eval_eg,
                        static_cast<std::uint8_t>(grandMaster ? attackers[ChessPiece::White] : 0),
                        static_cast<std::uint8_t>(grandMaster ? attackers[ChessPiece::Black] : 0));
    }

    // Pieces.
    for (int colour = ChessPiece::Black; colour <= ChessPiece::White; ++colour) {
        const int sign = colour == ChessPiece::White ? 1 : -1;
        const int opponent = colour ^ 1;
        const std::uint64_t own = board.bitboards[colour];
        const std::uint64_t ownPawns = own & allPawns;
        for (int type = ChessPiece::Knight; type <= ChessPiece::King; ++type) {
            std::uint64_t pieces = own & board.bitboards[type];
            while (pieces != 0) {
                const int square = Lowest(pieces);
                pieces &= pieces - 1;
                const int tableSquare = colour == ChessPiece::White ? square : square ^ 56;
                phase_mg += AISettings::GAMEPHASE_WEIGHTS[type];
                int mg = mgTable[type][tableSquare];
                int eg = egTable[type][tableSquare];
                std::uint64_t attacks = 0;
                const auto sq = static_cast<std::uint8_t>(square);
                switch (type) {
                case ChessPiece::Knight: attacks = MovePattern::KNIGHT_MOVES[square]; break;
                case ChessPiece::Bishop: {
                    attacks = MovePattern::GetBishopMoves(sq, occupancy);
                    // Four squares are the neutral point: a bishop with none gets -20, one with 13
                    // gets 45.
                    const int mobility = 5 * Count(attacks) - 20;
                    mg += mobility;
                    eg += mobility;
                    break;
                }
                case ChessPiece::Rook: {
                    attacks = MovePattern::GetRookMoves(sq, occupancy);
                    const std::uint64_t file = BoardData::File_masks[square];
                    if ((ownPawns & file) == 0) {
                        mg += AISettings::Semi_open_file_score;
                        eg += AISettings::Semi_open_file_score;
                        if ((allPawns & file) == 0) {
                            mg += AISettings::Open_file_score;
                            eg += AISettings::Open_file_score;
                        }
                    }
                    break;
                }
                case ChessPiece::Queen: {
                    attacks =
                        MovePattern::GetBishopMoves(sq, occupancy) | MovePattern::GetRookMoves(sq, occupancy);
                    // The endgame sum counts queen mobility double: at the strongest level 20
                    // squares give 6 in the middlegame and 12 in the endgame.
                    const int mobility = Count(attacks) - (grandMaster ? 14 : 9);
                    mg += mobility;
                    eg += 2 * mobility;
                    break;
                }
                default: {
                    // The type loop ends at King, so this case sees kings alone. The square is
                    // saved for MopUp_Evaluation.
                    kings_squares[colour] = static_cast<std::uint8_t>(square);
                    const std::uint64_t file = BoardData::File_masks[square];
                    if ((ownPawns & file) == 0) {
                        mg -= AISettings::Semi_open_file_score;
                        eg -= AISettings::Semi_open_file_score;
                        if ((allPawns & file) == 0) {
                            mg -= AISettings::Open_file_score;
                            eg -= AISettings::Open_file_score;
                        }
                    }
                    // The pawn shield goes into the middlegame sum only, while the simpler shelter
                    // gives 5 for each own man next to the king in both sums.
                    if (grandMaster) {
                        mg += KingPawnShieldCastleScore(static_cast<std::uint8_t>(colour));
                    } else {
                        const int shelter = 5 * Count(own & MovePattern::KING_MOVES[square]);
                        mg += shelter;
                        eg += shelter;
                    }
                    break;
                }
                }
                // A piece counts once as an attacker but adds its weight for each zone square it
                // hits: three squares at a weight of 2 make 6 units. This has to follow the
                // switch, which fills attacks.
                if (grandMaster && type != ChessPiece::King) {
                    const std::uint64_t zoneAttacks = attacks & zones[opponent];
                    units[colour] += AISettings::KINGATTACKS_WEIGHTS[type] * Count(zoneAttacks);
                    if (zoneAttacks != 0) {
                        ++attackers[colour];
                    }
                }
                eval_mg += sign * mg;
                eval_eg += sign * eg;
            }
        }
    }

    // Promoted pieces can lift the sum above 24; without the cap phase_eg would turn negative and
    // the blend would subtract the endgame sum.
    phase_mg = std::min(phase_mg, 24);
    phase_eg = 24 - phase_mg;
    eval_eg += MopUp_Evaluation(ChessPiece::White) - MopUp_Evaluation(ChessPiece::Black);
    // The two weights add up to 24. Sums of 40 and 10 with phases of 18 and 6 give (720 + 60) /
    // 24, which integer division cuts to 32.
    const int blend = (eval_mg * phase_mg + eval_eg * phase_eg) / 24;
    const bool whiteToMove = board.sideToMove == ChessPiece::White;
    if (!grandMaster) {
        return whiteToMove ? blend : -blend;
    }

    int result = blend;
    for (int colour = ChessPiece::Black; colour <= ChessPiece::White; ++colour) {
        const int sign = colour == ChessPiece::White ? 1 : -1;
        const std::uint64_t own = board.bitboards[colour];
        // A single attacker, or an attack without a queen, scores nothing. The cap keeps a large
        // unit count from reading past index 99.
        if (attackers[colour] >= 2 && (own & board.bitboards[ChessPiece::Queen]) != 0) {
            result += sign * AISettings::KingSafetyTable[std::min(units[colour], 99)];
        }
        const int bishops = Count(own & board.bitboards[ChessPiece::Bishop]);
        const int knights = Count(own & board.bitboards[ChessPiece::Knight]);
        const int rooks = Count(own & board.bitboards[ChessPiece::Rook]);
        // The cap bounds the index at 8, so knight_adj and rook_adj need nine entries, for 0 to 8
        // own pawns.
        const int pawns = std::min(Count(own & allPawns), 8);
        int terms = 0;
        if (bishops >= 2) {
            terms += AISettings::BISHOP_PAIR_VALUE;
        }
        if (knights >= 2) {
            terms += AISettings::KNIGHT_PAIR_VALUE;
        }
        if (rooks >= 2) {
            terms += AISettings::ROOK_PAIR_VALUE;
        }
        terms += AISettings::knight_adj[pawns] * knights + AISettings::rook_adj[pawns] * rooks;
        result += sign * terms;
    }
    // The side to move gains ten points. For Black they are taken off the White-based sum and the
    // negation turns them into a gain: 30 becomes 20 and is returned as -20.
    result += whiteToMove ? 10 : -10;
    return whiteToMove ? result : -result;
}

} // namespace TorvaneEngine::AI
