#pragma once

#include "game/gameplay/board/BoardRenderer.h"

namespace Torvane::Gameplay::Board {

// The replay screen's board: the plain board view, a type of its own so that callers can tell it from
// the play screen's (OfType).
class GameViewBoardRenderer final : public BoardRenderer {};

} // namespace Torvane::Gameplay::Board
