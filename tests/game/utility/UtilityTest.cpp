/*
 * Exercises the date, time span, cool-down, random choice and text formatting helpers with fixed
 * inputs and exact expected values. The parsers report failure through a fallback value, the
 * minimum date or a zero span, so validity is read by comparing the result with it. The cool-down
 * checks rest on that same date text, because a date that does not parse makes a cool-down
 * invalid. The random checks pass in an engine with a fixed seed, so a run draws the same sequence
 * each time.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>

#include "game/utility/CooldownData.h"
#include "game/utility/DateTimeUtility.h"
#include "game/utility/FormatUtility.h"
#include "game/utility/RandomUtil.h"

using namespace std::chrono;
using Torvane::Utility::FormatUtility;
using Torvane::Utility::Randomness::RandomUtil;
using Torvane::Utility::TimeOfDay::CooldownData;
using Torvane::Utility::TimeOfDay::DateTime;
using Torvane::Utility::TimeOfDay::DateTimeUtility;
using Torvane::Utility::TimeOfDay::TimeSpan;

namespace {

// Builds the day from calendar parts and adds the time as plain durations, so an hour of 25 would
// roll into the next day instead of being refused.
DateTime Utc(int y, unsigned m, unsigned d, int h = 0, int min = 0, int s = 0) {
    return DateTime{sys_days{year{y} / month{m} / day{d}}} + hours{h} + minutes{min} + seconds{s};
}

TEST(DateTimeUtility, ParsesOnlyTheExactFormat) {
    struct Case {
        const char* text;
        bool valid;
    };
    // Day comes before month and each field has a fixed width. 29/02 passes in 2024, a leap year,
    // and fails in 2023; hour 24, a missing seconds field and a trailing space are refused too.
    const Case cases[] = {
        {"31/12/2023 23:59:59", true},  {"01/02/2024 10:00:00", true},   {"29/02/2024 00:00:00", true},
        {"1/2/2024 10:00:00", false},   {"29/02/2023 00:00:00", false},  {"31/12/2023 24:00:00", false},
        {"31/12/2023 23:59", false},    {"31/12/2023 23:59:59 ", false}, {"", false},
        {"2023-12-31 23:59:59", false}, {"31/13/2023 10:00:00", false},  {"00/01/2023 10:00:00", false},
    };
    for (const Case& c : cases) {
        const DateTime parsed = DateTimeUtility::ParseDateTime(c.text, DateTimeUtility::FORMAT_DATE);
        EXPECT_EQ(parsed != DateTimeUtility::MinValue(), c.valid) << c.text;
        // Only accepted texts can round-trip: a refused one has become the minimum date and would
        // serialize as that.
        if (c.valid) {
            EXPECT_EQ(DateTimeUtility::SerializeDateTime(parsed), c.text);
        }
    }
    EXPECT_EQ(DateTimeUtility::ParseDateTime("31/12/2023 23:59:59"), Utc(2023, 12, 31, 23, 59, 59));
    EXPECT_EQ(
        DateTimeUtility::SerializeDateTime(Utc(2024, 3, 7, 5, 4, 3), DateTimeUtility::FORMAT_DATE_DAY_ONLY),
        "07/03/2024");
    // The minimum date has a text of its own, so parsing exactly that date could not be told from
    // a failure.
    EXPECT_EQ(DateTimeUtility::SerializeDateTime(DateTimeUtility::MinValue()), "01/01/0001 00:00:00");
}

TEST(DateTimeUtility, SpansRoundTripIncludingLongOnes) {
    struct Case {
        TimeSpan span;
        const char* text;
    };
    // Days take at least two digits but may grow, as 36500 does with five; hours, minutes and
    // seconds stay at two.
    const Case cases[] = {
        {days{1} + hours{2} + minutes{3} + seconds{4}, "01:02:03:04"},
        {TimeSpan::zero(), "00:00:00:00"},
        {days{DateTimeUtility::MAX_DAYS_DURATION}, "36500:00:00:00"},
        {hours{23} + minutes{59} + seconds{59}, "00:23:59:59"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateTimeUtility::SerializeTimeSpan(c.span), c.text);
        EXPECT_EQ(DateTimeUtility::ParseTimeSpan(c.text), c.span) << c.text;
    }
    // Zero is also the correct result for "00:00:00:00", so a caller cannot tell bad text from a
    // real zero span.
    for (const char* bad : {"", "1:02:03:04", "01:24:00:00", "01:02:03", "01:02:03:04:05", "aa:00:00:00"})
        EXPECT_EQ(DateTimeUtility::ParseTimeSpan(bad), TimeSpan::zero()) << bad;
}

TEST(CooldownData, ReportsRemainingTimeAndExpiry) {
    const DateTime start = Utc(2024, 5, 1, 12);
    // Runs from noon for 24 hours: after 23 hours one hour is left, and after 25 the remainder
    // stops at zero instead of going to minus one hour.
    const CooldownData day(start, days{1});
    TimeSpan remaining{};
    EXPECT_TRUE(day.IsValid());
    EXPECT_FALSE(day.HasExpired(start + hours{23}, remaining));
    EXPECT_EQ(remaining, hours{1});
    EXPECT_TRUE(day.HasExpired(start + hours{25}, remaining));
    EXPECT_EQ(remaining, TimeSpan::zero());

    // A default cool-down is invalid yet counts as expired, so something that was never started
    // does not block.
    const CooldownData never;
    EXPECT_FALSE(never.IsValid());
    EXPECT_TRUE(never.HasExpired(start, remaining));
    EXPECT_EQ(never.GetRemainingTime(start), TimeSpan::zero());

    // A one-digit day is not the stored format: the cool-down reads as never started.
    CooldownData oneDigit;
    oneDigit.fromDateString = "1/2/2024 10:00:00";
    oneDigit.duration = "01:00:00:00";
    EXPECT_FALSE(oneDigit.IsValid());
    // One hour after 1 February 10:00 lies inside the one-day duration, so a lenient parser would
    // report this cool-down as still running.
    EXPECT_TRUE(oneDigit.HasExpired(Utc(2024, 2, 1, 11)));

    // Unlike a default cool-down, this one is valid, and it has still expired.
    EXPECT_TRUE(CooldownData::ZERO().IsValid());
    EXPECT_TRUE(CooldownData::ZERO().HasExpired());
}

TEST(RandomUtil, WeightedChoice) {
    RandomUtil::Engine rng{42};
    const std::array<float, 3> single{0.0F, 1.0F, 0.0F};
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(RandomUtil::ChooseWeightedIndex(single, rng), 1);

    const std::array<float, 2> even{1.0F, 1.0F};
    int first = 0;
    for (int i = 0; i < 10000; ++i) first += RandomUtil::ChooseWeightedIndex(even, rng) == 0 ? 1 : 0;
    // With 10000 fair draws the standard deviation is 50, so the allowed 300 is six of them.
    EXPECT_NEAR(first, 5000, 300);

    // An empty list gives index -1, while the value-returning variant below throws for it, having
    // no value to hand back.
    EXPECT_EQ(RandomUtil::ChooseWeightedIndex(std::span<const float>{}, rng), -1);

    const std::array<int, 2> values{7, 9};
    const std::array<float, 3> three{1.0F, 1.0F, 1.0F};
    EXPECT_THROW(RandomUtil::ChooseWeightedValue<int>(values, three, rng), std::invalid_argument);
    EXPECT_THROW(RandomUtil::ChooseWeightedValue<int>({}, std::span<const float>{}, rng),
                 std::invalid_argument);
    // Weights can also come from a function of the value: 7 gets 0 and 9 gets 1, which leaves 9 as
    // the only possible pick.
    const std::function<float(const int&)> onlyNine = [](const int& v) { return v == 9 ? 1.0F : 0.0F; };
    EXPECT_EQ(RandomUtil::ChooseWeightedValue<int>(values, onlyNine, rng), 9);
}

TEST(RandomUtil, ATrailingZeroWeightIsNeverChosen) {
    RandomUtil::Engine rng{7};
    const std::array<float, 2> weights{0.3F, 0.0F};
    for (int i = 0; i < 100000; ++i) {
        // A draw of exactly 1.0 would scale to the full total of 0.3 and could run past index 0
        // onto the zero weight, so the upper bound is checked along with the choice.
        ASSERT_LT(RandomUtil::Uniform01(rng), 1.0);
        ASSERT_EQ(RandomUtil::ChooseWeightedIndex(weights, rng), 0);
    }
}

TEST(RandomUtil, InterpolatesBetweenClampedCurves) {
    // Ignores the time it is given, so the result depends on the three values alone and not on the
    // random draw.
    struct Flat {
        float value;
        float Evaluate(float) const { return value; }
    };
    RandomUtil::Engine rng{3};
    // The third curve gives the blend between the first two: 0.2 + (0.6 - 0.2) * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(RandomUtil::InterpolateMinMaxCurves(Flat{0.2F}, Flat{0.6F}, Flat{0.5F}, 0.0F, rng), 0.4F);
    // Values outside [0, 1] are clamped first.
    EXPECT_FLOAT_EQ(RandomUtil::InterpolateMinMaxCurves(Flat{-1.0F}, Flat{3.0F}, Flat{2.0F}, 0.0F, rng),
                    1.0F);
}

TEST(FormatUtility, NumbersAndRemainingTime) {
    EXPECT_EQ(FormatUtility::FormatNumber(0.1234567), "0.123457");
    EXPECT_EQ(FormatUtility::FormatNumber(12.0), "12.000000");
    // Stands in for the text lookup and returns the first letter of the key, which is where the d,
    // h, m and s below come from.
    const auto text = [](std::string_view key) { return std::string(1, key[0]); };
    // Two units are shown, starting from the largest, so the single minute is dropped.
    EXPECT_EQ(FormatUtility::FormatRemainingTime(days{2} + hours{5} + minutes{1}, text), "2d 5h");
    EXPECT_EQ(FormatUtility::FormatRemainingTime(hours{3} + minutes{4}, text), "3h 4m");
    EXPECT_EQ(FormatUtility::FormatRemainingTime(minutes{7} + seconds{9}, text), "7m 9s");
}

} // namespace
