#include "platform/render/text/RightToLeftShaper.h"

#include "platform/core/Utf8.h"
#include "platform/render/text/FontLibrary.h"
#include "platform/render/text/RichText.h"
#include "platform/render/text/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Torvane::Platform {
namespace {

std::u32string Shaped(const std::u32string& logical) {
    return DecodeUtf8(RightToLeftShaper::Shape(EncodeUtf8(logical))).codepoints;
}

struct ShapeCase {
    const char* name;
    std::u32string logical;
    std::u32string visual;
};

template <std::size_t N>
void ExpectShapes(const ShapeCase (&cases)[N]) {
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Shaped(c.logical), c.visual);
    }
}

TEST(RightToLeftShaperTest, ArabicBecomesJoinedFormsInVisualOrder) {
    const ShapeCase cases[] = {
        // sin initial, lam-alef final ligature (its filler dropped), meem isolated; read right to left.
        {"salaam with lam-alef ligature", U"\u0633\u0644\u0627\u0645", U"\uFEE1\uFEFC\uFEB3"},
        // beh initial, teh medial, beh final.
        {"three joined letters", U"\u0628\u062A\u0628", U"\uFE90\uFE98\uFE91"},
        {"brackets mirror", U"(\u0628)", U"(\uFE8F)"},
        {"latin keeps its order", U"\u0628 abc", U"abc \uFE8F"},
        {"lines keep their order", U"\u0628\n\u062A", U"\uFE8F\n\uFE95"},
        {"empty", U"", U""},
    };
    ExpectShapes(cases);
}

TEST(RightToLeftShaperTest, InvalidBytesBecomeReplacementCharacters) {
    EXPECT_EQ(DecodeUtf8(RightToLeftShaper::Shape("\xFF")).codepoints, U"\uFFFD");
}

// What a label reads from the shaped rich text: the characters in visual order, and for each the style or
// colour it is drawn with ("" when plain).
struct ReadBack {
    std::u32string text;
    std::vector<std::string> looks;
    int breakTags = 0;
};

ReadBack ReadShaped(std::string_view logicalRichText) {
    const RichText rich =
        ParseRichText(DecodeUtf8(RightToLeftShaper::ShapeRichText(logicalRichText)).codepoints);
    ReadBack back;
    for (const RichChar& c : rich.chars) {
        std::string look;
        for (const RichTag& tag : rich.spans[c.span])
            look += tag.kind == RichTag::Kind::Style ? "style:" + tag.styleName + ";" : "color;";
        back.text.push_back(c.cp);
        back.looks.push_back(look);
        back.breakTags += c.breakTag ? 1 : 0;
    }
    return back;
}

const std::u32string BEH = U"\u0628";
const std::u32string TEH_BEH = U"\u062A\u0628";

const std::u32string TEH_BEH_BEH = U"\u062A\u0628\u0628";

// Numbers and Latin words inside Arabic keep their own reading order and stand as one piece where the
// Arabic puts them: a leading sign stays with its number, separators inside it, a Latin word next to it.
TEST(RightToLeftShaperTest, NumbersAndLatinWordsReadLeftToRightInsideArabic) {
    const std::u32string first = Shaped(TEH_BEH);
    const std::u32string second = Shaped(TEH_BEH_BEH);
    const ShapeCase cases[] = {
        {"fraction", U"3/5", U"3/5"},
        {"signed number and Latin word", U"+12 Elo", U"+12 Elo"},
        {"negative number and Latin word", U"-12 Elo", U"-12 Elo"},
        {"time", U"12:30", U"12:30"},
        {"Arabic percent sign before", U"\u066A50", U"\u066A50"},
        {"percent sign after", U"50%", U"50%"},
        {"number in brackets", U"(3)", U"(3)"},
        {"letter and number", U"x3", U"x3"},
        {"thousands and a full stop", TEH_BEH + U" 1,500.", U".1,500 " + first},
        {"fraction after a word", TEH_BEH + U" 3/5", U"3/5 " + first},
        {"word, signed number with Latin word, word", TEH_BEH + U" +12 Elo " + TEH_BEH_BEH,
         second + U" +12 Elo " + first},
        {"two numbers apart read right to left", TEH_BEH + U" 3 " + TEH_BEH_BEH + U" 5",
         U"5 " + second + U" 3 " + first},
        {"two numbers and a space", U"3 5", U"5 3"},
        {"Latin word, Arabic word, number", U"Stockfish " + TEH_BEH + U" 12", U"12 " + first + U" Stockfish"},
        {"bracketed number after a word", TEH_BEH + U" (12)", U"(12) " + first},
        {"number with sign after a word", TEH_BEH + U" -3", U"-3 " + first},
        {"lines keep their order", U"3/5\n" + TEH_BEH + U" +12 Elo", U"3/5\n+12 Elo " + first},
        {"neutrals between Latin letters", TEH_BEH + U" {time_value}", U"{time_value} " + first},
        {"Latin words with punctuation", U"Stockfish, Elo " + TEH_BEH, first + U" Stockfish, Elo"},
    };
    ExpectShapes(cases);
}

// The game's own tags are read on the logical text: each shaped letter keeps the span of the letter it came
// from, and the tags wrap exactly those letters, whatever their visual place.
TEST(RightToLeftShaperTest, RichTextKeepsEachLetterInItsSpan) {
    struct Case {
        const char* name;
        std::u32string logical;
        std::u32string styled; // the logical letters inside the style, shaped alone as they join there
        std::string look;
    };
    const Case cases[] = {
        {"style at the end", BEH + U" <style=gold_text>" + TEH_BEH + U"</style>", TEH_BEH,
         "style:gold_text;"},
        {"quoted style at the start", U"<style=\"gold_text\">" + TEH_BEH + U"</style> " + BEH, TEH_BEH,
         "style:gold_text;"},
        {"style in the middle", BEH + U" <style=red_text>" + BEH + U"</style> " + TEH_BEH, BEH,
         "style:red_text;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::u32string plain;
        for (const RichChar& ch : ParseRichText(c.logical).chars) plain.push_back(ch.cp);
        const ReadBack back = ReadShaped(EncodeUtf8(c.logical));
        EXPECT_EQ(back.text, Shaped(plain)); // shaped as if the tags were not there
        std::u32string styled;
        for (std::size_t i = 0; i < back.text.size(); ++i) {
            if (!back.looks[i].empty()) {
                EXPECT_EQ(back.looks[i], c.look);
                styled.push_back(back.text[i]);
            }
        }
        EXPECT_EQ(styled, Shaped(c.styled));
    }
    // A span across a line break keeps the break inside it; lines keep their order.
    const ReadBack lines =
        ReadShaped(EncodeUtf8(U"<style=gold_text>" + BEH + U"<br>" + TEH_BEH + U"</style>"));
    EXPECT_EQ(lines.text, Shaped(BEH + U"\n" + TEH_BEH));
    EXPECT_EQ(lines.breakTags, 1);
    for (const std::string& look : lines.looks) EXPECT_EQ(look, "style:gold_text;");
}

// Text that reorders or mirrors into the shape of a tag stays text: no colour, no style, no extra line.
TEST(RightToLeftShaperTest, ReorderedTextNeverReadsAsATag) {
    constexpr std::string_view ZWS = "\xE2\x80\x8B";
    const std::string word = EncodeUtf8(TEH_BEH);
    const std::string cases[] = {
        word + " br>r> " + word, // mirrors into "<br>r"
        word + " <" + std::string(ZWS) + "color=#FF0000>red<" + std::string(ZWS) + "/color> " + word,
        word + " <" + std::string(ZWS) + "br> " + word,
        word + " >elyts/<" + word + ">txet_dlog=elyts< " + word, // a tag written backwards
        word + " <b>" + word,
    };
    for (const std::string& logical : cases) {
        SCOPED_TRACE(logical);
        const ReadBack back = ReadShaped(logical);
        EXPECT_EQ(back.breakTags, 0);
        EXPECT_EQ(std::count(back.text.begin(), back.text.end(), U'\n'), 0);
        for (const std::string& look : back.looks) EXPECT_EQ(look, "");
        // The label draws it with no styled run and no glyph missing (the zero-width space has one).
        const TextLayoutResult layout =
            LayoutText(FontLibrary::Shared(), RightToLeftShaper::ShapeRichText(logical), TextSettings{}, {});
        EXPECT_EQ(layout.lineCount, 1);
        EXPECT_EQ(layout.missingGlyphs, 0);
        for (const TextRun& run : layout.runs) EXPECT_FALSE(run.styled) << run.text;
    }
    // Plain text without tags comes out as the plain shaper gives it.
    EXPECT_EQ(RightToLeftShaper::ShapeRichText(word + " (" + word + ")"),
              RightToLeftShaper::Shape(word + " (" + word + ")"));
}

// The same order in rich text, with the tags still wrapping their characters.
TEST(RightToLeftShaperTest, RichTextKeepsNumbersInReadingOrder) {
    const std::u32string first = Shaped(TEH_BEH);
    struct Case {
        const char* name;
        std::u32string logical;
        std::u32string visual;
        std::u32string styled;
        int breaks;
    };
    const Case cases[] = {
        {"styled number before a word", U"<style=gold_text>12</style> " + TEH_BEH, first + U" 12", U"12", 0},
        {"styled signed number and Latin word", TEH_BEH + U" <style=gold_text>+3</style> Elo",
         U"+3 Elo " + first, U"+3", 0},
        {"styled fraction", TEH_BEH + U" <color=#FF0000>3/5</color>", U"3/5 " + first, U"3/5", 0},
        {"break between lines", U"3/5<br>" + TEH_BEH + U" +12 Elo", U"3/5\n+12 Elo " + first, U"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadBack back = ReadShaped(EncodeUtf8(c.logical));
        EXPECT_EQ(back.text, c.visual);
        EXPECT_EQ(back.breakTags, c.breaks);
        std::u32string styled;
        for (std::size_t i = 0; i < back.text.size(); ++i)
            if (!back.looks[i].empty()) styled.push_back(back.text[i]);
        EXPECT_EQ(styled, c.styled);
    }
}

} // namespace
} // namespace Torvane::Platform
