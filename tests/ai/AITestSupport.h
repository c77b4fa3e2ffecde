/*
 * Helpers for the AI tests: one mirrors a position given as text, the others check that a move is
 * legal on a board.
 */
#pragma once

#include <string>
#include <string_view>

#include "engine/ChessBoard.h"
#include "engine/MoveUtility.h"

namespace TorvaneEngine::AI::Testing {

// The position mirrored top to bottom with the colours swapped: every evaluation must give it the same
// value for its side to move.
inline std::string MirrorFen(std::string_view fen) {
    std::string placement(fen.substr(0, fen.find(' ')));
    std::string rest(fen.substr(fen.find(' ') + 1));
    std::string mirrored;
    // Ranks are copied from the last to the first, so "a/b/c" becomes "c/b/a"; the rank with no
    // slash before it ends the loop.
    std::size_t end = placement.size();
    while (true) {
        const std::size_t slash = placement.rfind('/', end - 1);
        const std::size_t begin = slash == std::string::npos ? 0 : slash + 1;
        if (!mirrored.empty()) {
            mirrored += '/';
        }
        mirrored += placement.substr(begin, end - begin);
        if (slash == std::string::npos) {
            break;
        }
        end = slash;
    }
    for (char& c : mirrored) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    std::string side = rest.substr(0, 1) == "w" ? "b" : "w";
    // The rest starts with the side letter and a space, so castling begins at index 2.
    std::string castling = rest.substr(2, rest.find(' ', 2) - 2);
    std::string swapped;
    // Going through the letters in this order keeps the result in standard order: "Kq" becomes
    // "Qk".
    for (const char c : std::string("KQkq")) {
        const char wanted = (c >= 'a') ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c - 'A' + 'a');
        if (castling.find(wanted) != std::string::npos) {
            swapped += c;
        }
    }
    if (swapped.empty()) {
        swapped.push_back('-');
    }
    // The en passant square and both counters are not carried over, so tests should not rely on
    // them.
    return mirrored + " " + side + " " + swapped + " - 0 1";
}

inline bool IsLegal(std::string_view fen, std::uint16_t move) {
    ChessBoard board;
    board.LoadPosition(fen);
    // The move is written as text and parsed back among the legal moves; it must return with the
    // same bits, flags included. Zero means no move and is refused first.
    return move != 0 && MoveUtility::ParseLegalMove(board, MoveUtility::GetUCIMove(move)) == move;
}

// Takes a copy of the board, so the caller's stays as it was.
inline bool IsLegalOn(ChessBoard board, std::uint16_t move) {
    return move != 0 && MoveUtility::ParseLegalMove(board, MoveUtility::GetUCIMove(move)) == move;
}

} // namespace TorvaneEngine::AI::Testing
