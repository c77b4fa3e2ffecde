#include "game/core/CoreModule.h"

#include "ai/AIController.h"
#include "engine/BoardData.h"
#include "engine/MovePattern.h"
#include "game/gameplay/ai/AIBook.h"

namespace Torvane::Core {

// The original also warmed its tweening library, paused and resumed the scheduler, refreshed the input
// modules and compiled its methods ahead: here the tweens and the scheduler belong to the runtime and the
// code is compiled ahead of time, so only the tables are left to build.
Platform::Task<> CoreModule::Initialize() {
    co_await Platform::Yield();
    co_await Platform::Delay(1);
    TorvaneEngine::MovePattern::Init();
    co_await Platform::Delay(1);
    TorvaneEngine::AI::AIController::Init();
    co_await Platform::Delay(1);
    TorvaneEngine::BoardData::Init();
    co_await Platform::Delay(1);
    Gameplay::AI::AIBook::Init();
}

} // namespace Torvane::Core
