#pragma once

#include "platform/world/Sprite.h"

namespace Torvane::Gameplay::Skins {

// The sprites of one colour's pieces; the overlay of each is drawn over it for the capturable highlight.
struct PlayerPiecesSkin {
    Platform::Sprite m_pawn;
    Platform::Sprite m_bishop;
    Platform::Sprite m_rook;
    Platform::Sprite m_knight;
    Platform::Sprite m_queen;
    Platform::Sprite m_king;
    Platform::Sprite m_pawn_overlay;
    Platform::Sprite m_bishop_overlay;
    Platform::Sprite m_rook_overlay;
    Platform::Sprite m_knight_overlay;
    Platform::Sprite m_queen_overlay;
    Platform::Sprite m_king_overlay;

    const Platform::Sprite& Pawn() const { return m_pawn; }
    const Platform::Sprite& Bishop() const { return m_bishop; }
    const Platform::Sprite& Rook() const { return m_rook; }
    const Platform::Sprite& Knight() const { return m_knight; }
    const Platform::Sprite& Queen() const { return m_queen; }
    const Platform::Sprite& King() const { return m_king; }
    const Platform::Sprite& PawnOverlay() const { return m_pawn_overlay; }
    const Platform::Sprite& BishopOverlay() const { return m_bishop_overlay; }
    const Platform::Sprite& RookOverlay() const { return m_rook_overlay; }
    const Platform::Sprite& KnightOverlay() const { return m_knight_overlay; }
    const Platform::Sprite& QueenOverlay() const { return m_queen_overlay; }
    const Platform::Sprite& KingOverlay() const { return m_king_overlay; }
};

// One piece set (one asset per skin type): both colours and a spare pawn sprite nothing reads.
struct PiecesSkin {
    PlayerPiecesSkin m_whiteSkin;
    PlayerPiecesSkin m_blackSkin;
    Platform::Sprite m_pawnRandom;

    PlayerPiecesSkin White() const { return m_whiteSkin; }
    PlayerPiecesSkin Black() const { return m_blackSkin; }
    const Platform::Sprite& PawnRandom() const { return m_pawnRandom; }
};

} // namespace Torvane::Gameplay::Skins
