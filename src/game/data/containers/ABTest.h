/*
 * Defines the numbered tests, their groups and the record that ties one user to one group of one
 * test. The record compares by all three fields and lists them once for the JSON code, under the
 * names used in the file.
 */
#pragma once

#include <cstdint>

namespace Torvane::Data {

// The numbers are explicit and have gaps (59 is followed by 62), so they cannot serve as array
// indexes.
enum class ABTestId : std::int32_t {
    NONE = -1,
    Puzzles_DifficultyLevels = 3,
    APPHARBR = 51,
    DIFFICULTIES_AVAILABLE = 52,
    OPPONENT_PIECES_MOVES = 53,
    UPDATE_HINT_ARROW = 54,
    HIGHLIGHT_CAPTURABLE_PIECES = 55,
    BACKGROUND_MUSIC = 56,
    ELO_RATINGS = 57,
    DESELECT_SELECTED_PIECE = 58,
    EXPLAIN_STALEMATES = 59,
    EXPLODING_PIECES = 62,
};

enum class ABGroup : std::int32_t {
    NONE = -1,
    A = 0,
    B = 1,
    C = 2,
    D = 3,
    E = 4,
    F = 5,
    G = 6,
    H = 7,
    I = 8
};

// The group of one test for this user; a test without a stored record reads as group A.
struct ABTest {
    ABTestId TestId = ABTestId::NONE;
    ABGroup Group = ABGroup::A;
    bool SentToServer = false;

    ABTest() = default;
    ABTest(ABTestId id, ABGroup group) : TestId(id), Group(group) {}

    bool operator==(const ABTest&) const = default;

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("TestId", self.TestId);
        visit("Group", self.Group);
        visit("SentToServer", self.SentToServer);
    }
};

} // namespace Torvane::Data
