#pragma once

#include "game/gameplay/lessons/TutorialLessonSettings.h"

#include <string>

namespace Torvane::Gameplay::Lessons {

// Why a lesson row cannot be played, or an empty text when it can: it must be valid, on a FEN the engine
// accepts, every event that names a square must name a readable one, and every scripted move must be legal
// where the steps play it (each OpponentMove event plays the next one, in step order), as far as the script
// alone decides the position (up to a scripted step shown while the learner is to move).
std::string FindLessonFault(const TutorialLesson& lesson);

// Leaves out every row that cannot be played, with one warning each; the other rows stay in order.
void RemoveUnplayableLessons(TutorialLessonSettings& settings);

} // namespace Torvane::Gameplay::Lessons
