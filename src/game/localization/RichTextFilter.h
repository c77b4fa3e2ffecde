#pragma once

#include <string>
#include <string_view>

namespace Torvane::Localization {

// Downloaded texts are shown as rich text. Only the style tags the game itself writes pass. Any other tag
// the label would act on (colours, line breaks, other styles) gets an invisible zero-width space after its
// '<', which the label does not know as a tag and therefore shows as the plain text it came as. It works on
// the logical text; right-to-left texts are shaped after it by a shaper that reads the tags before it
// reorders, so nothing the reordering brings together becomes a tag.
class RichTextFilter {
public:
    static std::string Sanitize(std::string_view text);
    static bool IsAllowedTag(std::string_view tag);
    // A tag the label acts on.
    static bool IsMarkup(std::string_view tag);
};

} // namespace Torvane::Localization
