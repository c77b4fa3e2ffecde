/*
 * Copies a text from '<' to '<' and breaks up each tag that the label would act on but the game
 * does not allow. Sanitize needs both tests: a tag that is no markup, such as "<b>", is copied
 * unchanged like an allowed one.
 */
#include "game/localization/RichTextFilter.h"

#include <array>

namespace Torvane::Localization {

namespace {

constexpr std::array<std::string_view, 5> ALLOWED_TAGS = {
    "<style=gold_text>", "<style=\"gold_text\">", "<style=red_text>", "<style=\"red_text\">", "</style>"};

constexpr std::array<std::string_view, 5> MARKUP_PREFIXES = {"<style=", "</style>", "<color=", "</color>",
                                                             "<br>"};

} // namespace

bool RichTextFilter::IsMarkup(std::string_view tag) {
    for (auto prefix : MARKUP_PREFIXES) {
        if (tag.starts_with(prefix)) return true;
    }
    return false;
}

// Compares the whole tag, so "<style=gold_text >" with its extra space is markup but not allowed.
bool RichTextFilter::IsAllowedTag(std::string_view tag) {
    for (auto allowed : ALLOWED_TAGS) {
        if (tag == allowed) return true;
    }
    return false;
}

std::string RichTextFilter::Sanitize(std::string_view text) {
    constexpr std::string_view ZERO_WIDTH_SPACE = "\xE2\x80\x8B";
    std::string out;
    out.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) {
        const auto open = text.find('<', position);
        if (open == std::string_view::npos) {
            out.append(text.substr(position));
            break;
        }
        out.append(text.substr(position, open - position + 1));
        // Scanning resumes right after the '<', not after the '>', so that in "<x<br>" the inner
        // "<br>" is judged too.
        position = open + 1;
        const auto close = text.find('>', open);
        if (close == std::string_view::npos) continue;
        const auto tag = text.substr(open, close - open + 1);
        if (IsMarkup(tag) && !IsAllowedTag(tag)) out.append(ZERO_WIDTH_SPACE);
    }
    return out;
}

} // namespace Torvane::Localization
