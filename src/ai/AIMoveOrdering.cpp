/*
 * Decides the order in which the searches try their moves. ScoreMoves gives each move in the
 * current ply's list an exchange estimate and an ordering score, and OrderMoves then brings the
 * best remaining move forward, one position per call. The index arguments are inclusive, so a last
 * index of -1 means an empty list.
 */
#include <algorithm>
#include <utility>

#include "ai/AIEngine.h"

namespace TorvaneEngine::AI {

namespace {

// A move packs the from-square in bits 0 to 5, the to-square in bits 6 to 11 and the flag in the
// top four.
constexpr int FromOf(std::uint16_t move) {
    return move & 63;
}
constexpr int ToOf(std::uint16_t move) {
    return (move >> 6) & 63;
}

} // namespace

void AIEngine::ScoreMoves(int targetIndex) {
    // The table entry cannot change while a list is scored, so it is read once.
    const HashTables::TTEntry entry = transposition.Lookup(board.hash);
    const std::uint16_t tableMove = entry.hash == board.hash ? entry.bestMove : 0;
    for (int i = 0; i <= targetIndex; ++i) {
        // The exchange value has to be stored first, because GuessMoveScore reads it for captures.
        see_scores[ply][i] = see(move_list[ply][i]);
        move_scores[ply][i] = GuessMoveScore(i, tableMove);
    }
}

int AIEngine::GuessMoveScore(int moveIndex, std::uint16_t tableMove) {
    const std::uint16_t move = move_list[ply][moveIndex];
    if (score_pv && move == pv_table[0][ply]) {
        // Cleared at the first match, so one move gets the top score each time the flag is set.
        score_pv = false;
        return 60000;
    }
    if (tableMove != 0 && move == tableMove) {
        return 50000;
    }
    if ((move >> 12) >= 8) {
        const int exchange = see_scores[ply][moveIndex];
        // Winning and even captures go above the killers and losing ones far down: 100 becomes
        // 30100, -200 becomes -30200.
        return exchange >= 0 ? 30000 + exchange : exchange - 30000;
    }
    long long bonus = 0;
    if (moveIndex >= 1) {
        const std::uint16_t previous = move_list[ply][moveIndex - 1];
        if (previous != 0) {
            bonus = (*countermove_history)[board.boardPieces[FromOf(previous)]][ToOf(previous)][FromOf(move)]
                                          [ToOf(move)];
        }
    }
    if (moveIndex >= 2) {
        const std::uint16_t earlier = move_list[ply][moveIndex - 2];
        if (earlier != 0) {
            bonus += (*followup_history)[board.boardPieces[FromOf(earlier)]][ToOf(earlier)][FromOf(move)]
                                        [ToOf(move)];
        }
    }
    if (move == mate_killers[0][ply]) {
        return 15000;
    }
    if (move == mate_killers[1][ply]) {
        return 14000;
    }
    if (move == killer_moves[0][ply]) {
        return 13000;
    }
    if (move == killer_moves[1][ply]) {
        return 12000;
    }
    return static_cast<int>(bonus + history_moves[board.sideToMove][FromOf(move)][ToOf(move)]);
}

void AIEngine::enable_pv_scoring(int targetMoveIndex) {
    // Dropped first and set again only if this list holds the principal-variation move, so
    // following ends once the search leaves that line.
    follow_pv = false;
    for (int i = 0; i <= targetMoveIndex; ++i) {
        if (pv_table[0][ply] == move_list[ply][i]) {
            follow_pv = true;
            score_pv = true;
            return;
        }
    }
}

void AIEngine::OrderMoves(int currentIndex, int targetIndex) {
    auto& scores = move_scores[ply];
    auto& moves = move_list[ply];
    auto& exchanges = see_scores[ply];
    for (int i = currentIndex; i <= targetIndex; ++i) {
        // One selection step: after the loop the highest score stands at currentIndex. The three
        // arrays swap together so that see_scores still belongs to its move. Sorting one step per
        // call saves work when an early move cuts.
        if (scores[i] >= scores[currentIndex]) {
            std::swap(scores[i], scores[currentIndex]);
            std::swap(moves[i], moves[currentIndex]);
            std::swap(exchanges[i], exchanges[currentIndex]);
        }
    }
}

int AIEngine::see(std::uint16_t move) {
    const int flag = move >> 12;
    if (flag < 8) {
        return 0;
    }
    const int to = ToOf(move);
    int gain = AISettings::mg_material_score[board.boardPieces[to]];
    int mover = board.boardPieces[FromOf(move)];
    if (flag >= 9 && flag <= 12) {
        const int promoted = flag - 9 + ChessPiece::Knight;
        gain += AISettings::mg_material_score[promoted] - AISettings::mg_material_score[ChessPiece::Pawn];
        mover = promoted;
    }
    auto& gains = see_gains[ply];
    gains[0] = gain;
    gains[1] = AISettings::mg_material_score[mover] - gain;
    if (board.GetAttackersForSquare(static_cast<std::uint8_t>(to), board.sideToMove) != 0) {
        // Assumes that the capturing piece is lost when the target square is attacked: a gain of
        // 100 with a mover worth 500 gives -400. Later recaptures are not followed.
        gains[0] = std::min(gain, gain - AISettings::mg_material_score[mover]);
    }
    return gains[0];
}

// Must be called before the move is made, while the victim is still on the target square. Flag 1
// is answered without the board, since an en passant victim stands on another square.
std::uint8_t AIEngine::GetPieceCaptured(std::uint16_t move) const {
    const int flag = move >> 12;
    if (flag >= 8) {
        return board.boardPieces[ToOf(move)];
    }
    return flag == 1 ? ChessPiece::Pawn : 0;
}

} // namespace TorvaneEngine::AI
