/*
 * Pins down the rules of the lesson data types without the shipped lesson table: when a lesson is
 * usable, how colours and square names are read, and how a table is parsed and searched. A small
 * helper supplies one complete lesson, and the tests spoil or vary a single part of it, so a
 * failure points to one rule. The parsing tests separate two outcomes that callers must treat
 * differently: a table that reads but holds nothing usable, and a result that reports failure.
 */
#include "game/gameplay/lessons/TutorialLessonSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Torvane::Gameplay::Lessons;
using Torvane::Gameplay::Core::LocalPlayColor;

namespace {

// The smallest lesson that passes IsValid when the id is a real one. The title, the opponent's
// moves and the local colour keep their defaults; the perspective test below relies on that
// default colour being White.
TutorialLesson Lesson(TutorialID id) {
    TutorialLesson lesson;
    lesson.id = id;
    lesson.fen = "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1";
    lesson.validMoves = {"e2e4"};
    lesson.instructions = {TutorialInstruction{"step_1", false, {}}};
    return lesson;
}

} // namespace

TEST(TutorialLesson, IsValidNeedsIdPositionAMoveAndAStep) {
    EXPECT_TRUE(Lesson(TutorialID::MOVES_PAWN).IsValid());
    TutorialLesson noId = Lesson(TutorialID::None);
    TutorialLesson noFen = Lesson(TutorialID::CHECK);
    noFen.fen.clear();
    TutorialLesson noMoves = Lesson(TutorialID::CHECK);
    noMoves.validMoves.clear();
    TutorialLesson noSteps = Lesson(TutorialID::CHECK);
    noSteps.instructions.clear();
    // The first four lessons each lack exactly one required part, so no check can hide behind
    // another; the default lesson lacks all four.
    for (const TutorialLesson& lesson : {noId, noFen, noMoves, noSteps, TutorialLesson{}})
        EXPECT_FALSE(lesson.IsValid());
    // Scripted opponent moves are optional.
    EXPECT_TRUE(Lesson(TutorialID::CHECK).opponentMoves.empty());
}

// The two numberings run opposite ways: the table stores White as 0 and Black as 1, while the
// engine has White as 1 and Black as 0. A plain cast in place of GetPerspective would swap the
// sides.
TEST(TutorialLesson, PerspectiveIsTheLearnerInEngineColours) {
    TutorialLesson lesson = Lesson(TutorialID::MOVES_PAWN);
    EXPECT_EQ(lesson.GetPerspective(), 1);
    lesson.localColor = LocalPlayColor::Black;
    EXPECT_EQ(lesson.GetPerspective(), 0);
}

TEST(TutorialEventSettings, SquareNamesAreExactLowerCaseNames) {
    for (const char* good : {"a1", "e4", "h8"})
        EXPECT_TRUE(TutorialEventSettings::IsSquareName(good)) << good;
    // The whole text must be one file letter from a to h and one rank from 1 to 8. "a0" and "a9"
    // lie just outside the ranks, "i1" just outside the files, and "e44" and " e4" show that a
    // valid name inside a longer text is not enough.
    for (const char* bad : {"", "E4", "i1", "a9", "a0", "e44", " e4"})
        EXPECT_FALSE(TutorialEventSettings::IsSquareName(bad)) << bad;
    EXPECT_TRUE((TutorialEventSettings{TutorialEventType::PieceTap, "e2"}).UsesSquare());
    EXPECT_TRUE((TutorialEventSettings{TutorialEventType::RestrictSource, "e2"}).UsesSquare());
    EXPECT_FALSE((TutorialEventSettings{TutorialEventType::RestrictTarget, ""}).UsesSquare());
    EXPECT_FALSE((TutorialEventSettings{TutorialEventType::OpponentMove, ""}).UsesSquare());
}

TEST(TutorialLessonSettings, ParseReadsTheTableFormat) {
    const char* text = R"({
        "learninglessons": [
            {"id": 16, "fen": "4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", "localColor": 0, "titleKey": "title",
             "opponentMoves": ["d7d5"], "validMoves": ["e5d6"], "extra": true,
             "instructions": [
                {"localizationKey": "one", "lockboard": true,
                 "events": [{"eventType": 3, "eventSquare": ""}, {"eventType": 1, "eventSquare": "d5"}]},
                {"localizationKey": "two", "events": [{"eventType": 2}]}
             ]},
            17,
            {"id": 12, "fen": "k7/8/1K6/8/8/8/8/2Q5 w - - 0 1", "localColor": 1, "lockboard": "yes",
             "instructions": [{"localizationKey": "x", "lockboard": "yes"}]}
        ]
    })";
    auto parsed = TutorialLessonSettings::Parse(text, "test");
    ASSERT_TRUE(parsed) << parsed.Message();
    const auto& lessons = parsed.Value().learninglessons;
    ASSERT_EQ(lessons.size(), 2u); // the number is skipped
    const TutorialLesson& first = lessons[0];
    EXPECT_EQ(first.id, TutorialID::EN_PASSANT);
    EXPECT_EQ(first.localColor, LocalPlayColor::White);
    EXPECT_EQ(first.titleKey, "title");
    EXPECT_EQ(first.opponentMoves, std::vector<std::string>{"d7d5"});
    EXPECT_EQ(first.validMoves, std::vector<std::string>{"e5d6"});
    ASSERT_EQ(first.instructions.size(), 2u);
    EXPECT_TRUE(first.instructions[0].lockboard);
    ASSERT_EQ(first.instructions[0].events.size(), 2u);
    // Event numbers map by value, not by position in the list: 3 is OpponentMove, 1 is PieceTap
    // and 2 is RestrictTarget.
    EXPECT_EQ(first.instructions[0].events[0].eventType, TutorialEventType::OpponentMove);
    EXPECT_EQ(first.instructions[0].events[1], (TutorialEventSettings{TutorialEventType::PieceTap, "d5"}));
    EXPECT_FALSE(first.instructions[1].lockboard);
    EXPECT_EQ(first.instructions[1].events[0].eventType, TutorialEventType::RestrictTarget);
    EXPECT_TRUE(first.instructions[1].events[0].eventSquare.empty());
    EXPECT_TRUE(first.IsValid());

    // Missing lists stay empty and a flag of the wrong type keeps its default.
    const TutorialLesson& second = lessons[1];
    EXPECT_EQ(second.localColor, LocalPlayColor::Black);
    EXPECT_FALSE(second.instructions[0].lockboard);
    EXPECT_TRUE(second.validMoves.empty());
    // The row has an id, a position and a step but no completing move. Parse keeps such a row
    // instead of dropping it, so callers have to ask IsValid before they use a lesson.
    EXPECT_FALSE(second.IsValid());
}

TEST(TutorialLessonSettings, FindByIdAnswersTheFirstRowOrAnEmptyLesson) {
    TutorialLessonSettings settings;
    EXPECT_FALSE(settings.FindById(TutorialID::CHECK).IsValid());
    TutorialLesson second = Lesson(TutorialID::CHECK);
    // The title is the only difference between the two CHECK rows, so the comparison below fails
    // if the later one is returned.
    second.titleKey = "second";
    settings.learninglessons = {Lesson(TutorialID::MOVES_PAWN), Lesson(TutorialID::CHECK), second};
    EXPECT_EQ(settings.FindById(TutorialID::CHECK), Lesson(TutorialID::CHECK));
    const TutorialLesson missing = settings.FindById(TutorialID::STALEMATE);
    EXPECT_EQ(missing, TutorialLesson{});
    EXPECT_FALSE(missing.IsValid());
}

TEST(TutorialLessonSettings, BrokenOrMissingTables) {
    // An object at the root is enough for success; a list that is missing or of the wrong type
    // just leaves no lessons.
    for (const char* empty : {"{}", R"({"learninglessons": "none"})"}) {
        auto parsed = TutorialLessonSettings::Parse(empty, "test");
        ASSERT_TRUE(parsed) << empty;
        EXPECT_TRUE(parsed.Value().learninglessons.empty());
    }
    // "[1]" and "null" are well-formed JSON, but their root is not an object, so they fail like
    // the cut-off text.
    for (const char* broken : {"", "[1]", "{", "null"})
        EXPECT_FALSE(TutorialLessonSettings::Parse(broken, "test"));
    EXPECT_FALSE(TutorialLessonSettings::Load("settings/no_such_lessons.json"));
}
