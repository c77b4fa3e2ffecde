#pragma once

#include "game/gameplay/core/CapturedPiece.h"
#include "game/gameplay/data/ChessGameData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Torvane::Gameplay::Core {

// A saved game that replays: every stored move is legal in turn from the position the list starts at.
struct ReplayedGame {
    std::string startFEN;
    std::vector<std::uint16_t> moves;
    // The piece each move took (pieceType 0 for none), en passant included.
    std::vector<CapturedPiece> victims;
    int moveIndex = -1;
};

// Checks a stored record before the game trusts it. The record's `fen` is the position its moves start
// from; records of older versions kept the final position there and started from the mode's starting
// position, so that start is tried second, and accepted only when it leads to the stored final position.
class SavedGameReplay {
public:
    // Nothing, with the reason, when the record cannot be replayed.
    static std::optional<ReplayedGame> Replay(const Data::ChessGameData& record,
                                              std::string_view modeStartFEN, std::string& reason);
    // A one-line copy of the record for the log.
    static std::string Describe(const Data::ChessGameData& record);
    // The piece a move about to be made on the board takes, or an empty record.
    static CapturedPiece FindVictim(const TorvaneEngine::ChessBoard& board, std::uint16_t move);

private:
    static std::optional<ReplayedGame> ReplayFrom(const Data::ChessGameData& record, std::string_view start,
                                                  std::string& reason, std::string* finalFEN);
};

} // namespace Torvane::Gameplay::Core
