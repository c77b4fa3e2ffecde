#include "game/ui/events/EventTexts.h"

#include "game/localization/LocalizationManager.h"
#include "game/ui/theme/SlicedImage.h"
#include "game/ui/theme/ThemeWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Torvane::UI {

std::string StyledEventText(std::string_view key, const std::string& value) {
    return Localization::LocalizationManager::GetFormattedValue(key, {{"{value}", value}});
}

std::string UnshapedEventText(std::string_view key) {
    return Localization::LocalizationManager::GetValue(key, false, false);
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
