/*
 * Checks lesson rows by replaying their script on a scratch board. FindLessonFault stops at the
 * first fault and returns its text, and RemoveUnplayableLessons erases the rows for which that
 * text is not empty.
 */
#include "game/gameplay/lessons/LessonValidation.h"

#include "engine/ChessBoard.h"
#include "engine/MoveUtility.h"
#include "engine/NotationUtility.h"
#include "platform/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

namespace Torvane::Gameplay::Lessons {

std::string FindLessonFault(const TutorialLesson& lesson) {
    if (!lesson.IsValid()) return "an id, a position, a completing move and a step are needed";
    std::string reason;
    const auto position = TorvaneEngine::NotationUtility::TryParseFEN(lesson.fen, &reason);
    if (!position) return fmt::format("FEN '{}' is not valid ({})", lesson.fen, reason);
    auto board = std::make_unique<TorvaneEngine::ChessBoard>();
    board->LoadPosition(*position);
    std::size_t scripted = 0;
    // Once the learner is to move at a scripted step, the position depends on the learner's move: the
    // scripted moves from there on are checked by the game when they are played.
    bool scriptDecidesPosition = true;
    for (std::size_t step = 0; step < lesson.instructions.size(); ++step) {
        for (const TutorialEventSettings& event : lesson.instructions[step].events) {
            if (event.UsesSquare() && !TutorialEventSettings::IsSquareName(event.eventSquare))
                return fmt::format("step {} names the square '{}'", step + 1, event.eventSquare);
            // An OpponentMove event with no scripted move left is passed over and is not a fault.
            if (event.eventType != TutorialEventType::OpponentMove || scripted >= lesson.opponentMoves.size())
                continue;
            // With a White learner and Black to move, the first scripted move is tried and gives
            // White the turn, so the next OpponentMove event clears the flag. It stays cleared for
            // the later steps, whose square names are still checked.
            if (board->sideToMove == lesson.GetPerspective()) scriptDecidesPosition = false;
            if (!scriptDecidesPosition) continue;
            const std::string& text = lesson.opponentMoves[scripted++];
            const std::uint16_t move = TorvaneEngine::MoveUtility::ParseLegalMove(*board, text);
            // MakeMove also advances the scratch board, so the turn test above sees the position
            // after this move.
            if (move == 0 || !board->MakeMove(move))
                return fmt::format("the scripted move '{}' of step {} is not legal", text, step + 1);
        }
    }
    return {};
}

void RemoveUnplayableLessons(TutorialLessonSettings& settings) {
    // The predicate runs once per row, so logging inside it gives one warning for each row
    // removed.
    std::erase_if(settings.learninglessons, [](const TutorialLesson& lesson) {
        const std::string fault = FindLessonFault(lesson);
        if (fault.empty()) return false;
        Platform::Log::Warning(fmt::format("[LearningLessonsManager] Lesson {} ('{}') left out: {}",
                                           static_cast<int>(lesson.id), lesson.titleKey, fault));
        return true;
    });
}

} // namespace Torvane::Gameplay::Lessons
