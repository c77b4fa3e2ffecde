#pragma once

#include <cstdint>
#include <vector>

namespace TorvaneEngine::AI {

// Chooses the evaluation and the search kind: the three lower levels use plain alpha-beta.
enum class EvaluationLevel : std::uint8_t {
    VeryBeginner = 0,
    Beginner = 1,
    Basic = 2,
    Intermediate = 3,
    Advanced = 4,
    GrandMaster = 5,
};

enum class SearchType : std::int32_t {
    FixedDepth = 0,
    Time = 1,
};

// The outcome of one search, scores from the side to move's point of view.
struct AIResults {
    int BestScore = 0;
    std::uint16_t BestMove = 0;
    // The principal variation of the last accepted iteration (the moves before the zero terminator).
    std::vector<std::uint16_t> pv;
    std::uint32_t NodesSearched = 0;
    double TotalMilliseconds = 0;

    AIResults() = default;
    AIResults(std::uint16_t bestMove, int bestScore, std::uint32_t nodesSearched, double totalMilliseconds,
              std::vector<std::uint16_t> line)
        : BestScore(bestScore), BestMove(bestMove), pv(std::move(line)), NodesSearched(nodesSearched),
          TotalMilliseconds(totalMilliseconds) {}
};

const char* EvaluationLevelName(EvaluationLevel level);

} // namespace TorvaneEngine::AI
