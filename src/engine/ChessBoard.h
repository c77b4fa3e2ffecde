#pragma once

#include "engine/BoardRecords.h"
#include "engine/ChessTypes.h"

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
    std::uint8_t sideToMove = 0;
    std::uint8_t enPassant = 0;
    std::uint8_t Castling = 0;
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
    void FillData(const BoardPositionData& data);

    std::uint64_t TotalOccupancy() const { return bitboards[0] | bitboards[1]; }
    std::uint64_t GetTotalOccupancy() const { return TotalOccupancy(); }
    std::uint64_t GetBitboard(std::uint8_t player, std::uint8_t pieceType) const {
        return bitboards[player & 1] & bitboards[pieceType & 7];
    }
    ChessBoardData Save() const;

    // False when refused (no piece on from, en passant without a victim, own king left attacked, record
    // stack full); the board is then exactly as before.
    bool MakeMove(std::uint16_t move);
    // Takes back the last move made. False only for move 0 or an empty record stack.
    bool UnMakeMove(std::uint16_t move);
    // Push / pop a state record without a move (the AI's null move). False when the stack is full / empty.
    bool PreserveState();
    bool RestoreState();
    void FlipSide() { sideToMove ^= 1; }

    // Writes the pseudo-legal moves of the side to move into the list in the fixed generation order and
    // returns the index of the last one (-1 for none). Never writes more than MOVES_LENGTH entries.
    int GenerateMoves(std::span<std::uint16_t, MOVES_LENGTH> moveslist, bool _GenerateQuiets);

    std::uint64_t GetAttackersForSquare(std::uint8_t square, std::uint8_t player) const;
    std::uint64_t GetKingAttackers(std::uint8_t player) const;
    bool InCheck(std::uint8_t player) const { return GetKingAttackers(player) != 0; }

    // The en-passant field as hashed: the field when a pawn of the side to move could capture en passant,
    // else 0. The AI's null move removes the key of this square.
    std::uint8_t HashedEnPassantSquare() const;

    std::string Print() const;
    static std::string PrintBoard(std::uint64_t bitboard);

private:
    // Takes the newest state record off the stack and puts its fields back; the stack must not be empty.
    void PopStateRecord();
    void MovePieceBits(std::uint8_t colour, std::uint8_t piece, std::uint8_t from, std::uint8_t to);
    void RemovePiece(std::uint8_t colour, std::uint8_t piece, std::uint8_t square);
    void PlacePiece(std::uint8_t colour, std::uint8_t piece, std::uint8_t square);
};

} // namespace TorvaneEngine
