/*
 * Turns a UTF-8 string into positioned, single-font runs. The text is decoded and parsed into one
 * glyph vector, every drawable glyph gets a font face, each paragraph is wrapped into lines, and
 * the lines are then placed and aligned. Words and lines are index ranges into that vector, so
 * nothing may be inserted or erased once wrapping has begun. Wrapping and placement group glyphs
 * by the same test and measure them with the same fonts, which keeps a wrapped line as wide as it
 * was judged to be. The font-size search simply repeats the whole layout at different sizes.
 */
#include "platform/render/text/TextLayout.h"

#include "platform/core/Utf8.h"
#include "platform/render/text/FontLibrary.h"
#include "platform/render/text/RichText.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>

namespace Torvane::Platform {

namespace {
constexpr char32_t LINE_BREAK = U'\n';

struct Glyph {
    char32_t cp = 0;
    Color color;
    float sizeScale = 1.0f;
    // ParseGlyphs stores -1 here and LayoutText puts in the real face before anything is measured.
    // Line breaks keep -1, which is harmless because no line range includes them.
    int face = 0;
    bool styled = false;
};

bool IsCjk(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) || cp >= 0x20000;
}

// U+00A0 is not in the list, so a no-break space neither ends a word nor gets trimmed from a
// line's end.
bool IsSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == 0x3000;
}

// Rich text into glyphs with their colour and size; unknown or broken tags stay as literal text.
std::vector<Glyph> ParseGlyphs(std::u32string_view text, const TextSettings& settings) {
    std::vector<Glyph> glyphs;
    glyphs.reserve(text.size());
    if (!settings.richText) {
        for (char32_t cp : text) glyphs.push_back({cp, settings.color, 1.0f, -1, false});
        return glyphs;
    }
    struct Look {
        Color color;
        float sizeScale = 1.0f;
        bool styled = false;
    };
    const TextStyleSheet& sheet = settings.styles ? *settings.styles : TextStyleSheet::Default();
    // A span's look: its innermost style (an unknown one keeps the look around it), and over that its
    // innermost colour.
    const auto lookOf = [&](const std::vector<RichTag>& tags) {
        // Tags are walked in order and later ones win, so a span must list its tags from the
        // outermost to the innermost.
        Look look{settings.color, 1.0f, false};
        const RichTag* colour = nullptr;
        for (const RichTag& tag : tags) {
            if (tag.kind == RichTag::Kind::Color) {
                colour = &tag;
            } else if (const TextStyle* style = sheet.Find(tag.styleName)) {
                // The style replaces the look instead of adding to it: a style of scale 1.5 inside
                // one of scale 2 gives 1.5, not 3.
                look = {style->color, style->sizeScale, true};
                // The label's own alpha still counts, so fading the label fades its styled spans
                // too: 0.5 on both gives 0.25.
                look.color.a *= settings.color.a;
            }
        }
        // Applied after the loop, so a colour tag beats even a style nested inside it, while that
        // style's size stays.
        if (colour != nullptr) {
            look.color = colour->color;
            look.color.a *= settings.color.a;
            look.styled = true;
        }
        return look;
    };
    const RichText rich = ParseRichText(text);
    // Looks are worked out once per span and in span order, because each character refers to its
    // span by index.
    std::vector<Look> looks;
    looks.reserve(rich.spans.size());
    for (const auto& tags : rich.spans) looks.push_back(lookOf(tags));
    for (const RichChar& c : rich.chars) {
        const Look& look = looks[c.span];
        glyphs.push_back({c.cp, look.color, look.sizeScale, -1, look.styled});
    }
    return glyphs;
}

// Rounds to the nearest whole pixel and never below 1: size 36 at scale 0.8 is 28.8, so 29.
// Measuring and placing must both go through here, or they would use different fonts.
int PixelSizeOf(const Glyph& g, float fontSize) {
    return std::max(1, static_cast<int>(std::lround(fontSize * g.sizeScale)));
}

// Colour and the styled flag split a run as well as the font does, because a run carries a single
// value of each.
bool SameRun(const Glyph& a, const Glyph& b) {
    return a.face == b.face && a.sizeScale == b.sizeScale && a.color == b.color && a.styled == b.styled;
}

class Measurer {
public:
    Measurer(FontLibrary& fonts, float fontSize) : m_fonts(fonts), m_fontSize(fontSize) {}

    TTF_Font* FontOf(const Glyph& g) { return m_fonts.Font(g.face, PixelSizeOf(g, m_fontSize)); }

    // Width of glyphs [begin, end), measured run by run.
    float Width(const std::vector<Glyph>& glyphs, std::size_t begin, std::size_t end) {
        float width = 0.0f;
        for (std::size_t i = begin; i < end;) {
            std::size_t j = i + 1;
            while (j < end && SameRun(glyphs[i], glyphs[j])) ++j;
            width += RunWidth(glyphs, i, j);
            i = j;
        }
        return width;
    }

    // The range must not be empty and must hold glyphs of one run, as the font is picked from the
    // first glyph alone. Without a font the width is 0, the same as LayoutText gives such a run.
    float RunWidth(const std::vector<Glyph>& glyphs, std::size_t begin, std::size_t end) {
        TTF_Font* font = FontOf(glyphs[begin]);
        if (font == nullptr) return 0.0f;
        std::string utf8;
        for (std::size_t k = begin; k < end; ++k) AppendUtf8(utf8, glyphs[k].cp);
        int w = 0;
        int h = 0;
        TTF_SizeUTF8(font, utf8.c_str(), &w, &h);
        return static_cast<float>(w);
    }

private:
    FontLibrary& m_fonts;
    float m_fontSize;
};

// A half-open range of glyph indexes. It includes trailing spaces until LayoutText trims them.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
};

bool IsRightToLeftLetter(char32_t cp) {
    if ((cp >= 0x0660 && cp <= 0x0669) || (cp >= 0x06F0 && cp <= 0x06F9)) return false; // digits
    if ((cp >= 0x064B && cp <= 0x065F) || cp == 0x0670) return false;                   // vowel marks
    // The presentation forms (U+FB1D to U+FDFF, U+FE70 to U+FEFC) have to count, since shaped
    // Arabic arrives in them rather than in the basic block.
    return (cp >= 0x05D0 && cp <= 0x05F2) || (cp >= 0x0620 && cp <= 0x06FF) ||
           (cp >= 0x0750 && cp <= 0x08FF) || (cp >= 0xFB1D && cp <= 0xFDFF) ||
           (cp >= 0xFE70 && cp <= 0xFEFC) || (cp >= 0x10800 && cp <= 0x10FFF) ||
           (cp >= 0x1E800 && cp <= 0x1EFFF);
}

bool IsLeftToRightLetter(char32_t cp) {
    if ((cp >= U'A' && cp <= U'Z') || (cp >= U'a' && cp <= U'z')) return true;
    // The multiplication and division signs sit in the middle of the accented Latin letters but
    // are no letters.
    if (cp == 0xD7 || cp == 0xF7) return false;
    return (cp >= 0x00C0 && cp <= 0x02AF) || (cp >= 0x0370 && cp <= 0x058F) ||
           (cp >= 0x0900 && cp <= 0x1FFF) || (cp >= 0x3040 && cp <= 0x9FFF) ||
           (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xF900 && cp <= 0xFB1C) ||
           (cp >= 0xFF21 && cp <= 0xFF3A) || (cp >= 0xFF41 && cp <= 0xFF5A) || cp >= 0x20000;
}

// Shaped right-to-left text arrives in visual order; such a paragraph has more Arabic or Hebrew letters than
// letters of left-to-right scripts.
bool IsVisualRightToLeft(const std::vector<Glyph>& glyphs, std::size_t begin, std::size_t end) {
    int rightToLeft = 0;
    int leftToRight = 0;
    for (std::size_t k = begin; k < end; ++k) {
        if (IsRightToLeftLetter(glyphs[k].cp)) ++rightToLeft;
        if (IsLeftToRightLetter(glyphs[k].cp)) ++leftToRight;
    }
    // A tie counts as left-to-right, and so does a paragraph of only digits and punctuation, where
    // both counts are 0.
    return rightToLeft > leftToRight;
}

struct Word {
    std::size_t begin = 0;
    std::size_t end = 0;
    // Where its trailing spaces start.
    std::size_t visibleEnd = 0;
};

// A word runs to just after its spaces, and every CJK character is one.
std::vector<Word> SplitWords(const std::vector<Glyph>& glyphs, std::size_t begin, std::size_t end) {
    // Words cover the range without gaps. "ab 中c" gives [0,3) with its visible end at 2, then
    // [3,4) and [4,5). Leading spaces form a word of their own whose visible end equals its begin.
    std::vector<Word> words;
    std::size_t i = begin;
    while (i < end) {
        std::size_t j = i + 1;
        if (!IsCjk(glyphs[i].cp)) {
            while (j < end && !IsSpace(glyphs[j - 1].cp) && !IsCjk(glyphs[j].cp)) ++j;
            while (j < end && IsSpace(glyphs[j].cp)) ++j;
        }
        std::size_t visibleEnd = j;
        while (visibleEnd > i && IsSpace(glyphs[visibleEnd - 1].cp)) --visibleEnd;
        words.push_back({i, j, visibleEnd});
        i = j;
    }
    return words;
}

// Greedy wrapping of the paragraph [begin, end) into lines, top line first. A left-to-right paragraph fills
// its lines from its start; a visual right-to-left one is read from its end, so its top line takes the words
// at the end of the string (each line keeps its words in visual order).
void WrapParagraph(const std::vector<Glyph>& glyphs, std::size_t begin, std::size_t end, bool wrap,
                   float maxWidth, Measurer& measure, std::vector<Line>& lines) {
    const std::vector<Word> words = SplitWords(glyphs, begin, end);
    // An empty paragraph still yields one empty line, so that a blank line takes up height and is
    // counted.
    if (words.empty()) {
        lines.push_back({begin, begin});
        return;
    }
    if (wrap && IsVisualRightToLeft(glyphs, begin, end)) {
        // Lines are measured whole, from the word taken in up to the visible end of the line's last word.
        std::size_t visibleEnd = words.back().visibleEnd;
        // The line starts out holding the last word, so a word wider than the box gets a line to
        // itself and overflows instead of leaving an empty line.
        Line line{words.back().begin, words.back().end};
        // Visits the words from the last but one down to index 0; the test comes before the
        // decrement, so the unsigned counter is never used after wrapping round. With a single
        // word the body does not run.
        for (std::size_t k = words.size() - 1; k-- > 0;) {
            const Word& w = words[k];
            if (measure.Width(glyphs, w.begin, visibleEnd) > maxWidth) {
                lines.push_back(line);
                line = {w.begin, w.end};
                visibleEnd = w.visibleEnd;
                continue;
            }
            line.begin = w.begin;
        }
        lines.push_back(line);
        return;
    }
    // A line is measured whole with the word taken in, as it is drawn: the sum of its words' widths can be
    // a little narrower than the line (kerning across the spaces, rounding).
    Line line{begin, begin};
    for (const Word& w : words) {
        if (wrap && line.end > line.begin && measure.Width(glyphs, line.begin, w.visibleEnd) > maxWidth) {
            lines.push_back(line);
            line = {w.begin, w.begin};
        }
        line.end = w.end;
    }
    lines.push_back(line);
}
} // namespace

// The pointer leads into the sheet itself, so it is good only while the sheet lives. Null means
// that the name is unknown.
const TextStyle* TextStyleSheet::Find(std::string_view name) const {
    auto it = m_styles.find(name);
    return it == m_styles.end() ? nullptr : &it->second;
}

// Built on the first call and shared by all later ones.
const TextStyleSheet& TextStyleSheet::Default() {
    static const TextStyleSheet sheet = [] {
        TextStyleSheet s;
        s.Set("gold_text", {Color{1.0f, 0.78f, 0.22f, 1.0f}, 1.0f});
        return s;
    }();
    return sheet;
}

TextLayoutResult LayoutText(FontLibrary& fonts, std::string_view text, const TextSettings& settings,
                            Vector2 box) {
    TextLayoutResult result;
    const DecodedText decoded = DecodeUtf8(text);
    result.invalidUtf8 = !decoded.valid;
    std::vector<Glyph> glyphs = ParseGlyphs(decoded.codepoints, settings);
    // Without any face there is nothing to measure with: the result has no runs and no lines, but
    // the invalid UTF-8 flag is already set.
    if (fonts.FaceCount() == 0) return result;

    int previous = 0;
    for (Glyph& g : glyphs) {
        if (g.cp == LINE_BREAK || g.cp == U'\r') continue;
        int face = fonts.FaceFor(g.cp, previous);
        if (face < 0) {
            ++result.missingGlyphs;
            g.cp = REPLACEMENT_CHARACTER;
            face = fonts.FaceFor(REPLACEMENT_CHARACTER, 0);
            // When even the replacement character has no face, a question mark on face 0 stands
            // in; face 0 exists because the face count was checked above.
            if (face < 0) g.cp = U'?', face = 0;
        }
        g.face = previous = face;
    }
    // Dropping carriage returns makes "\r\n" a single break. It has to come before wrapping, which
    // stores glyph indexes.
    std::erase_if(glyphs, [](const Glyph& g) { return g.cp == U'\r'; });

    Measurer measure(fonts, settings.fontSize);
    const bool wrap = settings.wordWrap && box.x > 0.0f;
    std::vector<Line> lines;
    std::size_t paragraph = 0;
    // The text after the last break is a paragraph even when empty, so "a\n" gives two lines and
    // an empty text gives one.
    while (true) {
        std::size_t paragraphEnd = paragraph;
        while (paragraphEnd < glyphs.size() && glyphs[paragraphEnd].cp != LINE_BREAK) ++paragraphEnd;
        WrapParagraph(glyphs, paragraph, paragraphEnd, wrap, box.x, measure, lines);
        if (paragraphEnd == glyphs.size()) break;
        paragraph = paragraphEnd + 1;
    }

    const float lineGap = settings.lineSpacing * settings.fontSize / 100.0f;
    float y = 0.0f;
    float contentBottom = 0.0f;
    float maxWidth = 0.0f;
    // For each line, the index of its first run and its width, kept for the alignment pass below.
    std::vector<std::pair<std::size_t, float>> lineRuns;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        // Trailing spaces go before the line is placed, so they do not shift centred or
        // right-aligned text. A line of nothing but spaces becomes an empty one.
        Line& ln = lines[li];
        while (ln.end > ln.begin && IsSpace(glyphs[ln.end - 1].cp)) --ln.end;
        int ascent = 0;
        int height = 0;
        for (std::size_t k = ln.begin; k < ln.end; ++k)
            if (TTF_Font* font = measure.FontOf(glyphs[k])) {
                ascent = std::max(ascent, TTF_FontAscent(font));
                height = std::max(height, TTF_FontHeight(font));
            }
        // An empty line has no glyphs to take a height from, so it gets that of face 0 at the
        // unscaled font size.
        if (ln.begin == ln.end) {
            Glyph plain{U' ', settings.color, 1.0f, 0, false};
            if (TTF_Font* font = measure.FontOf(plain)) {
                ascent = TTF_FontAscent(font);
                height = TTF_FontHeight(font);
            }
        }
        const std::size_t firstRun = result.runs.size();
        float x = 0.0f;
        for (std::size_t k = ln.begin; k < ln.end;) {
            std::size_t m = k + 1;
            while (m < ln.end && SameRun(glyphs[k], glyphs[m])) ++m;
            TextRun run;
            for (std::size_t q = k; q < m; ++q) AppendUtf8(run.text, glyphs[q].cp);
            run.face = glyphs[k].face;
            run.pixelSize = PixelSizeOf(glyphs[k], settings.fontSize);
            run.color = glyphs[k].color;
            run.styled = glyphs[k].styled;
            TTF_Font* font = measure.FontOf(glyphs[k]);
            int w = 0;
            int h = 0;
            if (font != nullptr) TTF_SizeUTF8(font, run.text.c_str(), &w, &h);
            run.x = x;
            // Puts all runs of a line on one baseline: where the line's ascent is 30, a run with
            // ascent 20 starts 10 lower.
            run.y = y + static_cast<float>(ascent - (font ? TTF_FontAscent(font) : ascent));
            run.width = static_cast<float>(w);
            run.height = static_cast<float>(h);
            x += run.width;
            result.runs.push_back(std::move(run));
            k = m;
        }
        lineRuns.emplace_back(firstRun, x);
        maxWidth = std::max(maxWidth, x);
        contentBottom = std::max(contentBottom, y + static_cast<float>(height));
        y += static_cast<float>(height) + (li + 1 < lines.size() ? lineGap : 0.0f);
    }
    result.lineCount = static_cast<int>(lines.size());
    result.width = maxWidth;
    // With a negative gap a tall line can reach below the ones after it: heights 40 and 20 with a
    // gap of -30 end at 30, yet the text is 40 high.
    result.height = std::max(contentBottom, y);

    // Alignment inside the box (a box without width aligns against the text's own width).
    const float boxWidth = box.x > 0.0f ? box.x : maxWidth;
    const float boxHeight = box.y > 0.0f ? box.y : result.height;
    float dy = 0.0f;
    if (settings.vertical == VerticalAlignment::Middle) dy = (boxHeight - result.height) * 0.5f;
    if (settings.vertical == VerticalAlignment::Bottom) dy = boxHeight - result.height;
    for (std::size_t li = 0; li < lineRuns.size(); ++li) {
        // A line's runs end where the next line's begin. An empty line recorded the same index as
        // its successor, so its range is empty.
        const std::size_t end = li + 1 < lineRuns.size() ? lineRuns[li + 1].first : result.runs.size();
        float dx = 0.0f;
        // The shift is negative for a line wider than the box, which then sticks out equally on
        // both sides.
        if (settings.horizontal == HorizontalAlignment::Center) dx = (boxWidth - lineRuns[li].second) * 0.5f;
        if (settings.horizontal == HorizontalAlignment::Right) dx = boxWidth - lineRuns[li].second;
        for (std::size_t r = lineRuns[li].first; r < end; ++r) {
            result.runs[r].x += dx;
            result.runs[r].y += dy;
        }
    }
    return result;
}

int FitFontSize(FontLibrary& fonts, std::string_view text, TextSettings settings, Vector2 box, int minSize,
                int maxSize) {
    minSize = std::max(1, minSize);
    maxSize = std::max(minSize, maxSize);
    // Half a pixel of overflow is accepted. A zero side of the box is a real limit here, not "no
    // limit" as in LayoutText.
    const auto fits = [&](int size) {
        settings.fontSize = static_cast<float>(size);
        const TextLayoutResult r = LayoutText(fonts, text, settings, box);
        return r.width <= box.x + 0.5f && r.height <= box.y + 0.5f;
    };
    int lo = minSize;
    int hi = maxSize;
    if (!fits(lo)) return minSize;
    while (lo < hi) {
        // Rounds up so that the search always moves: with lo 10 and hi 11, rounding down would try
        // 10 forever. lo is a size known to fit throughout. If 13 is the largest fit in 10 to 20,
        // it tries 15, 12, 13 and 14, then returns 13.
        const int mid = (lo + hi + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

} // namespace Torvane::Platform
