#pragma once

#include "game/gameplay/core/ChessPlayer.h"

#include <memory>
#include <utility>

namespace Torvane::Gameplay::Core {

// The two players of a game. The controller gives playerWhite the perspective colour (the local side at the
// bottom) and playerBlack the other, whatever the names say.
struct GameConfig {
    std::shared_ptr<ChessPlayer> playerWhite;
    std::shared_ptr<ChessPlayer> playerBlack;

    GameConfig() = default;
    GameConfig(std::shared_ptr<ChessPlayer> white, std::shared_ptr<ChessPlayer> black)
        : playerWhite(std::move(white)), playerBlack(std::move(black)) {}
};

} // namespace Torvane::Gameplay::Core
