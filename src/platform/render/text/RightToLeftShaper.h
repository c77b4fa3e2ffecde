#pragma once

#include <string>
#include <string_view>

namespace Torvane::Platform {

// Turns logical-order right-to-left text (Arabic) into what a left-to-right text drawer must be given: Arabic
// letters in their joined presentation forms and ligatures, each line in visual order, brackets mirrored.
// Pure; lines are shaped one by one and keep their order. Invalid UTF-8 becomes U+FFFD.
class RightToLeftShaper {
public:
    // Plain text: every character, '<' included, is text.
    static std::string Shape(std::string_view logicalText);
    // Rich text as a label reads it: the tags are read on the logical text, the characters shaped and
    // reordered, and each visual character keeps the style span of the logical character it came from.
    // The answer is rich text whose tags wrap exactly those spans; no text, however it reorders or mirrors
    // ("br>r>" turns into "<br>r"), reads as a tag in it, as every literal '<' is followed by a zero-width
    // space. <br> and '\n' separate lines.
    static std::string ShapeRichText(std::string_view logicalText);
};

} // namespace Torvane::Platform
