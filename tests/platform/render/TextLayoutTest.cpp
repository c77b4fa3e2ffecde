#include "platform/render/text/TextLayout.h"

#include "platform/render/Texture.h"
#include "platform/render/text/FontLibrary.h"
#include "platform/render/text/TextRasterizer.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <set>

namespace Torvane::Platform {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    FontLibrary& fonts = FontLibrary::Shared();
};

TEST_F(TextLayoutTest, DefaultFacesCoverEveryScriptOfTheGame) {
    ASSERT_EQ(fonts.FaceCount(), 5);
    EXPECT_EQ(fonts.FaceFor(U'A', 0), 0);
    EXPECT_EQ(fonts.Face(fonts.FaceFor(0xFEB3, 0)).script, "Arab");
    EXPECT_EQ(fonts.Face(fonts.FaceFor(0x0915, 0)).script, "Deva");
    EXPECT_EQ(fonts.Face(fonts.FaceFor(0x4E2D, 0)).script, "Hani");
    EXPECT_EQ(fonts.Face(fonts.FaceFor(0xCCB4, 0)).script, "Hang");
    // A run keeps its face for glyphs that face also has.
    EXPECT_EQ(fonts.FaceFor(U' ', fonts.FaceFor(0x0915, 0)), fonts.FaceFor(0x0915, 0));
}

TEST_F(TextLayoutTest, MeasuredSizeIsStableAndGrowsWithTheFont) {
    TextSettings s;
    s.fontSize = 40;
    const auto a = LayoutText(fonts, "Checkmate in two", s, {});
    const auto b = LayoutText(fonts, "Checkmate in two", s, {});
    EXPECT_GT(a.width, 100.0f);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.lineCount, 1);
    s.fontSize = 80;
    const auto big = LayoutText(fonts, "Checkmate in two", s, {});
    EXPECT_NEAR(big.width, a.width * 2, a.width * 0.1f);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndBetweenCjkCharacters) {
    TextSettings s;
    s.fontSize = 30;
    const float oneWord = LayoutText(fonts, "Checkmate", s, {}).width;
    const auto wrapped = LayoutText(fonts, "Checkmate Checkmate Checkmate", s, {oneWord * 1.5f, 0});
    EXPECT_EQ(wrapped.lineCount, 3);
    EXPECT_LE(wrapped.width, oneWord * 1.5f);
    const auto forced = LayoutText(fonts, "a\nb<br>c", s, {});
    EXPECT_EQ(forced.lineCount, 3);
    const float cjk = LayoutText(fonts, "\xE4\xB8\xAD", s, {}).width;
    EXPECT_EQ(
        LayoutText(fonts, "\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD", s, {cjk * 2.5f, 0}).lineCount,
        2);
    s.wordWrap = false;
    EXPECT_EQ(LayoutText(fonts, "Checkmate Checkmate Checkmate", s, {oneWord, 0}).lineCount, 1);
}

TEST_F(TextLayoutTest, MixedScriptsDrawEveryGlyphFromSomeFont) {
    TextSettings s;
    s.fontSize = 32;
    // Latin, Chinese, Japanese kana, Korean, Devanagari (with a conjunct), Greek, Cyrillic, shaped Arabic.
    const auto r =
        LayoutText(fonts,
                   "Chess \xE8\xB1\xA1\xE6\xA3\x8B \xE3\x83\x81\xE3\x82\xA7\xE3\x82\xB9 "
                   "\xEC\xB2\xB4\xEC\x8A\xA4 \xE0\xA4\xB6\xE0\xA4\xA4\xE0\xA4\xB0\xE0\xA4\x82\xE0\xA4\x9C "
                   "\xCE\xA3\xCE\xBA \xD0\xA8\xD0\xB0 \xEF\xBB\xA1\xEF\xBB\xBC\xEF\xBA\xB3",
                   s, {});
    EXPECT_EQ(r.missingGlyphs, 0);
    EXPECT_FALSE(r.invalidUtf8);
    std::set<int> faces;
    for (const TextRun& run : r.runs) {
        faces.insert(run.face);
        const auto image = RasterizeRun(fonts, run);
        ASSERT_TRUE(image) << run.text;
        EXPECT_GT(image->Width(), 0);
    }
    EXPECT_EQ(faces.size(), 5u);
}

TEST_F(TextLayoutTest, BadInputBecomesReplacementGlyphs) {
    TextSettings s;
    const auto invalid = LayoutText(fonts, "ok\xFF", s, {});
    EXPECT_TRUE(invalid.invalidUtf8);
    ASSERT_FALSE(invalid.runs.empty());
    EXPECT_EQ(invalid.runs.back().text.substr(invalid.runs.back().text.size() - 3), "\xEF\xBF\xBD");
    // A private-use character that no font of the game has.
    const auto missing = LayoutText(fonts, "a\xF3\xB0\x80\x80", s, {});
    EXPECT_EQ(missing.missingGlyphs, 1);
    EXPECT_EQ(missing.runs.back().text, "a\xEF\xBF\xBD");
}

TEST_F(TextLayoutTest, RichTextStylesColourTheirSpans) {
    TextSettings s;
    s.color = {1, 1, 1, 0.5f};
    const auto r =
        LayoutText(fonts, "Win <style=\"gold_text\">3 hints</style> <color=#FF0000>now</color> <b>x", s, {});
    ASSERT_EQ(r.runs.size(), 5u);
    EXPECT_EQ(r.runs[0].text, "Win ");
    EXPECT_EQ(r.runs[1].text, "3 hints");
    Color gold = TextStyleSheet::Default().Find("gold_text")->color;
    gold.a = 0.5f;
    EXPECT_EQ(r.runs[1].color, gold);
    EXPECT_EQ(r.runs[2].text, " ");
    EXPECT_EQ(r.runs[3].text, "now");
    EXPECT_EQ(r.runs[3].color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(r.runs[4].text, " <b>x");
    EXPECT_GT(r.runs[1].x, r.runs[0].x);
    s.richText = false;
    EXPECT_EQ(LayoutText(fonts, "<b>x", s, {}).runs.at(0).text, "<b>x");
}

TEST_F(TextLayoutTest, AlignsInsideTheBoxAndFitsTheLargestSize) {
    TextSettings s;
    s.fontSize = 30;
    s.horizontal = HorizontalAlignment::Center;
    s.vertical = VerticalAlignment::Bottom;
    const auto r = LayoutText(fonts, "Draw", s, {400, 200});
    ASSERT_EQ(r.runs.size(), 1u);
    EXPECT_NEAR(r.runs[0].x, (400 - r.width) / 2, 0.01f);
    EXPECT_NEAR(r.runs[0].y + r.runs[0].height, 200, 1.0f);

    s.horizontal = HorizontalAlignment::Left;
    const int fitted = FitFontSize(fonts, "Stalemate", s, {300, 100}, 10, 200);
    s.fontSize = static_cast<float>(fitted);
    EXPECT_LE(LayoutText(fonts, "Stalemate", s, {300, 100}).width, 300.5f);
    s.fontSize = static_cast<float>(fitted + 1);
    const auto over = LayoutText(fonts, "Stalemate", s, {300, 100});
    EXPECT_TRUE(over.width > 300.5f || over.height > 100.5f);
    EXPECT_EQ(FitFontSize(fonts, "Stalemate", s, {1, 1}, 10, 200), 10);
}

TEST_F(TextLayoutTest, LineSpacingMovesLaterLines) {
    TextSettings s;
    s.fontSize = 20;
    const auto normal = LayoutText(fonts, "a\nb", s, {});
    s.lineSpacing = 50;
    const auto spaced = LayoutText(fonts, "a\nb", s, {});
    EXPECT_NEAR(spaced.runs[1].y - normal.runs[1].y, 10.0f, 0.01f);
    EXPECT_EQ(spaced.runs[0].y, normal.runs[0].y);
}

} // namespace
} // namespace Torvane::Platform
