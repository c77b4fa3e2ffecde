/*
 * Searches the move tree depth first and returns scores from the view of the side to move. Negamax
 * is the search with extensions, pruning and reductions and hands its leaves to Quiescense, which
 * follows captures; AlphaBeta is a plain search that evaluates statically at depth 0. They share
 * the transposition table through TableCut and one board, so a MakeMove that returned true must be
 * undone before the node returns. ply selects the node's row in the move, score and variation
 * tables. Once search_abort is set, the move loops end after the current move.
 */
#include <algorithm>

#include "ai/AIEngine.h"
#include "engine/BoardData.h"

namespace TorvaneEngine::AI {

using HashTables::TTEntry;
using HashTables::TTFlag;

namespace {

constexpr int MoveFlagOf(std::uint16_t move) {
    return move >> 12;
}
constexpr int FromOf(std::uint16_t move) {
    return move & 63;
}
constexpr int ToOf(std::uint16_t move) {
    return (move >> 6) & 63;
}

// The table cut shared by all three searches: true with the value to return when the entry decides the node.
bool TableCut(const TTEntry& entry, std::uint64_t key, int ply, int depth, int alpha, int beta, int& result) {
    // The root is never cut, so it goes on to search its moves. An entry from a shallower search,
    // or for another position, cannot decide the node either.
    if (ply < 1 || entry.depth < depth || entry.hash != key) {
        return false;
    }
    int value = entry.eval;
    // Mate scores in the table count from the stored node, so the current ply is worked in: an
    // entry of 3 - MATE_VALUE read at ply 4 becomes 7 - MATE_VALUE, the score of being mated at
    // ply 7.
    if (value < -AISettings::MATE_SCORE) {
        value += ply;
    } else if (value > AISettings::MATE_SCORE) {
        value -= ply;
    }
    switch (entry.flag) {
    case TTFlag::EXACT: result = value; return true;
    case TTFlag::BETA:
        // A lower bound decides the node only if it reaches beta, and an upper bound only if it
        // does not exceed alpha. Each then returns the window's edge rather than the stored value.
        if (value >= beta) {
            result = beta;
            return true;
        }
        return false;
    case TTFlag::ALPHA:
        if (value <= alpha) {
            result = alpha;
            return true;
        }
        return false;
    case TTFlag::NONE: return false;
    }
    return false;
}

} // namespace

void AIEngine::CopyPrincipalVariation(std::uint16_t move) {
    pv_table[ply][ply] = move;
    // pv_lenght holds the ply at which a line ends, not a count of moves. At ply 2 with a child
    // value of 5, entries 3 and 4 are copied behind the move and the row ends at 5. ply must be
    // back at the parent when this is called.
    const int childLength = pv_lenght[ply + 1];
    for (int k = ply + 1; k < childLength; ++k) {
        pv_table[ply][k] = pv_table[ply + 1][k];
    }
    pv_lenght[ply] = childLength;
}

// Uses the same four indexes as GuessMoveScore, so the two must change together. It runs after
// UnMakeMove, when boardPieces shows the pieces on their from-squares again.
void AIEngine::RecordCounterMoves(int index, std::uint16_t move, int bonus) {
    if (index >= 1) {
        const std::uint16_t previous = move_list[ply][index - 1];
        if (previous != 0) {
            AddHistory((*countermove_history)[board.boardPieces[FromOf(previous)]][ToOf(previous)]
                                             [FromOf(move)][ToOf(move)],
                       bonus);
        }
    }
    if (index >= 2) {
        const std::uint16_t earlier = move_list[ply][index - 2];
        if (earlier != 0) {
            AddHistory((*followup_history)[board.boardPieces[FromOf(earlier)]][ToOf(earlier)][FromOf(move)]
                                          [ToOf(move)],
                       bonus);
        }
    }
}

// canNull is false just below a null move, so that two sides cannot pass in a row. Apart from the
// earlier returns of a raw evaluation or pruning value, a result at or above beta comes back as
// beta.
int AIEngine::Negamax(int alpha, int beta, int depth, bool canNull) {
    // 1. Time check on about half the nodes.
    if ((searched_nodes & 2048U) == 0) {
        Validate();
    }
    // 2. Draws; the root is always searched so that a game that plays on after a rule draw gets a move.
    if (ply > 0 && IsDraw()) {
        return 0;
    }
    // 3. Too deep for the per-ply tables, or no room left on the board's record stack: a leaf. (Past about
    // a thousand plies every move would be refused for want of room, which must not read as mate or
    // stalemate.)
    if (ply >= MAX_PLY || !board.HasRecordRoom()) {
        return Evaluate();
    }
    // 4.-5. Principal-variation row and the table cut at null-window nodes.
    pv_lenght[ply] = ply;
    const std::uint64_t key = board.hash;
    const TTEntry entry = transposition.Lookup(key);
    const bool pvNode = beta - alpha > 1;
    int cut = 0;
    if (!pvNode && TableCut(entry, key, ply, depth, alpha, beta, cut)) {
        return cut;
    }
    // 6. Leaves go to the capture search.
    if (depth < 1) {
        // The leaf is not counted here because Quiescense raises searched_nodes itself.
        return Quiescense(alpha, beta, depth, pvNode);
    }
    // 7.-8. Count the node; check extension.
    ++searched_nodes;
    const bool inCheck = board.GetKingAttackers(board.sideToMove) != 0;
    if (depth < AISettings::EXTENSIONS_MAX_DEPTH && inCheck) {
        ++depth;
    }
    // 9. Mate-distance bound.
    const int mateBound = AISettings::MATE_VALUE - ply;
    if (mateBound < beta) {
        beta = mateBound;
        if (alpha >= mateBound) {
            return mateBound;
        }
    }
    // 10. Static-evaluation cut.
    if (!inCheck && !pvNode && depth <= 2 && !IsScoreNearCheckmate(beta)) {
        // The margin grows with depth, so at depth 2 the evaluation must exceed beta by twice the
        // margin of depth 1.
        const int value = Evaluate() - AISettings::StaticNullMoveMargin * depth;
        if (value >= beta) {
            return value;
        }
    }
    // Becomes true only at depth 2, when even a rook on top of the evaluation would not lift it
    // above alpha. That test also runs in check and at wide-window nodes, which is why the move
    // loop checks both conditions again.
    bool futile = false;
    if (!inCheck && !pvNode && depth >= 3) {
        // 11. Null move with the threat extension.
        if (canNull && ply >= 1 && MakeNullMove()) {
            const int reduction = depth < 7 ? 2 : 3;
            // The opponent moves twice in a row and is searched with a window one point wide
            // around beta. If the score still reaches beta, a real move is expected to do so too.
            const int value = -Negamax(-beta, 1 - beta, depth - reduction, false);
            UnMakeNullMove();
            if (value >= beta) {
                return beta;
            }
            if (depth < AISettings::EXTENSIONS_MAX_DEPTH && IsScoreNearCheckmate(value)) {
                ++depth;
            }
        }
    } else if (depth == 2) {
        // 12. Futility flag.
        futile = !IsScoreNearCheckmate(alpha) &&
                 Evaluate() + AISettings::mg_material_score[ChessPiece::Rook] <= alpha;
    }
    // 13. Razoring.
    if (!pvNode && !inCheck && depth <= 5) {
        // An evaluation far below alpha is checked with captures alone. Up to depth 2 that result
        // is final; from 3 to 5 it ends the node only if it stays at or below the lowered
        // threshold.
        const int threshold = alpha - AISettings::razoring_margin[depth];
        if (Evaluate() <= threshold) {
            if (depth <= 2) {
                return Quiescense(alpha, alpha + 1, depth - 1, false);
            }
            const int value = Quiescense(threshold, threshold + 1, depth - 1, false);
            if (value <= threshold) {
                return value;
            }
        }
    }
    // 14. ProbCut on the captures.
    if (!inCheck && !pvNode && depth >= 5 && beta + AISettings::ProbCutMargin <= AISettings::MATE_SCORE) {
        const int staticEval = Evaluate();
        const int last = board.GenerateMoves(move_list[ply], false);
        ScoreMoves(last);
        const int probBeta = beta + AISettings::ProbCutMargin;
        for (int i = 0; i <= last; ++i) {
            OrderMoves(i, last);
            // The exchange must make up the gap to the raised bound: with a static evaluation of
            // 50 and a probBeta of 250 a capture has to win at least 200.
            if (see_scores[ply][i] < probBeta - staticEval) {
                break;
            }
            const std::uint16_t move = move_list[ply][i];
            if (board.MakeMove(move)) {
                EnterChild();
                // Searched three plies shallower than a normal child, with a window one point wide
                // at the raised bound, to keep the test cheap.
                const int value = -Negamax(-probBeta, -probBeta + 1, depth - 4, true);
                board.UnMakeMove(move);
                LeaveChild();
                if (value >= probBeta) {
                    return value;
                }
            }
        }
    }
    // 15. All moves, scored once.
    const int last = board.GenerateMoves(move_list[ply], true);
    if (follow_pv) {
        enable_pv_scoring(last);
    }
    ScoreMoves(last);
    TTFlag tFlag = TTFlag::ALPHA;
    int searched = 0;
    int played = 0;
    const auto& reductions = AISettings::lmr_reductions();

    // 16. The move loop.
    for (int j = 0; j <= last; ++j) {
        OrderMoves(j, last);
        const std::uint16_t move = move_list[ply][j];
        const int flag = MoveFlagOf(move);
        if (!board.MakeMove(move)) {
            continue;
        }
        // Asked after MakeMove, since it concerns the position in which the opponent has to
        // answer.
        const bool givesCheck = GivesCheck();
        // 16.2 Exchange pruning of losing captures.
        if (flag >= 8 && !inCheck && depth <= 5 && !pvNode &&
            see_scores[ply][j] < AISettings::see_margins[1][depth] && !givesCheck) {
            // A pruned move still has to be taken back, but ply has not been raised yet, so
            // LeaveChild is not called.
            board.UnMakeMove(move);
            continue;
        }
        // 16.3 Futility pruning of late quiet moves.
        if (futile && WasMoveFutile(move, depth, played, alpha, beta, beta - alpha > 1) && !inCheck) {
            board.UnMakeMove(move);
            continue;
        }
        EnterChild();
        int score = 0;
        if (played == 0) {
            score = -Negamax(-beta, -alpha, depth - 1, true);
        } else {
            bool fullSearch = true;
            // Later quiet moves are first tried at reduced depth: the early ones lose one ply
            // against the normal depth - 1, the others follow the table. Only a score above alpha
            // earns the search at full depth.
            if ((flag == 0 || flag == 2 || flag == 3) && !inCheck && depth >= AISettings::LMR_MIN_REDUCTION &&
                !IsKiller(move) && !givesCheck) {
                const int reducedDepth = played < AISettings::FULL_DEPTH_MOVES
                                             ? depth - 2
                                             : depth - reductions[std::min(depth, 63)][played];
                score = -Negamax(-alpha - 1, -alpha, reducedDepth, true);
                fullSearch = score > alpha;
            }
            if (fullSearch) {
                score = -Negamax(-alpha - 1, -alpha, depth - 1, true);
                // With a window one point wide no integer lies strictly between alpha and beta, so
                // the third search happens only where the window is wider.
                if (alpha < score && score < beta) {
                    score = -Negamax(-beta, -alpha, depth - 1, true);
                }
            }
        }
        board.UnMakeMove(move);
        LeaveChild();

        if (score > alpha) {
            CopyPrincipalVariation(move);
            if (flag <= 7) {
                // UnMakeMove has run, so sideToMove is the mover again. The bonus goes to each
                // quiet move that raises alpha, not just to those that cut.
                AddHistory(history_moves[board.sideToMove][FromOf(move)][ToOf(move)], depth);
                if (score >= beta) {
                    // Moves that lead to mate have their own two slots, which GuessMoveScore ranks
                    // above the ordinary killers. The newest move takes slot 0 and pushes the
                    // former one to slot 1.
                    auto& killers = score >= AISettings::MATE_SCORE ? mate_killers : killer_moves;
                    killers[1][ply] = killers[0][ply];
                    killers[0][ply] = move;
                    RecordCounterMoves(j, move, depth);
                    transposition.Store(ply, key, TTFlag::BETA, score, depth, move);
                    return beta;
                }
            } else if (score >= beta) {
                transposition.Store(ply, key, TTFlag::BETA, score, depth, move);
                return beta;
            }
            alpha = score;
            tFlag = TTFlag::EXACT;
        }
        // Counted before the abort test: if the search stops during the first move, searched is
        // already 1 and the node is not mistaken for mate or stalemate.
        ++searched;
        if (search_abort.load(std::memory_order_relaxed)) {
            break;
        }
        ++played;
    }

    // 17. No searched move: mated or stalemated (or everything was pruned).
    int result = 0;
    if (searched == 0) {
        // Adding ply makes an early mate worse for the mated side: mate at ply 3 gives the winner
        // MATE_VALUE - 3, at ply 5 only MATE_VALUE - 5, so the shorter one is preferred.
        result = inCheck ? ply - AISettings::MATE_VALUE : 0;
    } else {
        result = std::max(alpha, ply - AISettings::MATE_SCORE);
    }
    transposition.Store(ply, key, tFlag, result, depth, 0);
    return result;
}

// Follows captures until the position is quiet. depth starts at or below 0 in the normal leaf case
// and keeps falling, so it also tells the table how far into this search an entry was made.
int AIEngine::Quiescense(int alpha, int beta, int depth, bool pvNode) {
    if ((searched_nodes & 2048U) == 0) {
        Validate();
    }
    if (IsDraw()) {
        return 0;
    }
    const std::uint64_t key = board.hash;
    const TTEntry entry = transposition.Lookup(key);
    int cut = 0;
    if (!pvNode && TableCut(entry, key, ply, depth, alpha, beta, cut)) {
        return cut;
    }
    ++searched_nodes;
    const int standPat = Evaluate();
    if (ply >= MAX_PLY || !board.HasRecordRoom()) {
        return standPat;
    }
    if (standPat >= beta) {
        return beta;
    }
    // The side to move may decline to capture, so the static evaluation is a lower limit for the
    // result.
    alpha = std::max(alpha, standPat);
    const int mateBound = AISettings::MATE_VALUE - ply;
    if (mateBound < beta) {
        beta = mateBound;
        if (alpha >= mateBound) {
            return mateBound;
        }
    }
    const bool inCheck = board.GetKingAttackers(board.sideToMove) != 0;
    // The list leaves out ordinary quiet moves, so an empty one says nothing about mate or
    // stalemate and the node falls back on alpha.
    const int last = board.GenerateMoves(move_list[ply], false);
    ScoreMoves(last);
    TTFlag tFlag = TTFlag::ALPHA;
    int running = standPat;
    for (int i = 0; i <= last; ++i) {
        OrderMoves(i, last);
        const std::uint16_t move = move_list[ply][i];
        const int flag = MoveFlagOf(move);
        if (!inCheck && see_scores[ply][i] < -200 && phase_eg < AISettings::PHASE_ENDGAME_VALUE) {
            break;
        }
        // By the mapping in see, flag 9 is a capture that promotes to a knight and 10 to the next
        // type. Skipping such promotions keeps the tree small.
        if (flag > 12 || flag == 4 || flag == 5 || flag == 9 || flag == 10) {
            continue;
        }
        // Skips a capture that cannot reach alpha even with 200 to spare: from 0, a victim worth
        // 100 gives 300, which fails against an alpha of 350. The victim is read before MakeMove
        // replaces it on the board.
        if ((flag <= 3 || flag == 8) &&
            running + AISettings::mg_material_score[GetPieceCaptured(move)] + 200 < alpha &&
            phase_eg < AISettings::PHASE_ENDGAME_VALUE) {
            continue;
        }
        if (!board.MakeMove(move)) {
            continue;
        }
        ++ply;
        if (depth > AISettings::QS_MIN_DEPTH || GivesCheck()) {
            running = -Quiescense(-beta, -alpha, depth - 1, pvNode);
        } else {
            // Below QS_MIN_DEPTH the exchange estimate stands in for a search unless the move
            // gives check. ply already points to the child, so this node's row is ply - 1.
            running = running + see_scores[ply - 1][i];
        }
        --ply;
        board.UnMakeMove(move);
        if (running > alpha) {
            if (running >= beta) {
                transposition.Store(ply, key, TTFlag::BETA, running, depth, move);
                return beta;
            }
            alpha = running;
            tFlag = TTFlag::EXACT;
        }
        if (search_abort.load(std::memory_order_relaxed)) {
            break;
        }
    }
    const int result = std::max(alpha, ply - AISettings::MATE_SCORE);
    transposition.Store(ply, key, tFlag, result, depth, 0);
    return result;
}

// Each child gets the full window, with no null move, reduction or capture search. Results are
// limited to the window except for draws, leaves, mates and the random return of the weakest
// level.
int AIEngine::AlphaBeta(int alpha, int beta, int depth) {
    if ((searched_nodes & 2048U) == 0) {
        Validate();
    }
    if (ply > 0 && IsDraw()) {
        return 0;
    }
    pv_lenght[ply] = ply;
    const std::uint64_t key = board.hash;
    int cut = 0;
    if (TableCut(transposition.Lookup(key), key, ply, depth, alpha, beta, cut)) {
        return cut;
    }
    ++searched_nodes;
    if (depth <= 0 || ply >= MAX_PLY - 1 || !board.HasRecordRoom()) {
        return Evaluate();
    }
    const bool inCheck = board.GetKingAttackers(board.sideToMove) != 0;
    const int last = board.GenerateMoves(move_list[ply], true);
    ScoreMoves(last);
    TTFlag tFlag = TTFlag::ALPHA;
    int searched = 0;
    for (int j = 0; j <= last; ++j) {
        OrderMoves(j, last);
        const std::uint16_t move = move_list[ply][j];
        const int flag = MoveFlagOf(move);
        if (!board.MakeMove(move)) {
            continue;
        }
        EnterChild();
        const int score = -AlphaBeta(-beta, -alpha, depth - 1);
        board.UnMakeMove(move);
        LeaveChild();
        if (score > alpha) {
            CopyPrincipalVariation(move);
            if (flag <= 7) {
                // 2^depth as the history bonus; deeper searches keep the largest well-defined shift.
                AddHistory(history_moves[board.sideToMove][FromOf(move)][ToOf(move)],
                           1 << std::min(depth, 29));
                if (score >= beta) {
                    killer_moves[1][ply] = killer_moves[0][ply];
                    killer_moves[0][ply] = move;
                    transposition.Store(ply, key, TTFlag::BETA, score, depth, 0);
                    return beta;
                }
            } else if (score >= beta) {
                transposition.Store(ply, key, TTFlag::BETA, score, depth, 0);
                return beta;
            }
            // At the weakest level a move that raises alpha ends the node about one time in four
            // with a value unrelated to its score. The return comes before Store, so this value
            // does not enter the table from here.
            if (evaluation_level == EvaluationLevel::VeryBeginner && random.Next(-100, 100) > 50) {
                return (-beta) / 2;
            }
            alpha = score;
            tFlag = TTFlag::EXACT;
        }
        ++searched;
        if (search_abort.load(std::memory_order_relaxed)) {
            break;
        }
    }
    if (searched == 0) {
        return inCheck ? ply - AISettings::MATE_VALUE : 0;
    }
    transposition.Store(ply, key, tFlag, alpha, depth, 0);
    return alpha;
}

// Expects the move to be on the board already: the moved piece is read from the target square, and
// the mover is the opposite of sideToMove. Only plain quiet moves late in the list can be futile,
// and mate scores rule it out.
bool AIEngine::WasMoveFutile(std::uint16_t move, int depth, int played, int alpha, int beta, bool isPV) {
    if (move == 0 || GivesCheck() || depth == 0 || played < AISettings::FULL_DEPTH_MOVES || isPV ||
        IsScoreNearCheckmate(alpha) || MoveFlagOf(move) != 0 || IsScoreNearCheckmate(beta) ||
        IsKiller(move)) {
        return false;
    }
    if (board.boardPieces[ToOf(move)] == ChessPiece::Pawn) {
        const auto mover = static_cast<std::uint8_t>(board.sideToMove ^ 1);
        const auto from = static_cast<std::uint8_t>(FromOf(move));
        // The rank is seen from the mover's side, so an advanced pawn of either colour is kept in
        // the search because it may soon promote.
        if (BoardData::Ranks[BoardData::PerspectiveSquare(from, mover)] > 3) {
            return false;
        }
    }
    // If either side has only its king left, nothing is pruned, as quiet moves then decide the
    // game.
    return std::popcount(board.bitboards[ChessPiece::White]) > 1 &&
           std::popcount(board.bitboards[ChessPiece::Black]) > 1;
}

} // namespace TorvaneEngine::AI
