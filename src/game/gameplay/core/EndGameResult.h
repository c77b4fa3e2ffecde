/*
 * Holds the outcome of a game together with the questions asked of it: finished, drawn, or won by
 * the local side.
 */
#pragma once

#include <cstddef>
#include <cstdint>

namespace Torvane::Gameplay::Core {

enum class EndGameState : std::uint8_t {
    None = 0,
    Checkmate = 1,
    Stalemate = 2,
    ThreeFoldRepetition = 3,
    FiftyMoveDraw = 4,
    InsufficientMaterial = 5,
};

// The verdict on a game. Two results are equal when their state and winner agree; who played which colour and
// the Elo fields take no part.
struct EndGameResult {
    // The winner has a meaning only with Checkmate, because 0 is also the colour of the Black
    // player.
    EndGameState endingState = EndGameState::None;
    std::uint8_t winner = 0;
    std::uint8_t localColor = 0;
    std::int32_t eloChange = 0;
    std::int32_t previousPlayerElo = 0;

    constexpr EndGameResult() = default;
    constexpr EndGameResult(EndGameState state, std::uint8_t winnerColor, std::uint8_t local,
                            std::int32_t change, std::int32_t previousElo)
        : endingState(state), winner(winnerColor), localColor(local), eloChange(change),
          previousPlayerElo(previousElo) {}

    static constexpr EndGameResult NONE() { return {}; }

    static constexpr bool IsDraw(EndGameState state) {
        // Relies on the draw states being contiguous, 2 to 5; a new state placed inside that range
        // would count as a draw.
        return state >= EndGameState::Stalemate && state <= EndGameState::InsufficientMaterial;
    }
    constexpr bool GameFinished() const { return endingState != EndGameState::None; }
    constexpr bool Draw() const { return IsDraw(endingState); }
    constexpr bool Victory() const { return endingState == EndGameState::Checkmate && winner == localColor; }

    friend constexpr bool operator==(const EndGameResult& a, const EndGameResult& b) {
        return a.endingState == b.endingState && a.winner == b.winner;
    }
    // Uses just the two fields that equality compares, so equal results hash alike. Different
    // results may collide: Checkmate with winner 1 and Stalemate with winner 0 both give 1002.
    constexpr std::size_t Hash() const { return static_cast<std::size_t>(endingState) + winner + 1000U; }
};

} // namespace Torvane::Gameplay::Core
