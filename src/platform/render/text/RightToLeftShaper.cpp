#include "platform/render/text/RightToLeftShaper.h"

#include "platform/core/Utf8.h"
#include "platform/render/text/RichText.h"

#include <fribidi.h>
#include <vector>

namespace Torvane::Platform {

namespace {
// FriBidi leaves U+FEFF where it merged two letters into a ligature; a drawer would show it as a box.
constexpr char32_t LIGATURE_FILLER = 0xFEFF;

// One line in visual order with joined forms; each visual character keeps the span of the logical character
// it came from.
void ShapeLine(const RichChar* line, std::size_t length, std::vector<RichChar>& out) {
    if (length == 0) return;
    std::vector<FriBidiChar> logical(length);
    for (std::size_t i = 0; i < length; ++i) logical[i] = line[i].cp;
    std::vector<FriBidiChar> visual(length + 1, 0);
    std::vector<FriBidiStrIndex> visualToLogical(length, 0);
    FriBidiParType direction = FRIBIDI_PAR_RTL;
    if (fribidi_log2vis(logical.data(), static_cast<FriBidiStrIndex>(length), &direction, visual.data(),
                        nullptr, visualToLogical.data(), nullptr) == 0) {
        out.insert(out.end(), line, line + length);
        return;
    }
    for (std::size_t v = 0; v < length; ++v) {
        if (visual[v] == LIGATURE_FILLER) continue;
        const auto source = static_cast<std::size_t>(visualToLogical[v]);
        out.push_back({static_cast<char32_t>(visual[v]), source < length ? line[source].span : 0, false});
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
