/*
 * Builds the common parts of a menu dialog: the centred panel with its title and optional body
 * text, and the buttons along its bottom edge. The frame comes first, because the button builders
 * need its panel as their parent. Labels are created with empty text and registered with their key
 * in the caller's LocalizedLabels, so they stay blank until Apply looks the keys up, which
 * MenuDialog::Refresh does.
 */
#include "game/ui/dialogs/menu/MenuDialogLayout.h"

#include "game/ui/screens/ScreenContext.h"
#include "game/ui/theme/SlicedImage.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Torvane::UI::Dialogs {

using namespace Theme;

namespace {

constexpr float TITLE_HEIGHT = 140.0f;

} // namespace

void LocalizedLabels::Add(Platform::Label* label, std::string key) {
    // A null label is ignored, so the builders below can pass a button's label on without checking
    // it.
    if (label != nullptr)
        m_labels.emplace_back(Platform::Handle<Platform::Label>::From(*label), std::move(key));
}

void LocalizedLabels::Apply(const ScreenContext& context) const {
    // The text is looked up anew on each call, so a language change needs no new registration. A
    // label whose handle no longer resolves is skipped.
    for (const auto& [handle, key] : m_labels)
        if (Platform::Label* label = handle.Get()) label->SetText(context.Text(key));
}

DialogFrame BuildDialogFrame(Platform::GameObject& root, LocalizedLabels& texts, std::string titleKey,
                             std::string bodyKey, float height, float reservedBottom) {
    DialogFrame frame;
    Platform::GameObject& panel =
        Panel(root, "Panel", PanelStyle::Dialog, At({0.5f, 0.5f}, {Metrics::DIALOG_WIDTH, height}))
            .GetGameObject();
    frame.panel = &panel;
    frame.title = &Text(panel, "Title", {}, TextRole::SectionTitle,
                        TopBand(TITLE_HEIGHT, Spacing::MARGIN, Spacing::MARGIN));
    frame.title->SetWordWrap(true);
    texts.Add(frame.title, std::move(titleKey));
    if (!bodyKey.empty()) {
        Platform::RectLayoutSpec place = Fill();
        // The body starts one UNIT below the title band and ends one GAP above the reserved space.
        // In a panel 760 tall its height is therefore 760 - (MARGIN + 140 + UNIT) -
        // (reservedBottom + GAP), so a larger reservedBottom shrinks the text area and not the
        // panel.
        Platform::SetOffsetMax(place, {-Spacing::MARGIN, -(Spacing::MARGIN + TITLE_HEIGHT + Spacing::UNIT)});
        Platform::SetOffsetMin(place, {Spacing::MARGIN, reservedBottom + Spacing::GAP});
        frame.body = &Text(panel, "Body", {}, TextRole::Body, place);
        frame.body->SetColor(Palette::TEXT_SECONDARY);
        frame.body->SetWordWrap(true);
        texts.Add(frame.body, std::move(bodyKey));
    }
    return frame;
}

ThemedButton BuildSingleButton(Platform::GameObject& panel, LocalizedLabels& texts, std::string name,
                               std::string key, ButtonStyle style) {
    ThemedButton made = Button(panel, std::move(name), {}, style,
                               BottomBand(Metrics::BUTTON_HEIGHT, Spacing::MARGIN, Spacing::MARGIN));
    texts.Add(made.label, std::move(key));
    return made;
}

ButtonPair BuildButtonPair(Platform::GameObject& panel, LocalizedLabels& texts, std::string declineKey,
                           std::string acceptKey, ButtonStyle acceptStyle) {
    // Two margins, two buttons and the gap between them add up to exactly DIALOG_WIDTH.
    const float width = (Metrics::DIALOG_WIDTH - 2.0f * Spacing::MARGIN - Spacing::GAP) / 2.0f;
    const Platform::Vector2 size{width, Metrics::BUTTON_HEIGHT};
    // Positions are those of the button centres, hence the half height here and the half width in
    // the offsets below.
    const float y = Spacing::MARGIN + Metrics::BUTTON_HEIGHT / 2.0f;
    ButtonPair pair;
    pair.decline = Button(panel, "ButtonNo", {}, ButtonStyle::Secondary,
                          At({0.0f, 0.0f}, size, {Spacing::MARGIN + width / 2.0f, y}));
    pair.accept = Button(panel, "ButtonYes", {}, acceptStyle,
                         At({1.0f, 0.0f}, size, {-(Spacing::MARGIN + width / 2.0f), y}));
    texts.Add(pair.decline.label, std::move(declineKey));
    texts.Add(pair.accept.label, std::move(acceptKey));
    return pair;
}

} // namespace Torvane::UI::Dialogs
