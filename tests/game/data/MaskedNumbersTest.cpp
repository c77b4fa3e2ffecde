/*
 * Checks the number types that keep a value as an offset and a masked half, where the real value
 * is the stored half minus the offset. The tests go through construction, arithmetic, clamping and
 * a JSON round trip, and FromStored supplies fixed pairs where the random mask would hide the
 * numbers. Integers must saturate instead of wrapping, and floats must stay finite, so that every
 * result can be written to a save file and read back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "game/data/security/SafeBool.h"
#include "game/data/security/SafeFloat.h"
#include "game/data/security/SafeInt.h"
#include "platform/io/Json.h"

using Torvane::Data::Security::SafeBool;
using Torvane::Data::Security::SafeFloat;
using Torvane::Data::Security::SafeInt;

namespace {

constexpr std::int32_t MAX = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t MIN = std::numeric_limits<std::int32_t>::min();

// Two objects holding the same 5 should normally differ in memory, since each draws its own
// offset.
TEST(SafeInt, MasksEveryAssignmentFreshly) {
    bool differed = false;
    // Two random offsets may be equal by chance, so up to 20 pairs are tried and one differing
    // pair is enough.
    for (int i = 0; i < 20 && !differed; ++i) {
        const SafeInt a(5);
        const SafeInt b(5);
        EXPECT_EQ(a.GetValue(), 5);
        EXPECT_EQ(b.GetValue(), 5);
        EXPECT_NE(a.StoredValue(), 5);
        differed = a.Offset() != b.Offset();
    }
    EXPECT_TRUE(differed);
    // 20005 - 20000 = 5, the same pair the save-file tests store in JSON.
    EXPECT_EQ(SafeInt::FromStored(20000, 20005).GetValue(), 5);
    // A value masked past the int32 maximum wraps in the file and still reads right.
    const SafeInt nearMax(MAX - 1);
    EXPECT_EQ(nearMax.GetValue(), MAX - 1);
    // Adding the positive offset passes the maximum and wraps to a negative number: with an offset
    // of 20000, MAX - 1 would be stored as MIN + 19998. The subtraction on reading wraps back.
    EXPECT_LT(nearMax.StoredValue(), 0);
}

// Results beyond the int32 range stop at the nearest bound. Division truncates toward zero (-7 / 2
// is -3), division by zero gives 0, and MIN / -1, whose true result is one above MAX, gives MAX.
TEST(SafeInt, ArithmeticTable) {
    struct Case {
        char op;
        std::int32_t a;
        std::int32_t b;
        std::int32_t expected;
    };
    const Case cases[] = {
        {'+', 2, 3, 5},     {'-', 2, 3, -1},     {'*', -4, 6, -24},      {'/', 7, 2, 3},
        {'/', -7, 2, -3},   {'/', 7, 0, 0},      {'+', MAX, 1, MAX},     {'-', MIN, 1, MIN},
        {'*', MAX, 2, MAX}, {'/', MIN, -1, MAX}, {'+', MAX - 1, 5, MAX},
    };
    for (const Case& c : cases) {
        const SafeInt a(c.a);
        const SafeInt b(c.b);
        SafeInt r;
        switch (c.op) {
        case '+': r = a + b; break;
        case '-': r = a - b; break;
        case '*': r = a * b; break;
        default: r = a / b; break;
        }
        EXPECT_EQ(r.GetValue(), c.expected) << c.a << c.op << c.b;
    }
    // Halves round to the even neighbour: 2.5 goes to 2, 3.5 to 4 and -2.5 to -2.
    EXPECT_EQ(SafeInt(2.5F).GetValue(), 2);
    EXPECT_EQ(SafeInt(3.5F).GetValue(), 4);
    EXPECT_EQ(SafeInt(-2.5F).GetValue(), -2);
    // A float far outside the integer range is held at the bound, where a plain cast would be
    // undefined.
    EXPECT_EQ(SafeInt(1e20F).GetValue(), MAX);
    EXPECT_EQ(SafeInt(12).ToString(), "12");
    SafeInt disposed(9);
    // A disposed number can still be read and then gives 0.
    disposed.Dispose();
    EXPECT_EQ(disposed.GetValue(), 0);
}

TEST(SafeBoolAndFloat, ReadTheirPairs) {
    // False means that both halves are equal; a difference of any size reads as true, so 3001 and
    // 3002 both count.
    EXPECT_FALSE(SafeBool::FromStored(3000, 3000).GetValue());
    EXPECT_TRUE(SafeBool::FromStored(3000, 3001).GetValue());
    EXPECT_TRUE(SafeBool::FromStored(3000, 3002).GetValue());
    EXPECT_TRUE(SafeBool(true).GetValue());
    EXPECT_FALSE(SafeBool(false).GetValue());
    EXPECT_EQ(SafeBool(true).ToString(), "True");
    // Equality compares what the pairs mean: this one differs by 2 and has another offset, yet
    // both are true.
    EXPECT_TRUE(SafeBool(true).Equals(SafeBool::FromStored(10, 12)));

    EXPECT_FLOAT_EQ(SafeFloat(1.5F).GetValue(), 1.5F);
    EXPECT_FLOAT_EQ((SafeFloat(1.5F) * SafeFloat(2.0F)).GetValue(), 3.0F);
    EXPECT_FLOAT_EQ(SafeFloat::FromStored(100.0F, 101.25F).GetValue(), 1.25F);
}

} // namespace

namespace {

constexpr float FMAX = std::numeric_limits<float>::max();

// A value already inside the range keeps its very pair, offset included. Outside it, the result is
// the bound that was crossed.
TEST(SafeInt, ClampedKeepsAnInRangePairAndRemasksTheBound) {
    const SafeInt stored = SafeInt::FromStored(20000, 20005);
    const SafeInt same = stored.Clamped(0, 10);
    EXPECT_EQ(same.Offset(), 20000);
    EXPECT_EQ(same.StoredValue(), 20005);
    struct Case {
        std::int32_t real;
        std::int32_t expected;
    };
    // The bounds themselves belong to the range, and MIN and MAX check that comparing extreme
    // values does not overflow.
    for (const Case c : {Case{-5, 0}, Case{MIN, 0}, Case{11, 10}, Case{MAX, 10}, Case{0, 0}, Case{10, 10}}) {
        EXPECT_EQ(SafeInt(c.real).Clamped(0, 10).GetValue(), c.expected) << c.real;
    }
}

// Infinite and NaN results stay finite numbers (the largest float of their sign, NaN as 0), so that they are
// never written as null and lost on the next load.
TEST(SafeFloat, StaysFiniteInMemoryAndInTheFile) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        SafeFloat number;
        float expected;
    };
    // The last overflow case lies in the pair itself: FMAX - (-FMAX) exceeds a float when it is
    // unmasked, so the reading must be limited as well as the arithmetic.
    const Case cases[] = {
        {SafeFloat(inf), FMAX},
        {SafeFloat(-inf), -FMAX},
        {SafeFloat(std::numeric_limits<float>::quiet_NaN()), 0.0F},
        {SafeFloat(1.0F) / SafeFloat(0.0F), FMAX},
        {SafeFloat(-1.0F) / SafeFloat(0.0F), -FMAX},
        {SafeFloat(0.0F) / SafeFloat(0.0F), 0.0F},
        {SafeFloat(FMAX) * SafeFloat(2.0F), FMAX},
        {SafeFloat(FMAX) - SafeFloat(-FMAX), FMAX},
        {SafeFloat::FromStored(-FMAX, FMAX), FMAX},
        {SafeFloat(2.5F), 2.5F},
    };
    for (const Case& c : cases) {
        // Compared exactly, since a limited result has to be the largest float itself and not
        // something close to it.
        EXPECT_EQ(c.number.GetValue(), c.expected);
        const std::string text = Torvane::Platform::Json::WriteText(c.number);
        EXPECT_EQ(text.find("null"), std::string::npos) << text;
        // Starts from a default number, so what it holds after the overlay has come from the text.
        SafeFloat back;
        ASSERT_TRUE(Torvane::Platform::Json::OverlayText(text, back, "test"));
        EXPECT_EQ(back.GetValue(), c.number.GetValue()) << text;
    }
    // A stored half beyond a float's range reads as the largest float; a missing or null half keeps the pair.
    SafeFloat read(1.5F);
    ASSERT_TRUE(Torvane::Platform::Json::OverlayText(R"({"offset":0,"value":1e300})", read, "test"));
    EXPECT_EQ(read.GetValue(), FMAX);
    // A missing, null or wrongly typed half makes the whole pair unusable. Taking only the good
    // half would combine it with the old other half and give a wrong number. The overlay still
    // succeeds.
    for (const char* text :
         {R"({"offset":5})", R"({"offset":null,"value":7})", R"({"value":"x","offset":1})"}) {
        SafeFloat kept(1.5F);
        ASSERT_TRUE(Torvane::Platform::Json::OverlayText(text, kept, "test"));
        EXPECT_FLOAT_EQ(kept.GetValue(), 1.5F) << text;
    }
}

} // namespace
