#include "game/gameplay/core/ChessFENProvider.h"

#include "game/gameplay/core/GameplayManager.h"

namespace Torvane::Gameplay::Core {

namespace {

ChessFENProvider::Source& PuzzleSource() {
    static ChessFENProvider::Source source;
    return source;
}

ChessFENProvider::Source& LessonSource() {
    static ChessFENProvider::Source source;
    return source;
}

} // namespace

void ChessFENProvider::SetPuzzleSource(Source source) {
    PuzzleSource() = std::move(source);
}

void ChessFENProvider::SetLessonSource(Source source) {
    LessonSource() = std::move(source);
}

void ChessFENProvider::ResetForTests() {
    PuzzleSource() = {};
    LessonSource() = {};
}

std::string ChessFENProvider::GetStartingFEN() {
    const auto* manager = GameplayManager::HasInstance() ? GameplayManager::Instance() : nullptr;
    return GetStartingFEN(manager ? manager->selectedGameMode() : GameMode::None);
}

std::string ChessFENProvider::GetStartingFEN(GameMode mode) {
    if (mode == GameMode::LearningLessons && LessonSource()) return LessonSource()();
    if (mode == GameMode::Puzzles && PuzzleSource()) return PuzzleSource()();
    return std::string(FEN_INITIAL_POSITION);
}

} // namespace Torvane::Gameplay::Core
