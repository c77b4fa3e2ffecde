/*
 * Checks text layout from a UTF-8 string to positioned runs: which face serves a character, where
 * lines break, how tags colour their spans, how runs align in a box and which font size fits it.
 * Box widths for the wrapping tests are mostly derived from widths the layout itself measured, so
 * the expected breaks follow the fonts in use. For Arabic, the helpers shape a sentence into
 * visual order, rebuild the laid-out lines from their runs and map each shaped word back to its
 * logical spelling, which lets wrapping be checked in reading order.
 */
#include "platform/render/text/TextLayout.h"

#include "platform/core/Utf8.h"
#include "platform/render/Texture.h"
#include "platform/render/text/FontLibrary.h"
#include "platform/render/text/RightToLeftShaper.h"
#include "platform/render/text/TextRasterizer.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Torvane::Platform {
namespace {

// The text of each laid-out line, top line first; for left-aligned layouts (every line starts at x = 0).
std::vector<std::string> LinesOf(const TextLayoutResult& layout) {
    std::vector<std::string> lines;
    for (const TextRun& run : layout.runs) {
        // A run at x = 0 opens a new line and any other run continues the current one, so runs at
        // 0, 80 and 0 give two lines. The empty() check keeps back() valid if the first run starts
        // elsewhere.
        if (lines.empty() || run.x <= 0.0f) lines.emplace_back();
        lines.back() += run.text;
    }
    return lines;
}

std::vector<std::u32string> SplitAtSpaces(std::u32string_view text) {
    std::vector<std::u32string> words;
    std::size_t start = 0;
    // When no space is left, find returns npos and min turns it into the text's size, so the last
    // word is cut there and start moves past the end, which stops the loop. For "ab  c" the result
    // is "ab" and "c": the empty stretch between the two spaces fails space > start.
    while (start <= text.size()) {
        const std::size_t space = std::min(text.find(U' ', start), text.size());
        if (space > start) words.emplace_back(text.substr(start, space - start));
        start = space + 1;
    }
    return words;
}

// "The king moves one step every turn", six Arabic words in logical order.
const std::vector<std::u32string> ARABIC_WORDS = {U"\u0627\u0644\u0645\u0644\u0643",
                                                  U"\u064A\u062A\u062D\u0631\u0643",
                                                  U"\u062E\u0637\u0648\u0629",
                                                  U"\u0648\u0627\u062D\u062F\u0629",
                                                  U"\u0643\u0644",
                                                  U"\u062F\u0648\u0631"};

std::string ShapedArabicSentence() {
    std::u32string logical;
    // The words are joined in logical order first and shaped as one sentence, so the visual order
    // covers the whole line and not just the letters inside each word.
    for (const std::u32string& word : ARABIC_WORDS) logical += (logical.empty() ? U"" : U" ") + word;
    return RightToLeftShaper::Shape(EncodeUtf8(logical));
}

// Reads laid-out visual lines as a reader of Arabic does: top line first, each line right to left, and
// returns the logical words met.
std::vector<std::u32string> ReadRightToLeft(const std::vector<std::string>& lines) {
    // Shaping changes the code points, so a word met on a line can't be compared with ARABIC_WORDS
    // directly. Each word is shaped alone and its shaped form becomes the key to the logical
    // spelling. This works because Arabic letters don't join across a space.
    std::map<std::u32string, std::u32string> logicalOf;
    for (const std::u32string& word : ARABIC_WORDS)
        logicalOf[DecodeUtf8(RightToLeftShaper::Shape(EncodeUtf8(word))).codepoints] = word;
    std::vector<std::u32string> read;
    for (const std::string& line : lines) {
        std::vector<std::u32string> visual = SplitAtSpaces(DecodeUtf8(line).codepoints);
        // In visual order the rightmost word is read first, so walking backwards restores the
        // reading order. An unknown word becomes "?", which makes a comparison with ARABIC_WORDS
        // fail where a dropped word could be harder to trace.
        for (auto it = visual.rbegin(); it != visual.rend(); ++it)
            read.push_back(logicalOf.contains(*it) ? logicalOf[*it] : U"?");
    }
    return read;
}

class TextLayoutTest : public ::testing::Test {
protected:
    FontLibrary& fonts = FontLibrary::Shared();
};

TEST_F(TextLayoutTest, DefaultFacesCoverEveryScriptOfTheGame) {
    ASSERT_EQ(fonts.FaceCount(), 5);
    // The second argument is the face the current run uses. Starting from face 0, a Latin letter
    // stays there, while the Arabic form, Devanagari letter, Chinese ideograph and Hangul syllable
    // below must each lead to the face with their script tag.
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
    // Exact float equality is meant here: the same input laid out twice must give the same
    // numbers, not merely close ones.
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.lineCount, 1);
    s.fontSize = 80;
    const auto big = LayoutText(fonts, "Checkmate in two", s, {});
    // Double the size should give about double the width. The tolerance is a tenth of the smaller
    // width: if that is 300, the larger may lie between 570 and 630.
    EXPECT_NEAR(big.width, a.width * 2, a.width * 0.1f);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndBetweenCjkCharacters) {
    TextSettings s;
    s.fontSize = 30;
    const float oneWord = LayoutText(fonts, "Checkmate", s, {}).width;
    // One word fits into a box of one and a half words and two don't, so three words need three
    // lines. The box height of 0 doesn't limit the number of lines.
    const auto wrapped = LayoutText(fonts, "Checkmate Checkmate Checkmate", s, {oneWord * 1.5f, 0});
    EXPECT_EQ(wrapped.lineCount, 3);
    EXPECT_LE(wrapped.width, oneWord * 1.5f);
    // The empty box gives no width to wrap at, so these three lines come only from the newline and
    // the <br> tag.
    const auto forced = LayoutText(fonts, "a\nb<br>c", s, {});
    EXPECT_EQ(forced.lineCount, 3);
    // One ideograph is measured to build a box 2.5 characters wide. Two fit on a line, so four
    // characters without a space between them must split two and two.
    const float cjk = LayoutText(fonts, "\xE4\xB8\xAD", s, {}).width;
    EXPECT_EQ(
        LayoutText(fonts, "\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD", s, {cjk * 2.5f, 0}).lineCount,
        2);
    // With wrapping off, a box only one word wide must no longer break the text.
    s.wordWrap = false;
    EXPECT_EQ(LayoutText(fonts, "Checkmate Checkmate Checkmate", s, {oneWord, 0}).lineCount, 1);
}

// A wrapped line is as wide as it is drawn, never wider than the box, at every width: its words measured
// one by one can add up to a little less than the whole line. (The widest word here is narrower than 450.)
TEST_F(TextLayoutTest, WrappedLinesNeverOverflowTheBox) {
    TextSettings s;
    s.fontSize = 35;
    // The last text is made of pairs such as AV, To and Yo, which fonts commonly kern. Spacing
    // between neighbouring glyphs is what can make a whole line differ from the sum of its
    // separately measured parts.
    const char* texts[] = {
        "\xD0\x98\xD0\xB7\xD0\xBB\xD0\xB5\xD0\xB7\xD0\xB5 \xD0\xBD\xD0\xBE\xD0\xB2\xD0\xB0 "
        "\xD0\xB2\xD0\xB5\xD1\x80\xD1\x81\xD0\xB8\xD1\x8F \xD0\xBD\xD0\xB0 Torvane Chess.",
        "Fr\xC3\xA5n och med nu v\xC3\xA4ljs annonserna du ser inte l\xC3\xA4ngre utifr\xC3\xA5n dina "
        "intressen. Du kan sl\xC3\xA5 p\xC3\xA5 dem igen i integritetsalternativen.",
        "\xC3\x88 uscita una nuova versione di Torvane Chess. Aggiorna il gioco per continuare a giocare.",
        "AVAVAV To Ty Te Wa We Yo LT. AV, To. Yo-Wa.",
    };
    // Steps of 7 from 450 to 996 try 79 widths for each text, so the line ends fall at many
    // different places.
    for (const char* text : texts)
        for (float width = 450.0f; width <= 1000.0f; width += 7.0f) {
            const auto wrapped = LayoutText(fonts, text, s, {width, 0});
            EXPECT_LE(wrapped.width, width) << text << " at " << width;
        }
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
        // This is an ASSERT because the next check dereferences the image.
        ASSERT_TRUE(image) << run.text;
        EXPECT_GT(image->Width(), 0);
    }
    // Five is also the face count checked in the first test, so this one string draws on every
    // face. Greek and Cyrillic add no sixth: they come from one of the same five.
    EXPECT_EQ(faces.size(), 5u);
}

TEST_F(TextLayoutTest, BadInputBecomesReplacementGlyphs) {
    TextSettings s;
    // The byte 0xFF can't occur in valid UTF-8. It is laid out as U+FFFD, whose UTF-8 form is the
    // three bytes EF BF BD, which is why the last three bytes of the run are compared below.
    const auto invalid = LayoutText(fonts, "ok\xFF", s, {});
    EXPECT_TRUE(invalid.invalidUtf8);
    ASSERT_FALSE(invalid.runs.empty());
    EXPECT_EQ(invalid.runs.back().text.substr(invalid.runs.back().text.size() - 3), "\xEF\xBF\xBD");
    // A private-use character that no font of the game has.
    const auto missing = LayoutText(fonts, "a\xF3\xB0\x80\x80", s, {});
    // Well-formed text without a glyph is counted here, unlike the broken byte above, which sets
    // invalidUtf8. The replacement is written into the run's text, so callers can't read the
    // original character back from it.
    EXPECT_EQ(missing.missingGlyphs, 1);
    EXPECT_EQ(missing.runs.back().text, "a\xEF\xBF\xBD");
}

TEST_F(TextLayoutTest, RichTextStylesColourTheirSpans) {
    TextSettings s;
    // The alpha of 0.5 shows how colours combine: a tag sets red, green and blue, while the spans
    // still come out with the alpha of the settings.
    s.color = {1, 1, 1, 0.5f};
    const auto r =
        LayoutText(fonts, "Win <style=\"gold_text\">3 hints</style> <color=#FF0000>now</color> <b>x", s, {});
    // Each change of colour starts a new run, so even the single space between the two tags is a
    // run of its own. The unknown <b> stays in the text as plain characters and splits nothing.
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
    // Centring splits the free width in half: a text 80 wide in the 400 box would start at 160.
    EXPECT_NEAR(r.runs[0].x, (400 - r.width) / 2, 0.01f);
    // y grows downwards, so the run's top plus its height must reach the lower edge of the box at
    // 200.
    EXPECT_NEAR(r.runs[0].y + r.runs[0].height, 200, 1.0f);

    s.horizontal = HorizontalAlignment::Left;
    // Two layouts prove that the result is the largest size that fits: the fitted size stays
    // within the box, and one size more goes over in width or height. Half a unit is allowed on
    // both sides of that comparison.
    const int fitted = FitFontSize(fonts, "Stalemate", s, {300, 100}, 10, 200);
    s.fontSize = static_cast<float>(fitted);
    EXPECT_LE(LayoutText(fonts, "Stalemate", s, {300, 100}).width, 300.5f);
    s.fontSize = static_cast<float>(fitted + 1);
    const auto over = LayoutText(fonts, "Stalemate", s, {300, 100});
    EXPECT_TRUE(over.width > 300.5f || over.height > 100.5f);
    // Nothing fits a 1 by 1 box, and the search then returns its lower limit of 10, so a returned
    // size alone doesn't prove that the text fits.
    EXPECT_EQ(FitFontSize(fonts, "Stalemate", s, {1, 1}, 10, 200), 10);
}

TEST_F(TextLayoutTest, LineSpacingMovesLaterLines) {
    TextSettings s;
    s.fontSize = 20;
    const auto normal = LayoutText(fonts, "a\nb", s, {});
    s.lineSpacing = 50;
    const auto spaced = LayoutText(fonts, "a\nb", s, {});
    // At font size 20 a spacing of 50 adds 10, that is 50 hundredths of the size. Each line is a
    // single run here, so runs[1] is the second line, and the first must stay in place.
    EXPECT_NEAR(spaced.runs[1].y - normal.runs[1].y, 10.0f, 0.01f);
    EXPECT_EQ(spaced.runs[0].y, normal.runs[0].y);
}

TEST_F(TextLayoutTest, ShapedRightToLeftParagraphWrapsFromItsEnd) {
    TextSettings s;
    s.fontSize = 30;
    const std::string sentence = ShapedArabicSentence();
    float widestWord = 0.0f;
    for (const std::u32string& word : ARABIC_WORDS)
        widestWord =
            std::max(widestWord, LayoutText(fonts, RightToLeftShaper::Shape(EncodeUtf8(word)), s, {}).width);
    for (const float factor : {1.0f, 1.6f, 2.5f}) {
        SCOPED_TRACE(factor);
        // The widest word sets the smallest box, so no word is wider than its line. The extra unit
        // leaves room for rounding, and the larger factors put several words on a line.
        const Vector2 box{widestWord * factor + 1.0f, 0.0f};
        const TextLayoutResult layout = LayoutText(fonts, sentence, s, box);
        const std::vector<std::string> lines = LinesOf(layout);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(layout.lineCount, static_cast<int>(lines.size()));
        // Cutting the visual string from its left would put the end of the sentence on the top
        // line, and the words would then be read in the wrong order.
        EXPECT_EQ(ReadRightToLeft(lines), ARABIC_WORDS);
        EXPECT_LE(layout.width, box.x);
        // Best-fit sizing sees the same wrapping: the fitted size lays out inside the box.
        const Vector2 fitBox{box.x, layout.height};
        TextSettings fitted = s;
        fitted.fontSize = static_cast<float>(FitFontSize(fonts, sentence, s, fitBox, 10, 60));
        // The box takes its height from the layout at size 30, so 30 is known to fit and the
        // search from 10 to 60 may not settle for less.
        EXPECT_GE(fitted.fontSize, 30.0f);
        const TextLayoutResult fit = LayoutText(fonts, sentence, fitted, fitBox);
        EXPECT_LE(fit.width, fitBox.x + 0.5f);
        EXPECT_LE(fit.height, fitBox.y + 0.5f);
        // A larger fitted size may break the lines at other words, but the reading order has to
        // survive.
        EXPECT_EQ(ReadRightToLeft(LinesOf(fit)), ARABIC_WORDS);
    }
    // Unwrapped, the shaped line is drawn as given.
    EXPECT_EQ(LinesOf(LayoutText(fonts, sentence, s, {})), std::vector<std::string>{sentence});
}

TEST_F(TextLayoutTest, LeftToRightParagraphsWrapFromTheirStart) {
    TextSettings s;
    s.fontSize = 30;
    const std::string king = RightToLeftShaper::Shape(EncodeUtf8(ARABIC_WORDS[0]));
    struct Case {
        std::string text;
        // The box is just wide enough for this first line.
        std::string firstLine;
        std::vector<std::string> lines;
    };
    // In the third case a shaped Arabic word sits inside a Latin sentence. One such word must not
    // turn the paragraph into one that wraps from its end.
    const Case cases[] = {
        {"Checkmate in two moves", "Checkmate in", {"Checkmate in", "two moves"}},
        {"a b c d e f", "a b c", {"a b c", "d e f"}},
        {"Castle " + king + " side now", "Castle " + king, {"Castle " + king, "side now"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The width is the expected first line plus one unit for rounding. The next word needs a
        // space and its own width, so it no longer fits and the break falls exactly there.
        const float width = LayoutText(fonts, c.firstLine, s, {}).width + 1.0f;
        EXPECT_EQ(LinesOf(LayoutText(fonts, c.text, s, {width, 0.0f})), c.lines);
    }
}

TEST_F(TextLayoutTest, LineBreaksSeparateRightToLeftParagraphs) {
    TextSettings s;
    s.fontSize = 30;
    const std::string sentence = ShapedArabicSentence();
    // Six tenths of the full width is too narrow for one line but leaves room to finish in two,
    // which the ASSERT below confirms before the lines are reused.
    const float width = LayoutText(fonts, sentence, s, {}).width * 0.6f;
    const std::vector<std::string> alone = LinesOf(LayoutText(fonts, sentence, s, {width, 0.0f}));
    ASSERT_EQ(alone.size(), 2u);
    EXPECT_EQ(ReadRightToLeft(alone), ARABIC_WORDS);
    for (const char* breakTag : {"<br>", "\n"}) {
        SCOPED_TRACE(breakTag);
        // Each paragraph wraps on its own, so the expected result is 2 + 1 + 2 = 5 lines. If the
        // breaks were ignored while wrapping from the end, words of the last sentence would move
        // to the top.
        std::vector<std::string> expected = alone;
        expected.push_back("Checkmate");
        expected.insert(expected.end(), alone.begin(), alone.end());
        std::string text = sentence;
        text.append(breakTag).append("Checkmate").append(breakTag).append(sentence);
        EXPECT_EQ(LinesOf(LayoutText(fonts, text, s, {width, 0.0f})), expected);
    }
}

} // namespace
} // namespace Torvane::Platform
