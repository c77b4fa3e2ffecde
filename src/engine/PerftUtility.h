#pragma once

#include "engine/ChessBoard.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace TorvaneEngine::Perft {

struct PerftNode {
    std::string MoveCoord;
    std::uint64_t NodesCount = 0;

    void Set(std::string coord, std::uint64_t count) {
        MoveCoord = std::move(coord);
        NodesCount = count;
    }
};

struct PerftResults {
    std::uint64_t NodesSearched = 0;
    // One entry per accepted root move when collecting, in generation order.
    std::vector<PerftNode> Results;
};

// Counts the leaves of the legal move tree with a full make and unmake at every node. About 100 KB: allocate
// it on the heap.
class PerftUtility {
public:
    static constexpr int MAX_DEPTH = 127;

    PerftUtility() = default;

    // Throws std::invalid_argument for a FEN that ParseFEN refuses. A depth outside 0..MAX_DEPTH counts 0.
    PerftResults Perft(std::string_view fen, int depth, bool collect);
    // The same for a position parsed beforehand (NotationUtility::TryParseFEN).
    PerftResults Perft(const BoardPositionData& position, int depth, bool collect);

private:
    std::uint64_t DoPerft(int depth);
    std::uint64_t DoPerftCollect(int depth, int originalDepth);

    std::array<ChessBoard::MoveList, MAX_DEPTH + 1> movesList{};
    std::array<PerftNode, ChessBoard::MOVES_LENGTH> SearchNodes{};
    int searchNodesIndex = -1;
    ChessBoard board;
    int ply = 0;
};

} // namespace TorvaneEngine::Perft
