#pragma once

#include "game/gameplay/skins/PiecesSkin.h"
#include "platform/world/Sprite.h"

#include <map>
#include <string>
#include <string_view>

namespace Torvane::Gameplay::Board {

// The board's images by resource name ("board/marks/check" is assets/sprites/board/marks/check.png), each
// loaded once. The board shares one scale: 192 pixels to a square, a square being SQUARE_SIZE world units.
// A name that cannot be loaded gives an empty sprite (which draws nothing) and one warning.
class BoardSprites {
public:
    static constexpr float SQUARE_SIZE = 2.0f;
    static constexpr float SQUARE_PIXELS = 192.0f;
    static constexpr float PIXELS_PER_UNIT = SQUARE_PIXELS / SQUARE_SIZE;

    const Platform::Sprite& Get(std::string_view name);
    // The twelve pieces and overlays of a skin folder ("pieces/3d").
    Skins::PiecesSkin LoadSkin(std::string_view folder);

    std::size_t LoadedCount() const { return m_sprites.size(); }

private:
    std::map<std::string, Platform::Sprite, std::less<>> m_sprites;
};

} // namespace Torvane::Gameplay::Board
