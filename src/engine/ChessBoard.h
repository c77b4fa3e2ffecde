#pragma once

#include "engine/BoardRecords.h"
#include "engine/ChessTypes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace TorvaneEngine {

// The position: a piece-type array and eight bitboards, side, en passant, castling, clocks, Zobrist keys,
// and the two stacks that let every move be taken back exactly. Copyable; a copy owns all of its state.
class ChessBoard {
public:
    static constexpr int RECORDS_LENGTH = 1024;
    static constexpr int MOVES_LENGTH = 256;
    static constexpr int CAPTURES_LENGTH = 64;
    static constexpr std::string_view FEN_INITIAL_POSITION =
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    static constexpr std::string_view FEN_TRICKY_POSITION =
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -";

    using MoveList = std::array<std::uint16_t, MOVES_LENGTH>;

    std::array<std::uint8_t, 64> boardPieces{};
    std::array<std::uint64_t, 8> bitboards{};
    // sideToMove .. hash_pawns are laid out like a BoardStateRecord: make and unmake copy them as one block.
    std::uint8_t sideToMove = 0;
    std::uint8_t Castling = 0;
    std::uint8_t enPassant = 0;
    std::int32_t HalfMoveClock = 0;
    std::int32_t FullMoveCounter = 0;
    std::uint64_t hash = 0;
    std::uint64_t hash_pawns = 0;
    std::array<BoardStateRecord, RECORDS_LENGTH> board_records{};
    std::array<std::uint8_t, CAPTURES_LENGTH> captures_data{};
    int moveIndex = -1;
    int board_record_index = -1;
    int board_capture_index = -1;

    ChessBoard();
    ChessBoard(const ChessBoard& other) = default;
    ChessBoard& operator=(const ChessBoard& other) = default;
    // Takes over a snapshot (entries beyond the board's capacity dropped, stack indices clamped) and
    // recomputes the pawn key, which snapshots do not hold.
    explicit ChessBoard(const ChessBoardData& data);

    // An empty text loads the start position. Throws std::invalid_argument for a text ParseFEN refuses.
    void LoadPosition(std::string_view fen = {});
    // Loads a position parsed beforehand (NotationUtility::TryParseFEN); both stacks start empty.
    void LoadPosition(const BoardPositionData& data);
    void FillData(const BoardPositionData& data);

    std::uint64_t TotalOccupancy() const { return bitboards[0] | bitboards[1]; }
    std::uint64_t GetTotalOccupancy() const { return TotalOccupancy(); }
    std::uint64_t GetBitboard(std::uint8_t player, std::uint8_t pieceType) const {
        return bitboards[player & 1] & bitboards[pieceType & 7];
    }
    ChessBoardData Save() const;

    // For moves from anywhere. False when refused: a code that does not fit the position (no own man on
    // from, an own man on to, a capture flag without an enemy man on to or a quiet flag with one, en passant
    // off the en-passant square or without a victim, a promotion of a man that is no pawn, castling without
    // the king and rook at home), the own king left attacked, or a full stack. A refused move leaves no
    // trace: the board is then exactly as before.
    bool MakeMove(std::uint16_t move);
    // Takes back the last move made. False only for move 0 or an empty record stack.
    bool UnMakeMove(std::uint16_t move);
    // Whether the record stack has room for one more move. A node where it has none is a leaf: every move
    // would be refused there for want of room, not because the position has none.
    bool HasRecordRoom() const { return board_record_index + 1 < RECORDS_LENGTH; }

    // Pins and checks of the side to move, worked out once per position so that most generated moves need
    // no king-attack test once they are made.
    struct MoveContext {
        std::uint64_t pinned = 0;   // own men that stand alone between the own king and an enemy slider
        std::uint64_t checkers = 0; // enemy men attacking the own king
        std::uint8_t king = 0;      // the own king's square
        bool testEveryMove = false; // no own king: every move takes MakeMove's own test
    };
    MoveContext GetMoveContext() const;
    // The trusted path for moves that GenerateMoves wrote for the current position (with the context of
    // that same position): none of MakeMove's checks for outside input, and most moves skip the king-attack
    // test. Same answer and same exact restore as MakeMove. Defined in engine/ChessBoardMoves.h.
    inline bool MakeGeneratedMove(std::uint16_t move, const MoveContext& context);
    // UnMakeMove without its argument checks, for moves made by MakeGeneratedMove (no FlipSide in between).
    // In the same header.
    inline void TakeBackMove(std::uint16_t move);
    // Push / pop a state record without a move (the AI's null move). False when the stack is full / empty.
    bool PreserveState();
    bool RestoreState();
    void FlipSide() { sideToMove ^= 1; }

    // Writes the pseudo-legal moves of the side to move into the list in the fixed generation order and
    // returns the index of the last one (-1 for none). Never writes more than MOVES_LENGTH entries.
    int GenerateMoves(std::span<std::uint16_t, MOVES_LENGTH> moveslist, bool generateQuiets);
    // The moves one GenerateMoves call wrote: entries 0 .. last of its list (empty for -1).
    static std::span<const std::uint16_t> GeneratedMoves(const MoveList& list, int last) {
        return std::span<const std::uint16_t>(list).first(
            static_cast<std::size_t>(std::clamp(last + 1, 0, MOVES_LENGTH)));
    }
    // Whether a move is among generated moves (GeneratedMoves). Move 0 never is.
    static bool ContainsMove(std::span<const std::uint16_t> moves, std::uint16_t move) {
        return move != 0 && std::find(moves.begin(), moves.end(), move) != moves.end();
    }

    std::uint64_t GetAttackersForSquare(std::uint8_t square, std::uint8_t player) const;
    std::uint64_t GetKingAttackers(std::uint8_t player) const;
    bool InCheck(std::uint8_t player) const { return GetKingAttackers(player) != 0; }

    // The en-passant field as hashed: the field when a pawn of the side to move can legally capture en
    // passant (the capture does not leave its own king attacked), else 0. The AI's null move removes the key
    // of this square.
    std::uint8_t HashedEnPassantSquare() const;

    std::string Print() const;
    static std::string PrintBoard(std::uint64_t bitboard);

private:
    // Pushes the state fields as one record / takes the newest record off the stack and puts its fields back
    // (the stack must have room / must not be empty).
    inline void PushStateRecord();
    inline void PopStateRecord();
    // Whether a code fits the position well enough for make and unmake to restore it exactly.
    bool FitsPosition(std::uint16_t move) const;
    // The make itself, without any check; the own king may be left attacked. Defined in ChessBoardMoves.h.
    inline void ApplyMove(std::uint16_t move);
    inline bool LeavesOwnKingSafe(std::uint8_t mover) const;
    // Takes back the newest move, made by side.
    inline void UndoMove(std::uint16_t move, std::uint8_t side);
    // A quick test before HashedEnPassantSquare: false when no pawn of the side to move could take at all.
    inline bool MayHashEnPassant() const;
    // Defined in ChessBoardMoves.h.
    inline void MovePieceBits(std::uint8_t colour, std::uint8_t piece, std::uint8_t from, std::uint8_t to);
    inline void RemovePiece(std::uint8_t colour, std::uint8_t piece, std::uint8_t square);
    inline void PlacePiece(std::uint8_t colour, std::uint8_t piece, std::uint8_t square);
};

} // namespace TorvaneEngine
