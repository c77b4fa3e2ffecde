/*
 * Checks UTF-8 decoding and encoding with well-formed and broken byte sequences. Decoding does not
 * stop at an error: it puts in U+FFFD, goes on, and reports the damage through the valid flag.
 */
#include "platform/core/Utf8.h"

#include <gtest/gtest.h>

namespace Torvane::Platform {
namespace {

TEST(Utf8Test, DecodesValidTextAndReplacesEachBadSequence) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
        bool valid;
    };
    // Each bad byte costs one U+FFFD, and decoding resumes at the next byte. C0 AF would give 2F,
    // which fits in one byte, so two bytes are too many; ED A0 80 would give D800, and F4 90 80 80
    // would give 110000.
    const Case cases[] = {
        {"ascii", "ab", U"ab", true},
        {"two to four bytes", "\xC3\xA9\xE0\xA4\x95\xF0\x9F\x98\x80", U"\u00E9\u0915\U0001F600", true},
        {"lone continuation", "a\x80z", U"a\uFFFDz", false},
        {"truncated at end", "a\xE0\xA4", U"a\uFFFD\uFFFD", false},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD", false},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedText d = DecodeUtf8(c.bytes);
        EXPECT_EQ(d.codepoints, c.expected);
        EXPECT_EQ(d.valid, c.valid);
    }
}

TEST(Utf8Test, EncodingRoundTripsAndRefusesSurrogates) {
    const std::u32string text = U"x\u00E9\u0915\u4E2D\U0001F600";
    EXPECT_EQ(DecodeUtf8(EncodeUtf8(text)).codepoints, text);
    EXPECT_EQ(EncodeUtf8(U"\xD800"), "\xEF\xBF\xBD");
}

} // namespace
} // namespace Torvane::Platform
