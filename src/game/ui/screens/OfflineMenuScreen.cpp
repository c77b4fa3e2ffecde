#include "game/ui/screens/OfflineMenuScreen.h"

#include "game/data/containers/ABTest.h"
#include "game/data/manager/DataManager.h"
#include "game/data/screens/GameScreenData.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/theme/SlicedImage.h"
#include "game/ui/theme/ThemeSprites.h"
#include "game/ui/theme/ThemeWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <array>
#include <functional>

namespace Torvane::UI {

namespace {

constexpr float LOGO_WIDTH = 980.0f;
constexpr float LOGO_HEIGHT = LOGO_WIDTH * 320.0f / 1024.0f;
constexpr float CARD_HEIGHT = 740.0f;
constexpr float CARD_PICTURE = 360.0f;

void SetGameMode(Gameplay::GameMode mode) {
    if (Gameplay::Core::GameplayManager::HasInstance())
        Gameplay::Core::GameplayManager::Instance()->ChangeGameMode(mode);
}

} // namespace

void OfflineMenuScreen::Build() {
    using namespace Theme;
    Platform::GameObject& column = FullScreenColumn(screenObj()->GetGameObject());

    const float logoTop = Metrics::HEADER_HEIGHT + Spacing::MARGIN * 3;
    Platform::Image& logo =
        Icon(column, "Logo", "ui/logo/title",
             At({0.5f, 1.0f}, {LOGO_WIDTH, LOGO_HEIGHT}, {0.0f, -(logoTop + LOGO_HEIGHT / 2)}),
             Platform::Color::White());
    logo.GetGameObject().AddComponent<KeepUnmirrored>();

    struct Mode {
        const char* name;
        const char* key;
        const char* picture;
        void (OfflineMenuScreen::*play)();
    };
    static constexpr std::array<Mode, 4> MODES{{
        {"PlayVSComputer", "menu_play_computer", "ui/menu/mode_computer", &OfflineMenuScreen::PlayVSComputer},
        {"PlayPuzzles", "menu_puzzles", "ui/menu/mode_puzzles", &OfflineMenuScreen::PlayPuzzles},
        {"PlayLocal", "menu_two_players", "ui/menu/mode_two_players", &OfflineMenuScreen::PlayLocal},
        {"PlayTutorial", "menu_lessons", "ui/menu/mode_lessons", &OfflineMenuScreen::PlayTutorial},
    }};
    // Two by two cards under the logo, the first (play the computer) in gold.
    const float gridTop = logoTop + LOGO_HEIGHT + Spacing::MARGIN * 3;
    for (std::size_t i = 0; i < MODES.size(); ++i) {
        const Mode& mode = MODES[i];
        const std::size_t rowIndex = i / 2;
        const auto row = static_cast<float>(rowIndex);
        Platform::RectLayoutSpec place;
        place.anchorMin = {i % 2 == 0 ? 0.0f : 0.5f, 1.0f};
        place.anchorMax = {i % 2 == 0 ? 0.5f : 1.0f, 1.0f};
        place.pivot = {0.5f, 1.0f};
        place.anchoredPosition = {i % 2 == 0 ? -Spacing::GAP / 2 : Spacing::GAP / 2,
                                  -(gridTop + row * (CARD_HEIGHT + Spacing::WIDE_GAP))};
        place.sizeDelta = {-Spacing::GAP, CARD_HEIGHT};
        SlicedImage& card = Panel(column, mode.name, PanelStyle::Panel, place);
        Platform::GameObject& object = card.GetGameObject();
        Platform::Button& button = object.AddComponent<Platform::Button>();
        button.SetTargetGraphic(&card);
        auto play = mode.play;
        button.ev_OnClick
            .Subscribe([this, play] {
                Context().PlaySound(Audio::SoundType::Tap);
                (this->*play)();
            })
            .Detach();
        Icon(
            object, "Picture", mode.picture,
            At({0.5f, 1.0f}, {CARD_PICTURE, CARD_PICTURE}, {0.0f, -(Spacing::MARGIN * 2 + CARD_PICTURE / 2)}),
            Platform::Color::White());
        Platform::Label& label = BindText(Text(object, "Label", {}, TextRole::SectionTitle,
                                               BottomBand(200.0f, Spacing::MARGIN, Spacing::WIDE_GAP)),
                                          mode.key);
        label.SetWordWrap(true);
        if (i == 0) label.SetColor(Palette::GOLD);
    }
}

void OfflineMenuScreen::Display(bool display, bool forced) {
    ScreenBase::Display(display, forced);
    if (display && Context().data != nullptr &&
        Context().data->abTestData().GetABTest(Data::ABTestId::BACKGROUND_MUSIC).Group == Data::ABGroup::B)
        Context().PlayMusic(Audio::SoundType::Music_Menu);
}

void OfflineMenuScreen::Refresh() {
    if (Context().data != nullptr && Context().data->userData().updateAvailable() && Screens() != nullptr) {
        // The notice cannot be dismissed; it comes back on every return to the menu.
        Screens()->ShowScreen(ScreenType::UpdateRequiredDialog);
        return;
    }
}

void OfflineMenuScreen::PlayVSComputer() {
    if (ScreenManager* screens = Screens()) screens->ChangeScreen(ScreenType::PlayVSComputer);
}

void OfflineMenuScreen::PlayPuzzles() {
    Context().Breadcrumb("Tap: Puzzles");
    ScreenManager* screens = Screens();
    if (screens == nullptr) return;
    const bool levelsFirst =
        Context().data != nullptr &&
        Context().data->abTestData().GetABTest(Data::ABTestId::Puzzles_DifficultyLevels).Group ==
            Data::ABGroup::B;
    screens->ChangeScreen(levelsFirst ? ScreenType::PuzzlesLevelSelection
                                      : ScreenType::PuzzlesDifficultySelection,
                          ScreenTransition::Plain, [](bool) { SetGameMode(Gameplay::GameMode::Puzzles); });
}

void OfflineMenuScreen::PlayLocal() {
    ScreenManager* screens = Screens();
    if (screens == nullptr) return;
    screens->ChangeScreen(ScreenType::Game, ScreenTransition::EnterGame, [this](bool adShown) {
        if (Context().records.gameScreen != nullptr)
            Context().records.gameScreen->RewardOfferAllowedOnDisplay = !adShown;
        SetGameMode(Gameplay::GameMode::HumanVSHuman);
        if (Context().startGame) Context().startGame();
    });
}

void OfflineMenuScreen::PlayTutorial() {
    if (ScreenManager* screens = Screens()) screens->ChangeScreen(ScreenType::LearningLessonsScreen);
}

} // namespace Torvane::UI
