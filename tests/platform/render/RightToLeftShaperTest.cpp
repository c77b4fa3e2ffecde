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

} // namespace
} // namespace Torvane::Platform
