#include "game/ui/events/EventTexts.h"

#include <array>

namespace Torvane::UI {

namespace {
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}
} // namespace

std::string StyledEventText(std::string text, std::string_view value) {
    ReplaceAll(text, "{style_open}", "<style=\"gold_text\">");
    for (std::string_view close :
         std::array<std::string_view, 3>{"{style_close}", "{style_Close}", "{style_ Close}"})
        ReplaceAll(text, close, "</style>");
    ReplaceAll(text, "{value}", value);
    return text;
}

} // namespace Torvane::UI
