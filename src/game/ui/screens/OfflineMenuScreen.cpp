#include "game/ui/screens/OfflineMenuScreen.h"

#include "game/data/containers/ABTest.h"
#include "game/data/manager/DataManager.h"
#include "game/data/screens/GameScreenData.h"
#include "game/data/settings/SettingsAssets.h"
#include "game/events/GameEventsManager.h"
#include "game/events/HorseRaceEventHandler.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/ui/components/NewContentIndicator.h"
#include "game/ui/events/EventNotificationPanel.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/theme/SlicedImage.h"
#include "game/ui/theme/ThemeSprites.h"
#include "game/ui/theme/ThemeWidgets.h"
#include "platform/app/UrlOpener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <array>
#include <fmt/format.h>
#include <functional>

namespace Torvane::UI {

namespace {

constexpr float LOGO_WIDTH = 980.0f;
constexpr float LOGO_HEIGHT = LOGO_WIDTH * 320.0f / 1024.0f;
constexpr float CARD_HEIGHT = 740.0f;
constexpr float CARD_PICTURE = 360.0f;
constexpr float EVENT_SLOT_WIDTH = 600.0f;
constexpr float EVENT_SLOT_HEIGHT = 170.0f;
constexpr float PROMO_HEIGHT = 96.0f;
constexpr float NEW_BADGE = 72.0f;

// The addresses of the links to the maker's other games.
struct PromotionLinks {
    static constexpr std::string_view FILE = "settings/promotions.json";

    std::string ombrel;
    std::string fennick;
    std::string sarnot;
    std::string quessa;
    std::string lintrap;

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("ombrel", self.ombrel);
        visit("fennick", self.fennick);
        visit("sarnot", self.sarnot);
        visit("quessa", self.quessa);
        visit("lintrap", self.lintrap);
    }
};

struct PromotionButton {
    const char* name;
    const char* key;
    OfflineMenuScreen::Promotion game;
};
constexpr std::array<PromotionButton, OfflineMenuScreen::PROMOTION_COUNT> PROMOTIONS{{
    {"m_btn_promo_ombrel", "promo_ombrel", OfflineMenuScreen::Promotion::Ombrel},
    {"m_btn_promo_fennick", "promo_fennick", OfflineMenuScreen::Promotion::Fennick},
    {"m_btn_promo_sarnot", "promo_sarnot", OfflineMenuScreen::Promotion::Sarnot},
    {"m_btn_promo_quessa", "promo_quessa", OfflineMenuScreen::Promotion::Quessa},
    {"m_btn_promo_lintrap", "promo_lintrap", OfflineMenuScreen::Promotion::Lintrap},
}};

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
        if (mode.play == &OfflineMenuScreen::PlayPuzzles) {
            // The "new" badge of the puzzles card, shown while the configured puzzles version is unvisited.
            Platform::GameObject& badge =
                Icon(object, "NewBadge", "ui/badges/new_dot",
                     At({1.0f, 1.0f}, {NEW_BADGE, NEW_BADGE},
                        {-(Spacing::GAP + NEW_BADGE / 2), -(Spacing::GAP + NEW_BADGE / 2)}),
                     Platform::Color::White())
                    .GetGameObject();
            badge.SetActive(false);
            auto& indicator = object.AddComponent<Utility::UI::NewContentIndicator>();
            indicator.m_indicatorID = Data::ContentIndicatorID::PUZZLES;
            indicator.m_indicatorContainer = Platform::Handle<Platform::GameObject>::From(badge);
            m_indicatorPuzzles = Platform::Handle<Utility::UI::NewContentIndicator>::From(indicator);
        }
    }
    const float cardsEnd = gridTop + 2.0f * (CARD_HEIGHT + Spacing::WIDE_GAP);

    // The race-event panel's place at the leading edge of the screen; the panel slides in from there.
    Platform::GameObject& slot = Node(screenObj()->GetGameObject(), "EventPanelSlot",
                                      At({0.0f, 1.0f}, {EVENT_SLOT_WIDTH, EVENT_SLOT_HEIGHT},
                                         {EVENT_SLOT_WIDTH / 2, -(cardsEnd + EVENT_SLOT_HEIGHT / 2)}));
    slot.SetActive(false);
    if (auto* place = slot.GetComponent<Platform::RectTransform>())
        m_eventPanelSlot = Platform::Handle<Platform::RectTransform>::From(*place);
    m_eventPanel = EventNotificationPanel::Attach(*this, slot);

    // The links to the maker's other games, in a row at the bottom.
    Platform::GameObject& promotions =
        Node(column, "Promotions", BottomBand(PROMO_HEIGHT, Spacing::MARGIN * 2));
    for (std::size_t i = 0; i < PROMOTIONS.size(); ++i) {
        const PromotionButton& promo = PROMOTIONS[i];
        Platform::RectLayoutSpec place;
        place.anchorMin = {static_cast<float>(i) / PROMOTIONS.size(), 0.0f};
        place.anchorMax = {static_cast<float>(i + 1) / PROMOTIONS.size(), 1.0f};
        place.sizeDelta = {-Spacing::GAP, 0.0f};
        SlicedImage& chip = Panel(promotions, promo.name, PanelStyle::Chip, place);
        Platform::Button& button = chip.GetGameObject().AddComponent<Platform::Button>();
        button.SetTargetGraphic(&chip);
        const Promotion game = promo.game;
        button.ev_OnClick
            .Subscribe([this, game] {
                Context().PlaySound(Audio::SoundType::Tap);
                OpenPromo(game);
            })
            .Detach();
        Platform::Label& label = BindText(
            Text(chip.GetGameObject(), "Label", {}, TextRole::Caption, Fill(Spacing::UNIT)), promo.key);
        label.SetAutoSize(true);
        label.SetAutoSizeRange(TypeSize::MINIMUM, TypeSize::CAPTION);
        label.SetColor(Palette::TEXT_SECONDARY);
    }
    BindText(Text(column, "PromotionsTitle", {}, TextRole::Caption,
                  BottomBand(60.0f, Spacing::MARGIN * 2 + PROMO_HEIGHT + Spacing::UNIT)),
             "more_games")
        .SetColor(Palette::TEXT_SECONDARY);
}

void OfflineMenuScreen::Start() {
    ScreenBase::Start();
    if (GameEvents::HorseRaceEventHandler* race = GameEvents::GameEventsManager::horseRaceEventHandler())
        m_raceStatus =
            race->OnStatusUpdated.Subscribe([this](GameEvents::GameEventStatus) { RefreshEventEntry(); });
}

void OfflineMenuScreen::OnDestroy() {
    m_raceStatus.Unsubscribe();
    ScreenBase::OnDestroy();
}

std::string OfflineMenuScreen::PromotionAddress(Promotion game) {
    PromotionLinks links;
    Data::SettingsAssets::Load(PromotionLinks::FILE, links);
    switch (game) {
    case Promotion::Ombrel: return links.ombrel;
    case Promotion::Fennick: return links.fennick;
    case Promotion::Sarnot: return links.sarnot;
    case Promotion::Quessa: return links.quessa;
    case Promotion::Lintrap: return links.lintrap;
    }
    return {};
}

void OfflineMenuScreen::OpenPromo(Promotion game) {
    const std::string address = PromotionAddress(game);
    if (address.empty()) {
        Platform::Log::Warning(
            fmt::format("[OfflineMenuScreen] No link is set for game {}", static_cast<int>(game)));
        return;
    }
    if (Platform::Result<void> opened = Platform::UrlOpener::Open(address); !opened)
        Platform::Log::Warning(
            fmt::format("[OfflineMenuScreen] The link could not be opened: {}", opened.Message()));
}

void OfflineMenuScreen::RefreshEventEntry() {
    ScreenManager* screens = Screens();
    GameEvents::GameEventsManager* events = GameEvents::GameEventsManager::Instance();
    GameEvents::HorseRaceEventHandler* race = GameEvents::GameEventsManager::horseRaceEventHandler();
    if (screens == nullptr || events == nullptr || race == nullptr) return;
    // Under a dialog the entry waits: the menu's refresh on uncover brings it up to date.
    if (!screens->isDisplayingScreen(ScreenType::MainMenu, true)) return;
    if (EventNotificationPanel* panel = m_eventPanel.Get()) panel->Display(race->IsEventActive());
}

void OfflineMenuScreen::Display(bool display, bool forced) {
    ScreenBase::Display(display, forced);
    if (!display) {
        if (EventNotificationPanel* panel = m_eventPanel.Get()) panel->Display(false);
        return;
    }
    if (Utility::UI::NewContentIndicator* badge = m_indicatorPuzzles.Get()) badge->Refresh();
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
    RefreshEventEntry();
}

void OfflineMenuScreen::PlayVSComputer() {
    if (ScreenManager* screens = Screens()) screens->ChangeScreen(ScreenType::PlayVSComputer);
}

void OfflineMenuScreen::PlayPuzzles() {
    Context().Breadcrumb("Tap: Puzzles");
    // The puzzles are visited: their "new" badge goes until a newer puzzles version is configured.
    if (Utility::UI::NewContentIndicator* badge = m_indicatorPuzzles.Get()) {
        badge->SetVisited();
        badge->Refresh();
    }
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
