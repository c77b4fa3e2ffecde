#include "platform/render/text/RightToLeftShaper.h"

#include "platform/core/Utf8.h"

#include <fribidi.h>
#include <vector>

namespace Torvane::Platform {

namespace {
// FriBidi leaves U+FEFF where it merged two letters into a ligature; a drawer would show it as a box.
constexpr char32_t LIGATURE_FILLER = 0xFEFF;

std::u32string ShapeLine(std::u32string_view line) {
    if (line.empty()) return {};
    std::vector<FriBidiChar> logical(line.begin(), line.end());
    std::vector<FriBidiChar> visual(logical.size() + 1, 0);
    FriBidiParType direction = FRIBIDI_PAR_RTL;
    if (fribidi_log2vis(logical.data(), static_cast<FriBidiStrIndex>(logical.size()), &direction,
                        visual.data(), nullptr, nullptr, nullptr) == 0)
        return std::u32string(line);
    std::u32string out;
    out.reserve(logical.size());
    for (std::size_t i = 0; i < logical.size(); ++i)
        if (visual[i] != LIGATURE_FILLER) out.push_back(static_cast<char32_t>(visual[i]));
    return out;
}
} // namespace

std::string RightToLeftShaper::Shape(std::string_view logicalText) {
    const std::u32string text = DecodeUtf8(logicalText).codepoints;
    std::u32string out;
    out.reserve(text.size());
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(U'\n', start), text.size());
        out += ShapeLine(std::u32string_view(text).substr(start, end - start));
        if (end == text.size()) break;
        out.push_back(U'\n');
        start = end + 1;
    }
    return EncodeUtf8(out);
}

} // namespace Torvane::Platform
