/*
 * Counts leaves by depth-first recursion on a single board: generate the moves of the current ply,
 * make each, descend, take it back. Perft clears what an earlier run left, loads the position and
 * picks the plain or the collecting count. Both counts work on the same board, move lists and ply,
 * so one object can run only one count at a time.
 */
#include "engine/PerftUtility.h"

#include "engine/ChessBoardMoves.h"
#include "engine/MoveUtility.h"
#include "engine/NotationUtility.h"

namespace TorvaneEngine::Perft {

PerftResults PerftUtility::Perft(std::string_view fen, int depth, bool collect) {
    return Perft(NotationUtility::ParseFEN(fen.empty() ? ChessBoard::FEN_INITIAL_POSITION : fen), depth,
                 collect);
}

PerftResults PerftUtility::Perft(const BoardPositionData& position, int depth, bool collect) {
    SearchNodes.fill(PerftNode{});
    ply = 0;
    searchNodesIndex = -1;
    board.LoadPosition(position);

    PerftResults results;
    // Checked after loading, so a refused depth still replaces the position on the board.
    if (depth < 0 || depth > MAX_DEPTH) return results;
    results.NodesSearched = collect ? DoPerftCollect(depth, depth) : DoPerft(depth);
    // The index is that of the last filled entry; at -1 the range is empty.
    results.Results.assign(SearchNodes.begin(), SearchNodes.begin() + (searchNodesIndex + 1));
    return results;
}

std::uint64_t PerftUtility::DoPerft(int depth) {
    if (depth == 0) return 1;
    // Each ply needs its own list, because the caller is still walking its list while the deeper
    // call generates.
    ChessBoard::MoveList& moves = movesList[static_cast<std::size_t>(ply)];
    const int last = board.GenerateMoves(moves, true);
    // Read once before the first move and used for all siblings, which relies on TakeBackMove
    // restoring the position each time.
    const ChessBoard::MoveContext context = board.GetMoveContext();
    std::uint64_t nodes = 0;
    for (const std::uint16_t move : ChessBoard::GeneratedMoves(moves, last)) {
        // A refused move is skipped without TakeBackMove, so MakeGeneratedMove must leave the
        // board unchanged when it returns false.
        if (!board.MakeGeneratedMove(move, context)) continue;
        ++ply;
        // At depth 1 an accepted move is itself a leaf, which saves a call.
        nodes += depth == 1 ? 1 : DoPerft(depth - 1);
        --ply;
        board.TakeBackMove(move);
    }
    return nodes;
}

std::uint64_t PerftUtility::DoPerftCollect(int depth, int originalDepth) {
    if (depth == 0) return 1;
    ChessBoard::MoveList& moves = movesList[static_cast<std::size_t>(ply)];
    const int last = board.GenerateMoves(moves, true);
    const ChessBoard::MoveContext context = board.GetMoveContext();
    std::uint64_t nodes = 0;
    for (const std::uint16_t move : ChessBoard::GeneratedMoves(moves, last)) {
        if (!board.MakeGeneratedMove(move, context)) continue;
        ++ply;
        const std::uint64_t below = DoPerftCollect(depth - 1, originalDepth);
        --ply;
        board.TakeBackMove(move);
        nodes += below;
        // Only root moves have the original depth. When the array is full, further moves are still
        // counted but not listed.
        if (depth == originalDepth && searchNodesIndex + 1 < ChessBoard::MOVES_LENGTH)
            SearchNodes[static_cast<std::size_t>(++searchNodesIndex)].Set(MoveUtility::GetUCIMove(move),
                                                                          below);
    }
    return nodes;
}

} // namespace TorvaneEngine::Perft
