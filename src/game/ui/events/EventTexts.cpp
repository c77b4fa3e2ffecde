#include "game/ui/events/EventTexts.h"

#include <array>

#include "game/ui/theme/SlicedImage.h"
#include "game/ui/theme/ThemeWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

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

Platform::GameObject* BuildEventCard(Platform::RectTransform* panel, float height,
                                     Platform::Handle<Platform::Label>& title) {
    using namespace Theme;
    if (panel == nullptr) return nullptr;
    Platform::GameObject& card = Panel(panel->GetGameObject(), "Card", PanelStyle::Dialog,
                                       At({0.5f, 0.5f}, {Metrics::DIALOG_WIDTH, height}))
                                     .GetGameObject();
    title = Platform::Handle<Platform::Label>::From(
        Text(card, "Title", {}, TextRole::SectionTitle, TopBand(120.0f, Spacing::MARGIN, Spacing::MARGIN)));
    return &card;
}

} // namespace Torvane::UI
