#include "engine/PerftUtility.h"

#include "engine/MoveUtility.h"

namespace TorvaneEngine::Perft {

PerftResults PerftUtility::Perft(std::string_view fen, int depth, bool collect) {
    SearchNodes.fill(PerftNode{});
    ply = 0;
    searchNodesIndex = -1;
    board.LoadPosition(fen);

    PerftResults results;
    if (depth < 0 || depth > MAX_DEPTH) return results;
    results.NodesSearched = collect ? DoPerftCollect(depth, depth) : DoPerft(depth);
    results.Results.assign(SearchNodes.begin(), SearchNodes.begin() + (searchNodesIndex + 1));
    return results;
}

std::uint64_t PerftUtility::DoPerft(int depth) {
    if (depth == 0) return 1;
    ChessBoard::MoveList& moves = movesList[static_cast<std::size_t>(ply)];
    const int last = board.GenerateMoves(moves, true);
    std::uint64_t nodes = 0;
    for (int i = 0; i <= last; ++i) {
        const std::uint16_t move = moves[static_cast<std::size_t>(i)];
        if (!board.MakeMove(move)) continue;
        ++ply;
        nodes += DoPerft(depth - 1);
        --ply;
        board.UnMakeMove(move);
    }
    return nodes;
}

std::uint64_t PerftUtility::DoPerftCollect(int depth, int originalDepth) {
    if (depth == 0) return 1;
    ChessBoard::MoveList& moves = movesList[static_cast<std::size_t>(ply)];
    const int last = board.GenerateMoves(moves, true);
    std::uint64_t nodes = 0;
    for (int i = 0; i <= last; ++i) {
        const std::uint16_t move = moves[static_cast<std::size_t>(i)];
        if (!board.MakeMove(move)) continue;
        ++ply;
        const std::uint64_t below = DoPerftCollect(depth - 1, originalDepth);
        --ply;
        board.UnMakeMove(move);
        nodes += below;
        if (depth == originalDepth && searchNodesIndex + 1 < ChessBoard::MOVES_LENGTH)
            SearchNodes[static_cast<std::size_t>(++searchNodesIndex)].Set(MoveUtility::GetUCIMove(move),
                                                                          below);
    }
    return nodes;
}

} // namespace TorvaneEngine::Perft
