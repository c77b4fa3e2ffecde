#pragma once

#include "platform/core/Component.h"

namespace Torvane::API {

// Tells the game server that a puzzle was solved (no reply is read).
class GameplayAPI final : public Platform::Component {
public:
    void CallAPI_PuzzlePlayed();
};

} // namespace Torvane::API
