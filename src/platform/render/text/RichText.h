#pragma once

#include "platform/core/Color.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Torvane::Platform {

// One tag that styles a span: <style=name> or <color=#RRGGBB[AA]>, as written.
struct RichTag {
    enum class Kind : std::uint8_t { Style, Color };
    Kind kind = Kind::Style;
    // The opening tag as it stands in the text, brackets included.
    std::u32string open;
    // Style: the name without quotes.
    std::string styleName;
    // Color: the colour it names.
    Color color;
};

// One character of rich text and the span of tags open at it.
struct RichChar {
    char32_t cp = 0;
    // Index into RichText::spans; 0 is the span without tags.
    std::uint32_t span = 0;
    // A line break written as <br> (U'\n' in cp).
    bool breakTag = false;
};

// Rich text read the way a label reads it: the characters to draw, and for each the tags open at it in the
// order they opened. Known are <style=…> and </style>, <color=#hex> and </color> and <br>; a closing tag
// closes the last open tag of its kind (a stray one is dropped); any other tag, and a colour that is not
// hexadecimal, is literal text.
struct RichText {
    std::vector<RichChar> chars;
    std::vector<std::vector<RichTag>> spans{{}};
};

RichText ParseRichText(std::u32string_view text);

// The rich text that reads back as the given characters with exactly their spans: each run of one span is
// wrapped in its tags, and every literal '<' is followed by a zero-width space so that no text of the
// characters can read as a tag.
std::string WriteRichText(const std::vector<RichChar>& chars, const std::vector<std::vector<RichTag>>& spans);

} // namespace Torvane::Platform
