/*
 * Checks the random generator and the animation curve by their results. Generators are compared by
 * seed, then sampled many times for bounds and spread; curves are evaluated at, between and
 * outside their keys, including a curve with no keys. Fixed seeds make the statistical checks
 * repeat exactly from run to run.
 */
#include "platform/core/AnimationCurve.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <map>

using namespace Torvane::Platform;

namespace {

TEST(Random, SameSeedSameSequenceAndBoundsHold) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const auto x = a.NextU64();
        EXPECT_EQ(x, b.NextU64());
        differs |= x != c.NextU64();
    }
    EXPECT_TRUE(differs);

    Random r(7);
    std::map<int, int> counts;
    for (int i = 0; i < 60'000; ++i) {
        const int v = r.Range(-2, 4);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 4);
        ++counts[v];
    }
    // The upper bound of an integer range is excluded, so -2 to 4 gives the six values -2 to 3,
    // and 60,000 draws should give each about 10,000.
    EXPECT_EQ(counts.size(), 6u);
    for (const auto& [value, count] : counts) EXPECT_NEAR(count, 10'000, 500) << value;
    EXPECT_EQ(r.Range(5, 5), 5);
    // An empty or reversed range yields its first argument.
    EXPECT_EQ(r.Range(5, 1), 5);

    float low = 1.0f, high = 0.0f;
    for (int i = 0; i < 20'000; ++i) {
        const float f = r.Range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
        const Vector2 p = r.InsideUnitCircle();
        ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
        low = std::min(low, p.x);
        high = std::max(high, p.x);
    }
    // Staying inside the circle is not enough: the samples must also come close to its left and
    // right edges.
    EXPECT_LT(low, -0.95f);
    EXPECT_GT(high, 0.95f);

    Random::SeedShared(9);
    const auto first = Random::Shared().NextU64();
    Random::SeedShared(9);
    EXPECT_EQ(Random::Shared().NextU64(), first);
}

TEST(AnimationCurve, EvaluatesThroughKeysAndHoldsOutside) {
    const AnimationCurve linear = AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 10.0f);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    struct Case {
        const AnimationCurve& curve;
        float time;
        float expected;
    };
    // The line climbs 5 per second, so 0.5 gives 2.5, and times outside the keys hold the end
    // values. The eased curve follows 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    const Case cases[] = {
        {linear, -1.0f, 0.0f}, {linear, 0.5f, 2.5f},    {linear, 1.0f, 5.0f}, {linear, 3.0f, 10.0f},
        {ease, 0.5f, 0.5f},    {ease, 0.25f, 0.15625f}, {ease, 1.0f, 1.0f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.time;

    AnimationCurve curve;
    EXPECT_EQ(curve.Evaluate(1.0f), 0.0f);
    curve.AddKey({1.0f, 4.0f});
    EXPECT_EQ(curve.Evaluate(0.0f), 4.0f);
    // The returned index is the place in time order, so a key at 0 goes in front of the one at 1.
    EXPECT_EQ(curve.AddKey({0.0f, 2.0f}), 0u);
    EXPECT_EQ(curve.AddKey({1.0f, 6.0f}), 1u); // replaces the key at 1
    EXPECT_EQ(curve.Keys().size(), 2u);
    // Halfway between 2 and 6; had the key at 1 kept its old value of 4, this would be 3.
    EXPECT_NEAR(curve.Evaluate(0.5f), 4.0f, 1e-5f);
    EXPECT_EQ(AnimationCurve::Constant(0.0f, 1.0f, 3.0f).Evaluate(0.7f), 3.0f);
}

} // namespace
