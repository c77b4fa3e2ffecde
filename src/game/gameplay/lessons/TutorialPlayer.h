#pragma once

#include "game/gameplay/core/ChessPlayer.h"

namespace Torvane::Gameplay::Lessons {

// The lesson's opponent: it takes no taps and plays only the lesson's scripted moves. When its turn comes it
// plays a scripted move that was shown while the learner was still to move.
//
// Threads: main thread only.
class TutorialPlayer final : public Core::ChessPlayer {
public:
    bool IsInteractable() const override { return false; }
    void OnTurnEnter() override;
};

} // namespace Torvane::Gameplay::Lessons
