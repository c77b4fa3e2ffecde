/*
 * Gives the board tests two checks and a loader. SameLiveState compares two boards, typically
 * before and after a move and its undo, while Consistent looks at one board and recomputes what
 * the board keeps up to date step by step. Both return an AssertionResult, so a failed EXPECT_TRUE
 * names the first part that differs.
 */
#pragma once

#include "engine/BoardHash.h"
#include "engine/ChessBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace TorvaneEngine::Testing {

// Everything a caller can observe: the position, both keys and the live parts of both stacks.
inline ::testing::AssertionResult SameLiveState(const ChessBoard& a, const ChessBoard& b) {
    if (a.boardPieces != b.boardPieces) return ::testing::AssertionFailure() << "piece arrays differ";
    if (a.bitboards != b.bitboards) return ::testing::AssertionFailure() << "bitboards differ";
    if (a.sideToMove != b.sideToMove || a.enPassant != b.enPassant || a.Castling != b.Castling)
        return ::testing::AssertionFailure() << "side, en passant or castling differ";
    if (a.HalfMoveClock != b.HalfMoveClock || a.FullMoveCounter != b.FullMoveCounter)
        return ::testing::AssertionFailure() << "clocks differ";
    if (a.hash != b.hash || a.hash_pawns != b.hash_pawns)
        return ::testing::AssertionFailure() << "keys differ";
    // Must come before the stack comparisons, which take their length from a alone and apply it to
    // b.
    if (a.board_record_index != b.board_record_index || a.board_capture_index != b.board_capture_index)
        return ::testing::AssertionFailure() << "stack indices differ";
    // The index points at the top entry and is -1 when the stack is empty, so + 1 gives the entry
    // count and an empty stack compares no entries. Leftovers above the top are ignored, because
    // undoing a move may leave them behind.
    if (!std::equal(a.board_records.begin(), a.board_records.begin() + (a.board_record_index + 1),
                    b.board_records.begin()))
        return ::testing::AssertionFailure() << "record stacks differ";
    if (!std::equal(a.captures_data.begin(), a.captures_data.begin() + (a.board_capture_index + 1),
                    b.captures_data.begin()))
        return ::testing::AssertionFailure() << "capture stacks differ";
    return ::testing::AssertionSuccess();
}

// The board's invariants: colours disjoint and covering the types, the piece array matching the bitboards,
// and both incremental keys equal to a fresh computation.
inline ::testing::AssertionResult Consistent(const ChessBoard& board) {
    const auto& bb = board.bitboards;
    if ((bb[0] & bb[1]) != 0) return ::testing::AssertionFailure() << "colours overlap";
    std::uint64_t types = 0;
    for (int t = 2; t < 8; ++t) {
        if ((types & bb[t]) != 0) return ::testing::AssertionFailure() << "piece types overlap";
        types |= bb[t];
    }
    // Equality catches both a coloured square without a type and a typed square without a colour.
    if (types != (bb[0] | bb[1])) return ::testing::AssertionFailure() << "colours and types disagree";
    for (int s = 0; s < 64; ++s) {
        // The array holds the type without the colour, and 0 for an empty square. Types were shown
        // disjoint above, so at most one t matches.
        int expected = 0;
        for (int t = 2; t < 8; ++t) {
            if (((bb[t] >> s) & 1) != 0) expected = t;
        }
        if (board.boardPieces[s] != expected)
            return ::testing::AssertionFailure() << "piece array disagrees on square " << s;
    }
    if (board.hash != BoardHash::Hash(board)) return ::testing::AssertionFailure() << "hash drifted";
    if (board.hash_pawns != BoardHash::HashPawns(board))
        return ::testing::AssertionFailure() << "pawn hash drifted";
    return ::testing::AssertionSuccess();
}

// An empty text loads the start position; a malformed one throws std::invalid_argument.
inline ChessBoard Loaded(const std::string& fen) {
    ChessBoard board;
    board.LoadPosition(fen);
    return board;
}

} // namespace TorvaneEngine::Testing
