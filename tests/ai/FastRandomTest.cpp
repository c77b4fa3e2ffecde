/*
 * Pins the output of FastRandom to recorded values, so that a change to its arithmetic fails here
 * rather than in the searches that rely on it. Most checks seed a fresh generator, because an
 * expected value holds only for its exact place in the sequence.
 */
#include "ai/FastRandom.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace TorvaneEngine::AI {
namespace {

constexpr std::int32_t ENGINE_SEED = 873569468;

TEST(FastRandomTest, FirstValuesOfTheEngineSeedAreFixed) {
    // Computed with an independent implementation of xorshift128 from the same seed.
    FastRandom random(ENGINE_SEED);
    const int expected[] = {-38, -40, -76, 16, 30};
    for (const int value : expected) {
        EXPECT_EQ(random.Next(-100, 100), value);
    }
    // Starting again from the same seed ties both lists together: -38 lies 62/200 = 0.31 of the
    // way through its range, and 0.31 * 3 = 0.93 rounds down to 0, giving -1.
    FastRandom pieces(ENGINE_SEED);
    const int draws[] = {-1, -1, -1, 0, 0, 1, -1, -1, 0, 0};
    for (const int value : draws) {
        EXPECT_EQ(pieces.Next(-1, 2), value);
    }
}

TEST(FastRandomTest, ReinitializeRestartsTheSequence) {
    FastRandom random(ENGINE_SEED);
    const int first = random.Next(0, 1000);
    random.Next(0, 1000);
    random.Reinitialize(ENGINE_SEED);
    EXPECT_EQ(random.Next(0, 1000), first);
}

TEST(FastRandomTest, BoundsAndRanges) {
    FastRandom random(ENGINE_SEED);
    // An empty range is allowed and returns its lower bound; only a minimum above the maximum
    // throws.
    EXPECT_EQ(random.Next(5, 5), 5);
    EXPECT_THROW(random.Next(3, 2), std::out_of_range);
    // A range wider than 31 bits takes the unsigned path.
    FastRandom wide(ENGINE_SEED);
    EXPECT_EQ(wide.Next(INT32_MIN, INT32_MAX), 671492963);
    FastRandom zero(0);
    EXPECT_NEAR(zero.NextDouble(), 0.1272778082638979, 1e-15);
    for (int i = 0; i < 1000; ++i) {
        const double value = random.NextDouble();
        ASSERT_GE(value, 0.0);
        ASSERT_LT(value, 1.0);
    }
}

} // namespace
} // namespace TorvaneEngine::AI
