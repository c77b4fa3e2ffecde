#pragma once

#include "game/gameplay/core/EndGameResult.h"
#include "game/gameplay/core/GameMode.h"

#include <optional>
#include <string>

namespace Torvane::UI {

// What the game overview shows after a game: its title key, its description (a key, or for draws two keys
// separated by one blank), the victory and draw flags, and whether the win sound plays. Puzzles take the
// puzzle path (no review prompt).
struct GameEndTexts {
    std::string title;
    std::string description;
    bool victory = false;
    bool draw = false;
    bool winSound = false;
    bool puzzlePath = false;
};

// The texts of an ending in a mode; none for an ending that changes nothing on the screen (no ending, or a
// puzzle ending other than a mate or a failed line).
std::optional<GameEndTexts> EndOfGameTexts(Gameplay::GameMode mode,
                                           const Gameplay::Core::EndGameResult& result);

} // namespace Torvane::UI
