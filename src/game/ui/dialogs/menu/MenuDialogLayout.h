#pragma once

#include "game/ui/theme/ThemeWidgets.h"
#include "platform/core/Object.h"

#include <string>
#include <utility>
#include <vector>

namespace Torvane::Platform {
class GameObject;
class Label;
} // namespace Torvane::Platform

namespace Torvane::UI {
struct ScreenContext;
}

namespace Torvane::UI::Dialogs {

// The labels of a screen that show the text of a key, set again from the current language by Apply (on
// every show, and when the language changes while the screen is open).
class LocalizedLabels {
public:
    void Add(Platform::Label* label, std::string key);
    void Apply(const ScreenContext& context) const;

private:
    std::vector<std::pair<Platform::Handle<Platform::Label>, std::string>> m_labels;
};

// The parts of a menu dialog: a centred raised panel with its title at the top and its body text below.
struct DialogFrame {
    Platform::GameObject* panel = nullptr;
    Platform::Label* title = nullptr;
    Platform::Label* body = nullptr;
};

// Height of the panel's button row and the space under it.
inline constexpr float DIALOG_BUTTON_ROW = Theme::Metrics::BUTTON_HEIGHT + Theme::Spacing::MARGIN;

// The panel `height` tall in the middle of the dialog's content, with the title of `titleKey` and, unless
// `bodyKey` is empty, the body text filling the space between the title and `reservedBottom` (the button
// row and any content of the dialog's own).
DialogFrame BuildDialogFrame(Platform::GameObject& root, LocalizedLabels& texts, std::string titleKey,
                             std::string bodyKey, float height, float reservedBottom = DIALOG_BUTTON_ROW);

// One full-width button in the panel's button row.
Theme::ThemedButton BuildSingleButton(Platform::GameObject& panel, LocalizedLabels& texts, std::string name,
                                      std::string key, Theme::ButtonStyle style);

// Two buttons side by side in the button row: the one that declines on the leading side, the one that
// accepts on the trailing side (right-to-left languages mirror the pair with the panel).
struct ButtonPair {
    Theme::ThemedButton decline;
    Theme::ThemedButton accept;
};
ButtonPair BuildButtonPair(Platform::GameObject& panel, LocalizedLabels& texts, std::string declineKey,
                           std::string acceptKey, Theme::ButtonStyle acceptStyle);

} // namespace Torvane::UI::Dialogs
