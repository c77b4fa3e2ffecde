/*
 * Builds and checks a single puzzle record and derives facts from its fields: the player's move
 * count from the type, the side to move from the FEN, and the type from free text. Nothing is
 * cached, so each answer follows the fields as they are at the call.
 */
#include "game/gameplay/puzzles/GamePuzzle.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace Torvane::Gameplay::Puzzles {

GamePuzzle::GamePuzzle(std::string id, std::string fen, PuzzleType puzzleType, std::int32_t puzzlePopularity,
                       std::int32_t puzzleRating, std::uint8_t puzzlePerspective,
                       std::vector<std::string> puzzleMoves)
    : Id(std::move(id)), FEN(std::move(fen)), moves(std::move(puzzleMoves)), type(puzzleType),
      popularity(puzzlePopularity), rating(puzzleRating), perspective(puzzlePerspective) {}

bool GamePuzzle::IsValid() const {
    // Checks presence only: neither the FEN nor the move texts are parsed here.
    return type != PuzzleType::None && !Id.empty() && !FEN.empty() && !moves.empty();
}

int GamePuzzle::CountStepsByType() const {
    switch (type) {
    case PuzzleType::MateIn1: return 1;
    case PuzzleType::MateIn2: return 2;
    case PuzzleType::MateIn3: return 3;
    case PuzzleType::MateIn4: return 4;
    case PuzzleType::MateIn5: return 5;
    default: return 0;
    }
}

std::uint8_t GamePuzzle::GetStartColor() const {
    // Fields are split at every single blank, as the FEN reader does.
    const std::size_t first = FEN.find(' ');
    if (first == std::string::npos) return 0;
    const std::size_t second = FEN.find(' ', first + 1);
    // In "8/8/8/8/8/8/8/8 w - - 0 1" the blanks are at 15 and 17, so one character, "w", is taken.
    // Without a second blank the field runs to the end of the text.
    const std::string_view side = std::string_view(FEN).substr(
        first + 1, second == std::string::npos ? std::string_view::npos : second - first - 1);
    return side == "w" ? 1 : 0;
}

bool GamePuzzle::Equals(const GamePuzzle& other) const {
    // One match is enough, so this is not transitive: A may share its Id with B and B its FEN with
    // C while A and C differ.
    return Id == other.Id || FEN == other.FEN;
}

PuzzleType GamePuzzle::GetPuzzleType(std::string_view typeContent) {
    std::string lower(typeContent);
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    constexpr std::array<std::pair<std::string_view, PuzzleType>, 5> NAMES = {{
        {"matein1", PuzzleType::MateIn1},
        {"matein2", PuzzleType::MateIn2},
        {"matein3", PuzzleType::MateIn3},
        {"matein4", PuzzleType::MateIn4},
        {"matein5", PuzzleType::MateIn5},
    }};
    for (const auto& [name, value] : NAMES) {
        // A substring test, so "matein12" counts as MateIn1.
        if (lower.find(name) != std::string::npos) return value;
    }
    return PuzzleType::None;
}

} // namespace Torvane::Gameplay::Puzzles
