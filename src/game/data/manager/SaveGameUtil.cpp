/*
 * Turns an old single-game record into an entry of the games container by replaying its stored
 * move codes on a board. TryMigrateSaveGame checks the record, lets ReplayMoves produce the UCI
 * texts and the closing FEN, then copies the remaining fields across. The container is touched
 * last, so a record that fails validation or replay leaves it as it was.
 */
#include "game/data/manager/SaveGameUtil.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "engine/ChessBoard.h"
#include "engine/MoveUtility.h"
#include "engine/NotationUtility.h"
#include "game/data/containers/GameplayData.h"
#include "game/data/containers/GamesData.h"
#include "game/data/preferences/GamePreferences.h"
#include "platform/core/Log.h"

namespace Torvane::Data {

using TorvaneEngine::ChessBoard;
using TorvaneEngine::MoveUtility;
using TorvaneEngine::NotationUtility;

// Texts are appended while the moves are played, so after a false return uci may already hold the
// moves before the bad one, while finalFen is still untouched. An empty move list succeeds, and
// finalFen then describes the starting position.
bool SaveGameUtil::ReplayMoves(std::string_view fen, std::span<const std::uint16_t> moves,
                               std::vector<std::string>* uci, std::string* finalFen) {
    const auto position = NotationUtility::TryParseFEN(fen);
    if (!position) return false;
    ChessBoard board;
    board.LoadPosition(*position);
    ChessBoard::MoveList list{};
    for (const std::uint16_t move : moves) {
        // A stored code must be one of the position's moves: a board accepts some codes no game could play.
        const int last = board.GenerateMoves(list, true);
        if (!ChessBoard::ContainsMove(ChessBoard::GeneratedMoves(list, last), move) || !board.MakeMove(move))
            return false;
        if (uci) uci->push_back(MoveUtility::GetUCIMove(move));
    }
    if (finalFen) *finalFen = NotationUtility::GenerateFEN(board);
    return true;
}

bool SaveGameUtil::TryMigrateSaveGame(const GameplayData* oldData, const PuzzlesData& puzzles,
                                      GamesData& games) {
    if (!oldData || !oldData->IsValid(puzzles)) return false;
    try {
        Gameplay::Data::ChessGameData data;
        // The record being filled is a local, so texts from a replay that stops halfway are
        // dropped with it.
        if (!ReplayMoves(oldData->InitialFEN, oldData->moves, &data.moves, &data.fen)) return false;
        data.id = GamePreferences::SAVESLOT_LOCALGAME;
        data.targetGameMode = oldData->targetGameMode;
        data.targetScreen = oldData->ownerScreen;
        data.endGameResult = oldData->endGameResult;
        data.moveIndex = oldData->moveIndex;
        data.playerPerspective = oldData->playerPerspective;
        games.SetGame(data);
        return true;
    } catch (const std::exception& e) {
        Platform::Log::Warning(
            fmt::format("[SaveGameUtil] It wasn't possible to migrate savegame: {}", e.what()));
        return false;
    }
}

} // namespace Torvane::Data
