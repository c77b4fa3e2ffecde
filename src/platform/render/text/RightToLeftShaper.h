#pragma once

#include <string>
#include <string_view>

namespace Torvane::Platform {

// Turns logical-order right-to-left text (Arabic) into what a left-to-right text drawer must be given: Arabic
// letters in their joined presentation forms and ligatures, each line in visual order, brackets mirrored.
// Pure; lines are shaped one by one and keep their order. Invalid UTF-8 becomes U+FFFD.
class RightToLeftShaper {
public:
    static std::string Shape(std::string_view logicalText);
};

} // namespace Torvane::Platform
