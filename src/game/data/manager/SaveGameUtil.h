#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Torvane::Data {

class GameplayData;
class GamesData;
class PuzzlesData;

// Carries the saved single game of earlier versions over into the games container.
class SaveGameUtil {
public:
    // Plays the moves from the FEN; false for an invalid FEN or a move that is not legal where it stands.
    // Fills the UCI texts and the final FEN when asked for.
    static bool ReplayMoves(std::string_view fen, std::span<const std::uint16_t> moves,
                            std::vector<std::string>* uci, std::string* finalFen);

    // True when the legacy game was valid and stored as saved game 0.
    static bool TryMigrateSaveGame(const GameplayData* oldData, const PuzzlesData& puzzles, GamesData& games);
};

} // namespace Torvane::Data
