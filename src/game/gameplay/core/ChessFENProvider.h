#pragma once

#include "game/gameplay/core/GameMode.h"

#include <functional>
#include <string>
#include <string_view>

namespace Torvane::Gameplay::Core {

// The starting position of a game of the selected mode. The sources belong to the current runtime.
//
// Threads: main thread only.
class ChessFENProvider {
public:
    static constexpr std::string_view FEN_INITIAL_POSITION =
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

    // The puzzle and lesson collections tell their selected entry's position; until they are set, those
    // modes start from the initial position.
    using Source = std::function<std::string()>;
    static void SetPuzzleSource(Source source);
    static void SetLessonSource(Source source);

    // The mode of the gameplay manager (none when it is missing).
    static std::string GetStartingFEN();
    static std::string GetStartingFEN(GameMode mode);
};

} // namespace Torvane::Gameplay::Core
