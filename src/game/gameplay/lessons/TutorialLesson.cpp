/*
 * Tests whether a lesson row has its required parts and whether a text names a square, which the
 * engine answers with a non-negative index.
 */
#include "game/gameplay/lessons/TutorialLesson.h"

#include "engine/NotationUtility.h"

namespace Torvane::Gameplay::Lessons {

bool TutorialLesson::IsValid() const {
    return id != TutorialID::None && !fen.empty() && !validMoves.empty() && !instructions.empty();
}

bool TutorialEventSettings::IsSquareName(const std::string& square) {
    return TorvaneEngine::NotationUtility::GetSquareIndex(square) >= 0;
}

} // namespace Torvane::Gameplay::Lessons
