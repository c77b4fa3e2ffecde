/*
 * Shared building blocks for event screens: localized texts, a titled card, a hint counter and the
 * icons that fly to it. The builders add nodes under the given parent and hand back pointers or
 * references into that tree, which a screen keeps as handles. CountHintsOnArrival joins the last
 * two pieces, making the counter run up as icons land.
 */
#include "game/ui/events/EventTexts.h"

#include "game/data/manager/DataManager.h"
#include "game/localization/LocalizationManager.h"
#include "game/ui/components/FlyingIconsController.h"
#include "game/ui/components/LerpText.h"
#include "game/ui/theme/SlicedImage.h"
#include "game/ui/theme/ThemeWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Torvane::UI {

// The placeholder in the localized text is the literal {value}, braces included.
std::string StyledEventText(std::string_view key, const std::string& value) {
    return Localization::LocalizationManager::GetFormattedValue(key, {{"{value}", value}});
}

// The prize screen passes the result to StyledEventText as its value, so the inner text is looked
// up first and the full sentence second.
std::string UnshapedEventText(std::string_view key) {
    return Localization::LocalizationManager::GetValue(key, false, false);
}

// Returns null and leaves title untouched when there is no panel.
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

// Counts as 0 while no DataManager exists.
int PlayerHints() {
    return Data::DataManager::HasInstance() ? Data::DataManager::userData().Inventory().Hints().GetValue()
                                            : 0;
}

// The count reads "0" until the caller sets it.
HintCounter BuildHintCounter(Platform::GameObject& parent, const Platform::RectLayoutSpec& spec) {
    using namespace Theme;
    HintCounter counter;
    Platform::GameObject& object = Node(parent, "HintCounter", spec);
    counter.object = &object;
    Panel(object, "Chip", PanelStyle::Chip, Fill());
    counter.icon = &Icon(object, "Hint", "ui/icons/hint", At({0.0f, 0.5f}, {100.0f, 100.0f}, {80.0f, 0.0f}),
                         Palette::GOLD);
    counter.count =
        &Text(object, "Count", "0", TextRole::Counter, At({0.5f, 0.5f}, {200.0f, 110.0f}, {50.0f, 0.0f}));
    // Added to the label's own object, so it goes wherever the label goes.
    counter.lerp = &counter.count->GetGameObject().AddComponent<Utility::UI::LerpText>();
    return counter;
}

Utility::UI::FlyingIconsController& BuildFlyingHints(Platform::GameObject& root, Platform::GameObject& source,
                                                     Platform::GameObject& target, int count, float iconSize,
                                                     float spreadRadius) {
    using namespace Theme;
    Platform::Image& flying =
        Icon(root, "FlyingHint", "ui/fx/flying_hint", At({0.5f, 0.5f}, {iconSize, iconSize}), Palette::GOLD);
    flying.SetRaycastTarget(false);
    // Only a template for the controller, so it stays inactive and is not seen at rest.
    flying.GetGameObject().SetActive(false);
    auto& icons = root.AddComponent<Utility::UI::FlyingIconsController>();
    icons.m_iconTemplate = Platform::Handle<Platform::Image>::From(flying);
    icons.m_parent = Platform::Handle<Platform::GameObject>::From(root);
    icons.m_maxIcons = count;
    icons.m_spreadRadius = spreadRadius;
    icons.m_spreadRange = 0.15f;
    // Start and end are kept as rects, so both objects are given one if needed.
    icons.m_source = Platform::Handle<Platform::RectTransform>::From(Platform::EnsureRectTransform(source));
    icons.m_target = Platform::Handle<Platform::RectTransform>::From(Platform::EnsureRectTransform(target));
    return icons;
}

// The caller's arrived must outlive the subscription, as the callback holds a reference to it.
// Without a controller an empty subscription is returned.
Platform::EventSubscription
CountHintsOnArrival(const Platform::Handle<Utility::UI::FlyingIconsController>& icons,
                    Platform::Handle<Utility::UI::LerpText> lerp, double time, int& arrived) {
    Utility::UI::FlyingIconsController* live = icons.Get();
    if (live == nullptr) return {};
    return live->m_OnTargetReached.Subscribe([lerp = std::move(lerp), time, &arrived] {
        // Counted even if the label is gone. The target is the full total and not a share per
        // icon: if a payout took the hints from 20 to 30, the first arrival already heads for 30
        // and later ones aim at the same number.
        ++arrived;
        if (Utility::UI::LerpText* counter = lerp.Get())
            counter->AnimateTo(PlayerHints(), static_cast<float>(time));
    });
}

} // namespace Torvane::UI
