/*
 * Decides whether a stored game can be rebuilt move by move and, if so, hands back its start
 * position, encoded moves and captured pieces. Replay first rejects records with fields out of
 * range, then plays the moves on a fresh board from the record's own position. If that fails it
 * may try once more from the mode's start, and the end position must then match the record. No
 * state is kept between calls. A refusal comes back as an empty optional with a text in `reason`.
 */
#include "game/gameplay/core/SavedGameReplay.h"

#include "engine/ChessBoard.h"
#include "engine/MoveUtility.h"
#include "engine/NotationUtility.h"
#include "platform/core/Log.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace Torvane::Gameplay::Core {

using TorvaneEngine::ChessBoard;
using TorvaneEngine::ChessPiece;
using TorvaneEngine::MoveFlag;
using TorvaneEngine::MoveUtility;
using TorvaneEngine::NotationUtility;

namespace {

// The placement and side-to-move fields of a FEN.
std::string PositionPart(std::string_view fen) {
    // Cuts at the second space, so castling rights, the en passant square and the clocks play no
    // part in a comparison. A text with fewer than two spaces is returned whole.
    std::size_t spaces = 0;
    for (std::size_t i = 0; i < fen.size(); ++i)
        if (fen[i] == ' ' && ++spaces == 2) return std::string(fen.substr(0, i));
    return std::string(fen);
}

// Plain range checks that run before any position or move is parsed. The first one that fails sets
// the reason and ends the check.
bool RecordFieldsInRange(const Data::ChessGameData& record, std::string& reason) {
    const auto mode = static_cast<std::int32_t>(record.targetGameMode);
    if (mode < 0 || mode > 3) {
        reason = "unknown game mode";
        return false;
    }
    const auto screen = record.targetScreen;
    if (screen != UI::ScreenType::Game && screen != UI::ScreenType::GameView &&
        screen != UI::ScreenType::GameOverview) {
        reason = "unknown screen";
        return false;
    }
    if (record.fen.empty()) {
        reason = "no position";
        return false;
    }
    const EndGameResult& result = record.endGameResult;
    if (static_cast<int>(result.endingState) > static_cast<int>(EndGameState::InsufficientMaterial) ||
        result.winner > 1 || result.localColor > 1) {
        reason = "result out of range";
        return false;
    }
    if (record.playerPerspective > 1) {
        reason = "perspective out of range";
        return false;
    }
    // The cursor names the last applied move, and -1 stands before the first: three moves allow -1
    // to 2, an empty list only -1. The size is cast to a signed type because -1 compared with an
    // unsigned size would turn into a huge number.
    if (record.moveIndex < -1 || record.moveIndex >= static_cast<std::int32_t>(record.moves.size())) {
        reason = "move cursor out of range";
        return false;
    }
    return true;
}

} // namespace

// Call this before the move is made: it reads the side to move and the piece placement as they
// stand ahead of the move.
CapturedPiece SavedGameReplay::FindVictim(const ChessBoard& board, std::uint16_t move) {
    const MoveFlag flag = MoveUtility::Get_flag(move);
    const bool enPassant = flag == MoveFlag::EnPassant;
    if (!MoveUtility::Is_Capture(flag) && !enPassant) return {};
    const auto color = static_cast<std::uint8_t>(board.sideToMove ^ 1);
    const std::uint8_t target = MoveUtility::Get_square_to(move);
    std::uint8_t square = target;
    if (enPassant) {
        // The pawn taken en passant stands one row beyond the target square, not on it. Target 20
        // lies in row 2 (20 >> 3), so the pawn is on 28; target 43 lies in row 5, so it is on 35.
        square = static_cast<std::uint8_t>((target >> 3) == 2 ? target + 8 : target - 8);
        Platform::Log::Debug(
            fmt::format("[GameController] EN-PASSANT : Color: {}", NotationUtility::PieceTypeNames[color]));
    }
    // The mask keeps the shift below 64, since a wider shift of a 64-bit value is undefined.
    const std::uint64_t bit = 1ULL << (square & 63);
    for (std::uint8_t type = ChessPiece::Pawn; type <= ChessPiece::King; ++type)
        if ((board.GetBitboard(color, type) & bit) != 0) return {type, color, square};
    return {};
}

std::optional<ReplayedGame> SavedGameReplay::ReplayFrom(const Data::ChessGameData& record,
                                                        std::string_view start, std::string& reason,
                                                        std::string* finalFEN) {
    std::string fault;
    const auto position = NotationUtility::TryParseFEN(start, &fault);
    if (!position) {
        reason = fmt::format("position not readable ({})", fault);
        return std::nullopt;
    }
    ChessBoard board;
    board.LoadPosition(*position);
    ReplayedGame game;
    // Written back from the loaded board, so it may differ in spelling from the text passed in.
    game.startFEN = NotationUtility::GenerateFEN(board);
    game.moveIndex = record.moveIndex;
    // The whole list is played, whatever the cursor says, so a bad move after the cursor refuses
    // the record too.
    for (std::size_t i = 0; i < record.moves.size(); ++i) {
        const std::uint16_t move = MoveUtility::ParseLegalMove(board, record.moves[i]);
        // The victim has to be looked up before MakeMove, which changes the board it is read from.
        // Move 0 means the text matched no legal move.
        const CapturedPiece victim = move != 0 ? FindVictim(board, move) : CapturedPiece{};
        if (move == 0 || !board.MakeMove(move)) {
            reason = fmt::format("move {} \"{}\" is not legal", i + 1, record.moves[i]);
            return std::nullopt;
        }
        game.moves.push_back(move);
        game.victims.push_back(victim);
    }
    if (finalFEN) *finalFEN = NotationUtility::GenerateFEN(board);
    return game;
}

std::optional<ReplayedGame> SavedGameReplay::Replay(const Data::ChessGameData& record,
                                                    std::string_view modeStartFEN, std::string& reason) {
    if (!RecordFieldsInRange(record, reason)) return std::nullopt;
    auto game = ReplayFrom(record, record.fen, reason, nullptr);
    // A second try is pointless without moves or when both starts are the same text; the first
    // answer then stands.
    if (game || record.moves.empty() || modeStartFEN == record.fen) return game;
    std::string legacyReason;
    std::string finalFEN;
    auto legacy = ReplayFrom(record, modeStartFEN, legacyReason, &finalFEN);
    // The reason of the second try is dropped. On refusal the caller reads why the record's own
    // position failed, and that text stays in `reason` even when this try succeeds.
    if (legacy && PositionPart(finalFEN) == PositionPart(record.fen)) return legacy;
    return std::nullopt;
}

std::string SavedGameReplay::Describe(const Data::ChessGameData& record) {
    // Doubled braces print as single ones in fmt. The enums are cast so that they print as
    // numbers.
    return fmt::format(
        "{{id: {}, targetScreen: {}, targetGameMode: {}, moves: [{}], endGameResult: {{{}, {}, {}, "
        "{}, {}}}, fen: \"{}\", moveIndex: {}, playerPerspective: {}}}",
        record.id, static_cast<int>(record.targetScreen), static_cast<int>(record.targetGameMode),
        fmt::join(record.moves, " "), static_cast<int>(record.endGameResult.endingState),
        record.endGameResult.winner, record.endGameResult.localColor, record.endGameResult.eloChange,
        record.endGameResult.previousPlayerElo, record.fen, record.moveIndex, record.playerPerspective);
}

} // namespace Torvane::Gameplay::Core
