#include "game/ui/screens/DeveloperToolsScreen.h"

#include "game/ui/screens/ScreenManager.h"
#include "game/ui/theme/SlicedImage.h"
#include "game/ui/theme/ThemeWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Torvane::UI {

void DeveloperToolsScreen::Build() {
    using namespace Theme;
    Platform::GameObject& column = FullScreenColumn(screenObj()->GetGameObject());
    ThemedButton back =
        Theme::Button(column, "BackButton", {}, ButtonStyle::Icon,
                      At({0.0f, 1.0f}, {Metrics::ICON_SIZE * 1.5f, Metrics::ICON_SIZE * 1.5f},
                         {Metrics::ICON_SIZE * 0.75f, -Metrics::HEADER_HEIGHT - Metrics::ICON_SIZE}),
                      "ui/icons/back");
    back.button->ev_OnClick.Subscribe([this] { ScreenGoBack(); }).Detach();
    Theme::Text(
        column, "Title", "Developer tools", TextRole::ScreenTitle,
        TopBand(120.0f, Metrics::HEADER_HEIGHT + Metrics::ICON_SIZE * 0.4f, Metrics::ICON_SIZE * 1.6f));
    Platform::RectLayoutSpec body = Fill();
    Platform::SetOffsetMax(body, {0.0f, -(Metrics::HEADER_HEIGHT + Metrics::ICON_SIZE * 2.5f)});
    Platform::SetOffsetMin(body, {0.0f, Spacing::MARGIN * 2});
    Platform::GameObject& tools = Panel(column, "Tools", PanelStyle::Panel, body).GetGameObject();
    Theme::Text(tools, "Note", "Ads, A/B groups and test positions are set in assets/settings.",
                TextRole::Body, Fill(Spacing::MARGIN))
        .SetWordWrap(true);
}

void DeveloperToolsScreen::ScreenGoBack() {
    if (ScreenManager* screens = Screens()) {
        screens->CloseScreen(1);
        screens->OpenLastVisited();
    }
}

} // namespace Torvane::UI
