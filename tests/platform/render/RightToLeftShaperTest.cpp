#include "platform/render/text/RightToLeftShaper.h"

#include "platform/core/Utf8.h"

#include <gtest/gtest.h>

namespace Torvane::Platform {
namespace {

std::u32string Shaped(const std::u32string& logical) {
    return DecodeUtf8(RightToLeftShaper::Shape(EncodeUtf8(logical))).codepoints;
}

TEST(RightToLeftShaperTest, ArabicBecomesJoinedFormsInVisualOrder) {
    struct Case {
        const char* name;
        std::u32string logical;
        std::u32string visual;
    };
    const Case cases[] = {
        // sin initial, lam-alef final ligature (its filler dropped), meem isolated; read right to left.
        {"salaam with lam-alef ligature", U"\u0633\u0644\u0627\u0645", U"\uFEE1\uFEFC\uFEB3"},
        // beh initial, teh medial, beh final.
        {"three joined letters", U"\u0628\u062A\u0628", U"\uFE90\uFE98\uFE91"},
        {"brackets mirror", U"(\u0628)", U"(\uFE8F)"},
        {"latin keeps its order", U"\u0628 abc", U"abc \uFE8F"},
        {"lines keep their order", U"\u0628\n\u062A", U"\uFE8F\n\uFE95"},
        {"empty", U"", U""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Shaped(c.logical), c.visual);
    }
}

TEST(RightToLeftShaperTest, InvalidBytesBecomeReplacementCharacters) {
    EXPECT_EQ(DecodeUtf8(RightToLeftShaper::Shape("\xFF")).codepoints, U"\uFFFD");
}

} // namespace
} // namespace Torvane::Platform
