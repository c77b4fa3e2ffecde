/*
 * Reads tagged text into characters with span numbers, and writes such characters back as tagged
 * text. The parser keeps a stack of open tags and stores a copy of it as a new span when a
 * character needs one. The writer takes runs of equal span number and puts that span's tags around
 * each run. Between the two, characters can be reordered without losing their styling, as long as
 * the span list goes with them.
 */
#include "platform/render/text/RichText.h"

#include "platform/core/Utf8.h"

#include <optional>

namespace Torvane::Platform {

namespace {

constexpr char32_t ZERO_WIDTH_SPACE = 0x200B;

std::optional<Color> ParseHexColor(std::u32string_view hex) {
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    std::uint32_t value = 0;
    for (char32_t c : hex) {
        int digit = -1;
        if (c >= U'0' && c <= U'9') digit = static_cast<int>(c - U'0');
        if (c >= U'a' && c <= U'f') digit = static_cast<int>(c - U'a') + 10;
        if (c >= U'A' && c <= U'F') digit = static_cast<int>(c - U'A') + 10;
        if (digit < 0) return std::nullopt;
        // Each digit shifts the earlier ones up by four bits. Six digits then get full alpha:
        // FF8000 becomes 0xFF8000FF, which gives red 1.0, green about 0.5, blue 0 and alpha 1.0.
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    if (hex.size() == 6) value = (value << 8) | 0xFF;
    const auto channel = [&](int shift) { return static_cast<float>((value >> shift) & 0xFF) / 255.0f; };
    return Color{channel(24), channel(16), channel(8), channel(0)};
}

std::u32string_view Unquote(std::u32string_view v) {
    // Quotes are removed only as a matching pair. The length test keeps a lone quote mark from
    // counting as both ends.
    if (v.size() >= 2 && (v.front() == U'"' || v.front() == U'\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// The tag between '<' and '>' as an opening tag, or none when it opens nothing.
std::optional<RichTag> OpeningTag(std::u32string_view tag) {
    if (tag.starts_with(U"style=")) {
        RichTag style;
        style.kind = RichTag::Kind::Style;
        style.styleName = EncodeUtf8(Unquote(tag.substr(6)));
        return style;
    }
    if (tag.starts_with(U"color=")) {
        std::u32string_view value = Unquote(tag.substr(6));
        if (value.starts_with(U"#")) value.remove_prefix(1);
        auto color = ParseHexColor(value);
        // No tag is returned for a bad colour, which makes the parser keep the text as literal
        // characters.
        if (!color) return std::nullopt;
        RichTag tinted;
        tinted.kind = RichTag::Kind::Color;
        tinted.color = *color;
        return tinted;
    }
    return std::nullopt;
}

std::u32string_view ClosingTagOf(RichTag::Kind kind) {
    return kind == RichTag::Kind::Style ? U"</style>" : U"</color>";
}

} // namespace

RichText ParseRichText(std::u32string_view text) {
    RichText rich;
    rich.chars.reserve(text.size());
    std::vector<RichTag> open;
    // The span of the tags open now; a new one is added when they change.
    bool spanCurrent = true;
    // Spans are stored when a character asks for one, so tags opened and closed with nothing
    // between them add none. With no tags open the answer is span 0, whatever was stored before.
    const auto currentSpan = [&]() -> std::uint32_t {
        if (open.empty()) return 0;
        if (!spanCurrent) {
            rich.spans.push_back(open);
            spanCurrent = true;
        }
        return static_cast<std::uint32_t>(rich.spans.size() - 1);
    };
    const auto close = [&](RichTag::Kind kind) {
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            if (it->kind != kind) continue;
            // A reverse iterator's base() points one element past it, hence the step with next.
            // Tags opened later stay open: closing the style in <style=a><color=#FF0000> leaves
            // the colour.
            open.erase(std::next(it).base());
            spanCurrent = false;
            return;
        }
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'<') {
            const std::size_t end = text.find(U'>', i);
            if (end != std::u32string_view::npos) {
                const std::u32string_view tag = text.substr(i + 1, end - i - 1);
                bool known = true;
                if (auto opening = OpeningTag(tag)) {
                    // The tag is kept as written, quotes included, because the writer puts this
                    // text back unchanged.
                    opening->open = std::u32string(text.substr(i, end - i + 1));
                    open.push_back(std::move(*opening));
                    spanCurrent = false;
                } else if (tag == U"/style") {
                    close(RichTag::Kind::Style);
                } else if (tag == U"/color") {
                    close(RichTag::Kind::Color);
                } else if (tag == U"br") {
                    rich.chars.push_back({U'\n', currentSpan(), true});
                } else {
                    // Just the '<' becomes literal and scanning goes on behind it, so in "a < b
                    // <br>" the first '<' is text and the <br> still counts.
                    known = false;
                }
                if (known) {
                    i = end;
                    continue;
                }
            }
        }
        rich.chars.push_back({text[i], currentSpan(), false});
    }
    return rich;
}

std::string WriteRichText(const std::vector<RichChar>& chars,
                          const std::vector<std::vector<RichTag>>& spans) {
    std::u32string out;
    out.reserve(chars.size() + chars.size() / 4);
    const auto tagsOf = [&](std::uint32_t span) -> const std::vector<RichTag>& {
        // Static because a reference is returned; it stands in for a span number outside the list.
        static const std::vector<RichTag> none;
        return span < spans.size() ? spans[span] : none;
    };
    // The inner loop moves i forward. It takes at least one character, since the first one has the
    // span just read, so the outer loop always ends.
    for (std::size_t i = 0; i < chars.size();) {
        const std::uint32_t span = chars[i].span;
        const auto& tags = tagsOf(span);
        for (const RichTag& tag : tags) out += tag.open;
        for (; i < chars.size() && chars[i].span == span; ++i) {
            const RichChar& c = chars[i];
            // A break from <br> is written as the tag again, while a plain newline goes out as the
            // character itself.
            if (c.breakTag) {
                out += U"<br>";
                continue;
            }
            out.push_back(c.cp);
            if (c.cp == U'<') out.push_back(ZERO_WIDTH_SPACE);
        }
        // Closed in reverse of the opening order, so the written tags nest.
        for (auto it = tags.rbegin(); it != tags.rend(); ++it) out += ClosingTagOf(it->kind);
    }
    return EncodeUtf8(out);
}

} // namespace Torvane::Platform
