#pragma once

#include "platform/core/Object.h"

namespace Torvane::Gameplay::Board {
struct BoardView;
}

namespace Torvane::Utility::UI {
class SpriteGroup;
}

namespace Torvane::UI {

// The board's look fades with the screen that shows it.
struct BoardFade {
    static constexpr float SHOW_SECONDS = 0.2f;
    static constexpr float HIDE_SECONDS = 0.16f;

    // A sprite group on the board's root over its squares, pieces and captured-piece figures. The marks on
    // squares and pieces, the move markers and the hint graphics keep their own state: the board shows and
    // hides them as the game goes, so the group leaves them alone both ways. Nothing without a board.
    static Platform::Handle<Utility::UI::SpriteGroup> AddTo(const Gameplay::Board::BoardView& board);
};

} // namespace Torvane::UI
