#include "platform/render/text/RightToLeftShaper.h"

#include "platform/core/Utf8.h"
#include "platform/render/text/RichText.h"

#include <fribidi.h>
#include <vector>

namespace Torvane::Platform {

namespace {
// FriBidi leaves U+FEFF where it merged two letters into a ligature; a drawer would show it as a box.
constexpr char32_t LIGATURE_FILLER = 0xFEFF;

constexpr char32_t LEFT_TO_RIGHT_ISOLATE = 0x2066;
constexpr char32_t POP_DIRECTIONAL_ISOLATE = 0x2069;

bool IsStrongLeftToRight(char32_t cp) {
    return fribidi_get_bidi_type(static_cast<FriBidiChar>(cp)) == FRIBIDI_TYPE_LTR;
}
bool IsEuropeanDigit(char32_t cp) {
    return fribidi_get_bidi_type(static_cast<FriBidiChar>(cp)) == FRIBIDI_TYPE_EN;
}
bool IsSpaceChar(char32_t cp) {
    return cp == U' ' || cp == 0xA0 || cp == 0x202F;
}
// Separators and terminators a number or a Latin word holds inside it: "3/5", "12:30", "1.5", "1,000",
// "e2-e4".
bool IsSeparator(char32_t cp) {
    const FriBidiCharType type = fribidi_get_bidi_type(static_cast<FriBidiChar>(cp));
    return type == FRIBIDI_TYPE_ES || type == FRIBIDI_TYPE_CS || type == FRIBIDI_TYPE_ET;
}
// A sign or terminator written before a number belongs to it: "+12", "-3", "$5", "٪50".
bool IsLeadingSign(char32_t cp) {
    return cp == U'+' || cp == U'-' || cp == 0x2212 ||
           fribidi_get_bidi_type(static_cast<FriBidiChar>(cp)) == FRIBIDI_TYPE_ET;
}
// A terminator written after a number belongs to it: "50%".
bool IsTrailingTerminator(char32_t cp) {
    return fribidi_get_bidi_type(static_cast<FriBidiChar>(cp)) == FRIBIDI_TYPE_ET;
}
// Neither a letter nor a digit of any direction, nor a joining mark.
bool IsNeutral(char32_t cp) {
    const FriBidiCharType type = fribidi_get_bidi_type(static_cast<FriBidiChar>(cp));
    return !FRIBIDI_IS_STRONG(type) && !FRIBIDI_IS_NUMBER(type) && type != FRIBIDI_TYPE_NSM &&
           type != FRIBIDI_TYPE_BS;
}
bool IsCore(char32_t cp) {
    return IsStrongLeftToRight(cp) || IsEuropeanDigit(cp);
}

// The runs of a line that read left to right inside right-to-left text, as [begin, end) of the logical
// characters: numbers with their separators and a leading sign, Latin words, and the spaces between a
// number and a Latin word or between Latin words. Two numbers apart by a space stay two runs, as they are
// read right to left.
std::vector<std::pair<std::size_t, std::size_t>> LeftToRightRuns(const RichChar* line, std::size_t length) {
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    std::size_t i = 0;
    while (i < length) {
        if (!IsCore(line[i].cp)) {
            ++i;
            continue;
        }
        std::size_t begin = i;
        if (IsEuropeanDigit(line[i].cp) && begin > 0 && IsLeadingSign(line[begin - 1].cp) &&
            (begin == 1 || !IsCore(line[begin - 2].cp)))
            --begin;
        std::size_t end = i;
        for (;;) {
            // One word: letters and digits.
            bool wordLatin = false;
            while (end < length && IsCore(line[end].cp)) {
                wordLatin = wordLatin || IsStrongLeftToRight(line[end].cp);
                ++end;
            }
            // What joins it to the next: separators alone, or spaces when a Latin word stands on one side.
            std::size_t gap = end;
            while (gap < length && IsSeparator(line[gap].cp)) ++gap;
            if (gap > end && gap < length && IsCore(line[gap].cp)) {
                end = gap;
                continue;
            }
            // Between two Latin letters every neutral reads left to right: "time_value", "Grand-Master".
            gap = end;
            while (gap < length && IsNeutral(line[gap].cp)) ++gap;
            if (gap > end && gap < length && IsStrongLeftToRight(line[end - 1].cp) &&
                IsStrongLeftToRight(line[gap].cp)) {
                end = gap;
                continue;
            }
            gap = end;
            while (gap < length && IsSpaceChar(line[gap].cp)) ++gap;
            if (gap > end && gap < length) {
                std::size_t next = gap;
                if (next + 1 < length && IsLeadingSign(line[next].cp) && IsEuropeanDigit(line[next + 1].cp))
                    ++next;
                bool nextLatin = false;
                for (std::size_t k = next; k < length && IsCore(line[k].cp); ++k)
                    nextLatin = nextLatin || IsStrongLeftToRight(line[k].cp);
                if (next < length && IsCore(line[next].cp) && (wordLatin || nextLatin)) {
                    end = next;
                    continue;
                }
            }
            break;
        }
        while (end < length && IsEuropeanDigit(line[end - 1].cp) && IsTrailingTerminator(line[end].cp)) ++end;
        runs.emplace_back(begin, end);
        i = end;
    }
    return runs;
}

// One line in visual order with joined forms; each visual character keeps the span of the logical character
// it came from. The left-to-right runs are isolated before reordering, so that each reads in its own order
// and sits as one piece where the right-to-left text puts it.
void ShapeLine(const RichChar* line, std::size_t length, std::vector<RichChar>& out) {
    if (length == 0) return;
    std::vector<FriBidiChar> logical;
    // For each logical character handed to FriBidi, the line's character it stands for; isolates stand for
    // none.
    std::vector<std::size_t> source;
    constexpr std::size_t NONE = static_cast<std::size_t>(-1);
    logical.reserve(length + 8);
    source.reserve(length + 8);
    const auto runs = LeftToRightRuns(line, length);
    std::size_t run = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (run < runs.size() && runs[run].first == i) {
            logical.push_back(LEFT_TO_RIGHT_ISOLATE);
            source.push_back(NONE);
        }
        logical.push_back(line[i].cp);
        source.push_back(i);
        if (run < runs.size() && runs[run].second == i + 1) {
            logical.push_back(POP_DIRECTIONAL_ISOLATE);
            source.push_back(NONE);
            ++run;
        }
    }
    const std::size_t count = logical.size();
    std::vector<FriBidiChar> visual(count + 1, 0);
    std::vector<FriBidiStrIndex> visualToLogical(count, 0);
    FriBidiParType direction = FRIBIDI_PAR_RTL;
    if (fribidi_log2vis(logical.data(), static_cast<FriBidiStrIndex>(count), &direction, visual.data(),
                        nullptr, visualToLogical.data(), nullptr) == 0) {
        out.insert(out.end(), line, line + length);
        return;
    }
    for (std::size_t v = 0; v < count; ++v) {
        if (visual[v] == LIGATURE_FILLER) continue;
        const auto index = static_cast<std::size_t>(visualToLogical[v]);
        const std::size_t from = index < count ? source[index] : NONE;
        if (from == NONE) continue;
        out.push_back({static_cast<char32_t>(visual[v]), line[from].span, false});
    }
}

// Lines are shaped one by one and keep their order; a break keeps its span, so that it stays inside the tags
// it stood in.
std::vector<RichChar> ShapeLines(const std::vector<RichChar>& logical) {
    std::vector<RichChar> visual;
    visual.reserve(logical.size());
    std::size_t start = 0;
    while (start <= logical.size()) {
        std::size_t end = start;
        while (end < logical.size() && logical[end].cp != U'\n') ++end;
        ShapeLine(logical.data() + start, end - start, visual);
        if (end == logical.size()) break;
        visual.push_back(logical[end]);
        start = end + 1;
    }
    return visual;
}
} // namespace

std::string RightToLeftShaper::Shape(std::string_view logicalText) {
    std::vector<RichChar> logical;
    for (char32_t cp : DecodeUtf8(logicalText).codepoints) logical.push_back({cp, 0, false});
    std::u32string out;
    for (const RichChar& c : ShapeLines(logical)) out.push_back(c.cp);
    return EncodeUtf8(out);
}

std::string RightToLeftShaper::ShapeRichText(std::string_view logicalText) {
    const RichText rich = ParseRichText(DecodeUtf8(logicalText).codepoints);
    return WriteRichText(ShapeLines(rich.chars), rich.spans);
}

} // namespace Torvane::Platform
