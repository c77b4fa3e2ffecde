#pragma once

#include <string>
#include <string_view>

namespace Torvane::Localization {

// Downloaded texts are shown as rich text. Only the style tags the game itself writes pass; any other
// markup is wrapped in noparse so that the label shows it as the plain text it came as.
class RichTextFilter {
public:
    static std::string Sanitize(std::string_view text);
    static bool IsAllowedTag(std::string_view tag);
};

} // namespace Torvane::Localization
