#pragma once

#include <cstdint>

namespace Torvane::Gameplay::Lessons {

// What a lesson step does on the board when it is shown.
enum class TutorialEventType : std::int32_t {
    None = 0,
    PieceTap = 1,       // a hand marker on the event's square
    RestrictTarget = 2, // only the lesson's first valid move may be played
    OpponentMove = 3,   // the next scripted opponent move is played
    RestrictSource = 4, // only moves from the event's square may be played
};

} // namespace Torvane::Gameplay::Lessons
