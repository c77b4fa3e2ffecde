// ChessBoard's move generation and attack queries.
#include "engine/BitUtility.h"
#include "engine/BoardData.h"
#include "engine/ChessBoard.h"
#include "engine/MovePattern.h"
#include "engine/SquareAttacks.h"

namespace TorvaneEngine {
namespace {

constexpr std::uint16_t CAPTURE_BITS = 0x8000;

// Writes moves into a caller's list and never past its end.
class MoveWriter {
public:
    // Keeps only a pointer, so the caller's list must outlive the writer.
    explicit MoveWriter(std::span<std::uint16_t, ChessBoard::MOVES_LENGTH> list) : m_list(list.data()) {}

    // Packs from into bits 0-5, to into bits 6-11 and the flag above them: the quiet move 52 to 36
    // gives 52 + 36 * 64 = 2356. Once the list is full, further moves are dropped without notice.
    void Add(unsigned from, unsigned to, unsigned flag) {
        if (m_count < ChessBoard::MOVES_LENGTH)
            m_list[m_count++] = static_cast<std::uint16_t>(from | (to << 6) | (flag << 12));
    }
    // Quiet targets get flag 0, targets on enemy men flag 8 (bit 15).
    void AddTargets(unsigned from, std::uint64_t targets, std::uint64_t enemy) {
        // Takes the lowest square first, so targets come out from a8 towards h1. This is part of
        // the fixed generation order.
        for (; targets != 0; BitUtility::RemoveLS1B(targets)) {
            const unsigned to = BitUtility::GetLS1BIndex(targets);
            Add(from, to, ((enemy >> to) & 1) != 0 ? 8 : 0);
        }
    }
    // Writes four consecutive flags, knight to queen: 4 to 7 for a push, 9 to 12 for a capture.
    void AddPromotions(unsigned from, unsigned to, unsigned firstFlag) {
        for (unsigned flag = firstFlag; flag < firstFlag + 4; ++flag) Add(from, to, flag);
    }
    int LastIndex() const { return m_count - 1; }

private:
    std::uint16_t* m_list;
    int m_count = 0;
};

} // namespace

// Looks outward from the square: a bishop standing there would see exactly the bishops and queens
// that attack it diagonally, and likewise for the other men. Pawns are not symmetric, so the
// pattern of the defender's colour is used. player is the defending side, and the last step keeps
// only men of the other colour.
std::uint64_t ChessBoard::GetAttackersForSquare(std::uint8_t square, std::uint8_t player) const {
    const std::uint64_t occupancy = bitboards[0] | bitboards[1];
    const std::uint64_t queens = bitboards[ChessPiece::Queen];
    const std::uint64_t attackers =
        (MovePattern::GetBishopMoves(square, occupancy) & (bitboards[ChessPiece::Bishop] | queens)) |
        (MovePattern::GetRookMoves(square, occupancy) & (bitboards[ChessPiece::Rook] | queens)) |
        (MovePattern::KNIGHT_MOVES[square] & bitboards[ChessPiece::Knight]) |
        (MovePattern::KING_MOVES[square] & bitboards[ChessPiece::King]) |
        (MovePattern::PAWN_ATTACKS[square][player & 1] & bitboards[ChessPiece::Pawn]);
    return attackers & bitboards[(player & 1) ^ 1];
}

// The answer is meaningful only while the player has a king on the board.
std::uint64_t ChessBoard::GetKingAttackers(std::uint8_t player) const {
    return GetAttackersForSquare(BitUtility::GetLS1BIndex(GetBitboard(player, ChessPiece::King)), player);
}

// King steps and castling are tested for attacked squares here; the other moves may still leave
// the king attacked and are sorted out when made. Without quiets the list holds captures,
// capturing promotions and en passant, but neither castling nor promotions by a push.
int ChessBoard::GenerateMoves(std::span<std::uint16_t, MOVES_LENGTH> moveslist, bool generateQuiets) {
    MoveWriter writer(moveslist);
    const std::uint8_t side = sideToMove;
    const std::uint64_t own = bitboards[side];
    const std::uint64_t enemy = bitboards[side ^ 1];
    const std::uint64_t occupancy = own | enemy;
    const std::uint64_t kingBit = own & bitboards[ChessPiece::King];
    const std::uint8_t king = BitUtility::GetLS1BIndex(kingBit);
    const std::uint64_t kingAttackers = GetAttackersForSquare(king, side);

    // 1. King steps (only when there is a king: a kingless side would otherwise move whatever stands on a8).
    if (kingBit != 0) {
        // Steps onto attacked squares are left out at once. When the king is in check,
        // MakeGeneratedMove tests the step again after making it.
        std::uint64_t targets = MovePattern::KING_MOVES[king] & ~own;
        if (!generateQuiets) targets &= enemy;
        for (; targets != 0; BitUtility::RemoveLS1B(targets)) {
            const std::uint8_t to = BitUtility::GetLS1BIndex(targets);
            if (!SquareAttacks::IsAttacked(bitboards, to, side))
                writer.Add(king, to, ((enemy >> to) & 1) != 0 ? 8 : 0);
        }
    }
    // 2. Double check: only the king can move.
    if ((kingAttackers & (kingAttackers - 1)) != 0) return moveIndex = writer.LastIndex();

    // 3. Castling, king side first.
    if (generateQuiets && kingAttackers == 0 && Castling != 0) {
        // Castling needs the right, an own rook on its corner, empty squares between king and
        // rook, and no attack on the two squares the king crosses and lands on. His start square
        // is already covered by the test that no man gives check.
        const std::uint64_t rooks = own & bitboards[ChessPiece::Rook];
        const auto free = [&](std::uint64_t squares) { return (occupancy & squares) == 0; };
        const auto safe = [&](std::uint8_t a, std::uint8_t b) {
            return !SquareAttacks::IsAttacked(bitboards, a, side) &&
                   !SquareAttacks::IsAttacked(bitboards, b, side);
        };
        if (side == ChessPiece::White) {
            // The mask covers 61 and 62 (f1, g1), and the shift by 63 leaves just the bit of h1.
            if ((Castling & 1) != 0 && free(0x6000000000000000ULL) && (rooks >> 63) != 0 && safe(61, 62))
                writer.Add(king, 62, 2);
            // Three squares, 57 to 59, must be empty, but only 59 and 58 are tested for attack:
            // the king never crosses 57 (b1), only the rook does.
            if ((Castling & 2) != 0 && free(0x0E00000000000000ULL) && ((rooks >> 56) & 1) != 0 &&
                safe(59, 58))
                writer.Add(king, 58, 3);
        } else {
            // The same tests on rank 8, where the black king's squares are 5 and 6, and 3 and 2 on
            // the queen side.
            if ((Castling & 4) != 0 && free(0x60ULL) && ((rooks >> 7) & 1) != 0 && safe(5, 6))
                writer.Add(king, 6, 2);
            if ((Castling & 8) != 0 && free(0x0EULL) && (rooks & 1) != 0 && safe(3, 2))
                writer.Add(king, 2, 3);
        }
    }

    // 4. Pawns, each with its pushes, then its captures, then en passant.
    for (std::uint64_t pawns = own & bitboards[ChessPiece::Pawn]; pawns != 0; BitUtility::RemoveLS1B(pawns)) {
        const std::uint8_t from = BitUtility::GetLS1BIndex(pawns);
        // A promotion by a push counts as quiet, so a captures-only list does not contain it.
        if (generateQuiets) {
            for (std::uint64_t pushes = MovePattern::GetPawnQuietMoves(from, side, occupancy); pushes != 0;
                 BitUtility::RemoveLS1B(pushes)) {
                const std::uint8_t to = BitUtility::GetLS1BIndex(pushes);
                if (((BoardData::mask_pawn_promotion >> to) & 1) != 0)
                    writer.AddPromotions(from, to, 4);
                else
                    writer.Add(from, to, 0);
            }
        }
        // An attacked square becomes a move only with an enemy man on it; the captures are split
        // into plain ones and promotions by the target rank.
        const std::uint64_t attacks = MovePattern::PAWN_ATTACKS[from][side];
        for (std::uint64_t captures = attacks & enemy; captures != 0; BitUtility::RemoveLS1B(captures)) {
            const std::uint8_t to = BitUtility::GetLS1BIndex(captures);
            if (((BoardData::mask_pawn_promotion >> to) & 1) != 0)
                writer.AddPromotions(from, to, 9);
            else
                writer.Add(from, to, 8);
        }
        // The en-passant square is empty, so the capture loop above cannot yield this move. It
        // gets flag 1, without bit 15, because no man stands on the target.
        if (enPassant != 0 && ((attacks >> enPassant) & 1) != 0) writer.Add(from, enPassant, 1);
    }

    // 5. Knights, bishops, rooks, queens.
    const std::uint64_t targetMask = generateQuiets ? ~own : enemy;
    // With quiets the mask lets through empty and enemy squares, and AddTargets tells them apart
    // by the enemy bitboard. Without quiets only enemy squares remain.
    for (std::uint64_t men = own & bitboards[ChessPiece::Knight]; men != 0; BitUtility::RemoveLS1B(men)) {
        const std::uint8_t from = BitUtility::GetLS1BIndex(men);
        writer.AddTargets(from, MovePattern::KNIGHT_MOVES[from] & targetMask, enemy);
    }
    // Slider moves are looked up with the full occupancy, so they end at the first man in the way;
    // the mask then drops that square if the man is an own one.
    for (std::uint64_t men = own & bitboards[ChessPiece::Bishop]; men != 0; BitUtility::RemoveLS1B(men)) {
        const std::uint8_t from = BitUtility::GetLS1BIndex(men);
        writer.AddTargets(from, MovePattern::GetBishopMoves(from, occupancy) & targetMask, enemy);
    }
    for (std::uint64_t men = own & bitboards[ChessPiece::Rook]; men != 0; BitUtility::RemoveLS1B(men)) {
        const std::uint8_t from = BitUtility::GetLS1BIndex(men);
        writer.AddTargets(from, MovePattern::GetRookMoves(from, occupancy) & targetMask, enemy);
    }
    for (std::uint64_t men = own & bitboards[ChessPiece::Queen]; men != 0; BitUtility::RemoveLS1B(men)) {
        const std::uint8_t from = BitUtility::GetLS1BIndex(men);
        writer.AddTargets(from, MovePattern::GetQueenMoves(from, occupancy) & targetMask, enemy);
    }
    // The member is set along with the result, as at the double-check exit, so moveIndex always
    // belongs to the latest list, with -1 for an empty one.
    return moveIndex = writer.LastIndex();
}

} // namespace TorvaneEngine
