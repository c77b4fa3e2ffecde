/*
 * Checks the whole-point rating change that one game gives the player. A table pairs two ratings
 * and a result with the expected change, and a second test uses the ends of the 32-bit range. K
 * follows the player's own rating, not the opponent's.
 */
#include "game/gameplay/elo/ELOMath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using Torvane::Gameplay::EloRatings::ELOMath;

namespace {

struct EloCase {
    std::int32_t player;
    std::int32_t opponent;
    bool draw;
    bool victory;
    std::int32_t change;
};

} // namespace

TEST(ELOMath, TableOfResults) {
    // For 1000 against 1200 the expected score is 1 / (1 + 10^(200/400)), about 0.24, so a win is
    // worth 40 * 0.76 = 30.39. Results round to the nearest point: -9.61 becomes -10, not -9.
    const EloCase cases[] = {
        {1500, 1500, false, true, 20},   // equal ratings, K 40
        {1500, 1500, false, false, -20}, //
        {1500, 1500, true, false, 0},    //
        {1999, 1999, false, true, 20},   // just below the K boundary
        {2000, 2000, false, true, 10},   // K 20 from 2000 on
        {2000, 2000, false, false, -10}, //
        {1000, 1200, false, true, 30},   // 30.39
        {1000, 1200, false, false, -10}, // -9.61
        {1000, 1200, true, false, 10},   // 10.39
        {1000, 1200, true, true, 10},    // draw wins over victory
        {1200, 1000, false, true, 10},   // the favourite gains little
        {2100, 1900, false, false, -15}, // -15.19 with K 20
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ELOMath::CalculateELOChange(c.player, c.opponent, c.draw, c.victory), c.change)
            << c.player << " vs " << c.opponent << " draw " << c.draw << " victory " << c.victory;
    }
}

TEST(ELOMath, ExtremeRatingsStayWithinK) {
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    // The gap between these ratings does not fit in 32 bits, so a plain int32 subtraction would
    // overflow.
    EXPECT_EQ(ELOMath::CalculateELOChange(lowest, highest, false, true), 40);
    EXPECT_EQ(ELOMath::CalculateELOChange(highest, lowest, false, false), -20);
    EXPECT_EQ(ELOMath::CalculateELOChange(highest, lowest, false, true), 0);
}
