/*
 * Chooses the FEN a game starts from: the lesson or puzzle source when that mode is selected and
 * its source is set, otherwise the initial position. Both sources sit in one FENSources record of
 * the current runtime state.
 */
#include "game/gameplay/core/ChessFENProvider.h"

#include "game/core/RuntimeState.h"
#include "game/gameplay/core/GameplayManager.h"

namespace Torvane::Gameplay::Core {

namespace {

struct FENSources {
    ChessFENProvider::Source puzzle;
    ChessFENProvider::Source lesson;
};

} // namespace

void ChessFENProvider::SetPuzzleSource(Source source) {
    Utility::CurrentState<FENSources>().puzzle = std::move(source);
}

void ChessFENProvider::SetLessonSource(Source source) {
    Utility::CurrentState<FENSources>().lesson = std::move(source);
}

std::string ChessFENProvider::GetStartingFEN() {
    const auto* manager = GameplayManager::HasInstance() ? GameplayManager::Instance() : nullptr;
    return GetStartingFEN(manager ? manager->selectedGameMode() : GameMode::None);
}

std::string ChessFENProvider::GetStartingFEN(GameMode mode) {
    // The record may be missing and a source may be empty; both are tested first, since calling an
    // empty std::function throws std::bad_function_call.
    const FENSources* sources = Utility::FindCurrentState<FENSources>();
    if (sources && mode == GameMode::LearningLessons && sources->lesson) return sources->lesson();
    if (sources && mode == GameMode::Puzzles && sources->puzzle) return sources->puzzle();
    return std::string(FEN_INITIAL_POSITION);
}

} // namespace Torvane::Gameplay::Core
