#include "game/localization/RichTextFilter.h"

#include <array>

namespace Torvane::Localization {

namespace {

constexpr std::array<std::string_view, 5> ALLOWED_TAGS = {
    "<style=gold_text>", "<style=\"gold_text\">", "<style=red_text>", "<style=\"red_text\">", "</style>"};

} // namespace

bool RichTextFilter::IsAllowedTag(std::string_view tag) {
    for (auto allowed : ALLOWED_TAGS) {
        if (tag == allowed) return true;
    }
    return false;
}

std::string RichTextFilter::Sanitize(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) {
        const auto open = text.find('<', position);
        if (open == std::string_view::npos) {
            out.append(text.substr(position));
            break;
        }
        out.append(text.substr(position, open - position));
        const auto close = text.find('>', open);
        const auto nextOpen = text.find('<', open + 1);
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            // A lone '<' starts no tag; keep it literal so that a later '>' cannot close it into one.
            out.append("<noparse><</noparse>");
            position = open + 1;
            continue;
        }
        const auto tag = text.substr(open, close - open + 1);
        if (IsAllowedTag(tag)) {
            out.append(tag);
        } else {
            out.append("<noparse>");
            out.append(tag);
            out.append("</noparse>");
        }
        position = close + 1;
    }
    return out;
}

} // namespace Torvane::Localization
