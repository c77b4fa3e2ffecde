#include "game/ui/screens/overview/GameOverviewScreen.h"
#include "game/events/GameEventsManager.h"
#include "game/events/HorseRaceEventHandler.h"
#include "game/rating/AppRatingManager.h"
#include "game/ui/events/EventNotificationPanel.h"

#include "game/data/containers/ABTest.h"
#include "game/data/containers/ABTestData.h"
#include "game/data/containers/UserData.h"
#include "game/data/manager/DataManager.h"
#include "game/data/screens/GameOverviewScreenData.h"
#include "game/gameplay/ai/AIParameters.h"
#include "game/gameplay/core/GameController.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/localization/TextUtility.h"
#include "game/ui/components/LerpText.h"
#include "game/ui/screens/HeaderScreen.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/theme/SlicedImage.h"
#include "game/ui/theme/ThemeSprites.h"
#include "game/ui/theme/ThemeWidgets.h"
#include "game/unlockables/UnlockeableResult.h"
#include "game/unlockables/UnlockeablesController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/TweenManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace Torvane::UI {

namespace {

using Gameplay::GameMode;
using namespace Theme;

// Placement of the blocks, from the top of the column, in design units.
constexpr float TOP = Metrics::HEADER_HEIGHT + 40.0f;
constexpr float PICTURE_SIZE = 380.0f;
constexpr float TITLE_TOP = TOP + PICTURE_SIZE + Spacing::GAP;
constexpr float TITLE_HEIGHT = 130.0f;
constexpr float DESCRIPTION_TOP = TITLE_TOP + TITLE_HEIGHT;
constexpr float DESCRIPTION_HEIGHT = 190.0f;
constexpr float BLOCKS_TOP = DESCRIPTION_TOP + DESCRIPTION_HEIGHT + Spacing::GAP;
constexpr float ELO_HEIGHT = 300.0f;
constexpr float GIFT_HEIGHT = 330.0f;
constexpr float UNLOCK_HEIGHT = 150.0f;
constexpr float EVENT_SLOT_HEIGHT = 260.0f;
constexpr float BAR_HEIGHT = 40.0f;
constexpr float BUTTON_BOTTOM = Spacing::MARGIN * 3;

// The text with every `token` replaced by `value`.
bool InEloGroup(const ScreenContext& context) {
    return context.data != nullptr && Data::DataManager::HasInstance() &&
           Data::DataManager::abTestData().GetABTest(Data::ABTestId::ELO_RATINGS).Group == Data::ABGroup::B;
}

void Place(Platform::GameObject* object, float top, float height) {
    if (object == nullptr) return;
    if (auto* rect = object->GetComponent<Platform::RectTransform>()) rect->SetSpec(TopBand(height, top));
}

} // namespace

void GameOverviewScreen::Build() {
    Platform::GameObject& column = FullScreenColumn(screenObj()->GetGameObject());

    ThemedButton menu = Theme::Button(column, "m_button_menu", {}, ButtonStyle::Icon,
                                      At({0.0f, 1.0f}, {Metrics::ICON_SIZE * 1.5f, Metrics::ICON_SIZE * 1.5f},
                                         {Metrics::ICON_SIZE * 0.75f, -TOP - Metrics::ICON_SIZE * 0.75f}),
                                      "ui/icons/home");
    menu.button->ev_OnClick
        .Subscribe([this] {
            Context().PlaySound(Audio::SoundType::Tap);
            Context().Breadcrumb("Tap: Menu (GameOverview)");
            DoMenu();
        })
        .Detach();

    Platform::Image& picture =
        Icon(column, "m_resultPicture", "ui/results/victory",
             At({0.5f, 1.0f}, {PICTURE_SIZE, PICTURE_SIZE}, {0.0f, -TOP - PICTURE_SIZE / 2}),
             Platform::Color::White());
    picture.SetRaycastTarget(false);
    m_resultPicture = Platform::Handle<Platform::Image>::From(picture);

    Platform::Label& title =
        Text(column, "m_title", {}, TextRole::ScreenTitle, TopBand(TITLE_HEIGHT, TITLE_TOP, Spacing::MARGIN));
    title.SetAutoSize(true);
    title.SetAutoSizeRange(TypeSize::MINIMUM, TypeSize::SCREEN_TITLE);
    m_title = Platform::Handle<Platform::Label>::From(title);
    Platform::Label& description = Text(column, "m_description", {}, TextRole::Body,
                                        TopBand(DESCRIPTION_HEIGHT, DESCRIPTION_TOP, Spacing::MARGIN));
    description.SetWordWrap(true);
    description.SetAutoSize(true);
    description.SetAutoSizeRange(TypeSize::MINIMUM, TypeSize::BODY);
    description.SetColor(Palette::TEXT_SECONDARY);
    m_description = Platform::Handle<Platform::Label>::From(description);

    // The Elo: the rating counting to its new value, the change beside it.
    Platform::GameObject& elo =
        Panel(column, "m_eloGroup", PanelStyle::Panel, TopBand(ELO_HEIGHT, BLOCKS_TOP)).GetGameObject();
    BindText(Text(elo, "Caption", {}, TextRole::Caption, TopBand(60.0f, Spacing::MARGIN, Spacing::MARGIN)),
             "your_elo")
        .SetColor(Palette::TEXT_SECONDARY);
    Platform::RectLayoutSpec playerPlace = Fill();
    playerPlace.anchorMax = {0.6f, 1.0f};
    Platform::SetOffsetMax(playerPlace, {0.0f, -(Spacing::MARGIN + 70.0f)});
    Platform::SetOffsetMin(playerPlace, {Spacing::MARGIN, Spacing::MARGIN});
    Platform::Label& player = Text(elo, "m_text_elo_player", {}, TextRole::Counter, playerPlace);
    player.SetFontSize(TypeSize::SCREEN_TITLE * 1.4f);
    m_text_elo_player = Platform::Handle<Platform::Label>::From(player);
    m_eloCounter = Platform::Handle<Utility::UI::LerpText>::From(
        player.GetGameObject().AddComponent<Utility::UI::LerpText>());
    Platform::RectLayoutSpec changePlace = Fill();
    changePlace.anchorMin = {0.6f, 0.0f};
    Platform::SetOffsetMax(changePlace, {-Spacing::MARGIN, -(Spacing::MARGIN + 70.0f)});
    Platform::SetOffsetMin(changePlace, {0.0f, Spacing::MARGIN});
    Platform::Label& change = Text(elo, "m_text_elo_change", {}, TextRole::SectionTitle, changePlace);
    change.SetRichText(true);
    change.SetAutoSize(true);
    change.SetAutoSizeRange(TypeSize::MINIMUM, TypeSize::SECTION_TITLE);
    m_text_elo_change = Platform::Handle<Platform::Label>::From(change);
    m_eloGroup = Platform::Handle<Platform::GameObject>::From(elo);

    // The wins towards the next hint gift.
    Platform::GameObject& gift =
        Panel(column, "m_giftGroup", PanelStyle::Panel, TopBand(GIFT_HEIGHT, BLOCKS_TOP)).GetGameObject();
    Platform::Label& progress = Text(gift, "m_label_gift_progress", {}, TextRole::Body,
                                     TopBand(80.0f, Spacing::MARGIN, Spacing::MARGIN));
    progress.SetRichText(true);
    progress.SetAutoSize(true);
    progress.SetAutoSizeRange(TypeSize::MINIMUM, TypeSize::BODY);
    m_label_gift_progress = Platform::Handle<Platform::Label>::From(progress);
    const float barSide = Spacing::MARGIN + Metrics::ICON_SIZE + Spacing::GAP;
    SlicedImage& track = Panel(gift, "m_progressBar", PanelStyle::Chip,
                               TopBand(BAR_HEIGHT, Spacing::MARGIN + 120.0f, barSide));
    Platform::RectLayoutSpec fillPlace = Fill();
    fillPlace.anchorMax = {0.0f, 1.0f};
    Platform::GameObject& fill = Node(track.GetGameObject(), "Fill", fillPlace);
    fill.AddComponent<Platform::Image>().SetColor(Palette::GOLD);
    if (auto* fillRect = fill.GetComponent<Platform::RectTransform>())
        m_progressFill = Platform::Handle<Platform::RectTransform>::From(*fillRect);
    Icon(gift, "GiftIcon", "ui/icons/gift",
         At({1.0f, 1.0f}, {Metrics::ICON_SIZE, Metrics::ICON_SIZE},
            {-(Spacing::MARGIN + Metrics::ICON_SIZE / 2), -(Spacing::MARGIN + 120.0f + BAR_HEIGHT / 2)}),
         Palette::GOLD);
    Platform::GameObject& reward =
        Node(gift, "m_giftReward", BottomBand(90.0f, Spacing::MARGIN, Spacing::MARGIN));
    Icon(reward, "HintIcon", "ui/icons/hint", At({0.5f, 0.5f}, {80.0f, 80.0f}, {-70.0f, 0.0f}),
         Palette::GOLD);
    Platform::Label& amount =
        Text(reward, "m_label_gift_amount", {}, TextRole::Counter,
             At({0.5f, 0.5f}, {160.0f, 90.0f}, {50.0f, 0.0f}), Platform::HorizontalAlignment::Left);
    m_label_gift_amount = Platform::Handle<Platform::Label>::From(amount);
    reward.AddComponent<KeepUnmirrored>();
    reward.SetActive(false);
    m_giftReward = Platform::Handle<Platform::GameObject>::From(reward);
    m_giftGroup = Platform::Handle<Platform::GameObject>::From(gift);

    // The level this win opened.
    Platform::GameObject& unlock =
        Panel(column, "m_levelUnlock", PanelStyle::Panel, TopBand(UNLOCK_HEIGHT, BLOCKS_TOP)).GetGameObject();
    Icon(unlock, "UnlockIcon", "ui/icons/unlock",
         At({0.0f, 0.5f}, {Metrics::ICON_SIZE, Metrics::ICON_SIZE},
            {Spacing::MARGIN + Metrics::ICON_SIZE / 2, 0.0f}),
         Palette::GOLD);
    Platform::RectLayoutSpec unlockText = Fill();
    Platform::SetOffsetMin(unlockText, {Spacing::MARGIN + Metrics::ICON_SIZE + Spacing::GAP, 0.0f});
    Platform::SetOffsetMax(unlockText, {-Spacing::MARGIN, 0.0f});
    Platform::Label& unlockLabel = Text(unlock, "m_label_level_unlock", {}, TextRole::Body, unlockText,
                                        Platform::HorizontalAlignment::Left);
    unlockLabel.SetWordWrap(true);
    unlockLabel.SetAutoSize(true);
    unlockLabel.SetAutoSizeRange(TypeSize::MINIMUM, TypeSize::BODY);
    m_label_level_unlock = Platform::Handle<Platform::Label>::From(unlockLabel);
    m_levelUnlock = Platform::Handle<Platform::GameObject>::From(unlock);

    // Where the race's notification panel slides in; empty until the events area fills it.
    Platform::GameObject& slot = Node(column, "m_eventSlot", TopBand(EVENT_SLOT_HEIGHT, BLOCKS_TOP));
    slot.SetActive(false);
    m_eventSlot = Platform::Handle<Platform::GameObject>::From(slot);
    // The race's notification panel lives in that slot.
    const Platform::Handle<EventNotificationPanel> panel = EventNotificationPanel::Attach(*this, slot);
    m_eventPanel.canDisplay = [] {
        const GameEvents::HorseRaceEventHandler* race =
            GameEvents::GameEventsManager::horseRaceEventHandler();
        return race != nullptr && race->CanDisplayEventNotification();
    };
    m_eventPanel.display = [panel](Platform::GameObject& /*slot*/, bool show, std::function<void()> onShown) {
        if (EventNotificationPanel* live = panel.Get()) live->Display(show, std::move(onShown));
    };
    m_eventPanel.playScoreAnimation = [panel] {
        if (EventNotificationPanel* live = panel.Get()) live->PlayHorseScoreAnimation({});
    };

    ThemedButton playOn =
        Theme::Button(column, "m_button_main_NewGame", {}, ButtonStyle::Primary,
                      BottomBand(Metrics::BUTTON_HEIGHT, BUTTON_BOTTOM, 0.0f), "ui/icons/play");
    playOn.button->ev_OnClick
        .Subscribe([this] {
            Context().PlaySound(Audio::SoundType::Tap);
            Context().Breadcrumb("Tap: New Game (GameOverview)");
            DoNewGame();
        })
        .Detach();
    m_button_main_NewGame = Platform::Handle<Platform::GameObject>::From(*playOn.object);
    // The play and rewind signs read as on a player's controls in every language.
    if (playOn.icon != nullptr) playOn.icon->GetGameObject().AddComponent<KeepUnmirrored>();
    if (playOn.label != nullptr)
        m_label_main_newGame = Platform::Handle<Platform::Label>::From(*playOn.label);

    ThemedButton replay = Theme::Button(
        column, "m_button_main_gameView", {}, ButtonStyle::Secondary,
        BottomBand(Metrics::BUTTON_HEIGHT, BUTTON_BOTTOM + Metrics::BUTTON_HEIGHT + Spacing::GAP, 0.0f),
        "ui/icons/replay");
    replay.button->ev_OnClick
        .Subscribe([this] {
            Context().PlaySound(Audio::SoundType::Tap);
            Context().Breadcrumb("Tap: Game View (GameOverview)");
            DoGameView();
        })
        .Detach();
    if (replay.label != nullptr) BindText(*replay.label, "replay_upper");
    if (replay.icon != nullptr) replay.icon->GetGameObject().AddComponent<KeepUnmirrored>();
    m_button_main_gameView = Platform::Handle<Platform::GameObject>::From(*replay.object);

    elo.SetActive(false);
    gift.SetActive(false);
    unlock.SetActive(false);
}

void GameOverviewScreen::Start() {
    ScreenBase::Start();
    m_languageChanged = Context().OnLanguageChanged([this] {
        if (m_laidOut) ProcessLayout();
        Refresh();
    });
}

void GameOverviewScreen::OnDestroy() {
    m_languageChanged.Unsubscribe();
    ScreenBase::OnDestroy();
}

GameMode GameOverviewScreen::Mode() const {
    return Gameplay::Core::GameplayManager::HasInstance()
               ? Gameplay::Core::GameplayManager::Instance()->selectedGameMode()
               : GameMode::None;
}

bool GameOverviewScreen::VictoryDisplay() const {
    const Data::GameOverviewScreenData* record = Context().records.gameOverview;
    return record != nullptr && record->Victory;
}

bool GameOverviewScreen::Event_HorseRace_CanDisplayNotification() const {
    const ScreenManager* screens = Screens();
    return screens != nullptr && screens->isDisplayingScreen(ScreenType::GameOverview, true) &&
           !m_eventPanelDisplayed && VictoryDisplay() && m_eventPanel.display && m_eventPanel.canDisplay &&
           m_eventPanel.canDisplay();
}

void GameOverviewScreen::Display(bool display, bool forced) {
    if (display) {
        m_leaving = false;
        ApplyDirection(Context().RightToLeft());
        Data::GameOverviewScreenData* record = Context().records.gameOverview;
        if (record != nullptr && record->InitialDisplay) {
            ProcessLayout();
            record->RemoveInitialDisplayFlag();
            // The unlock shows with the layout of its game only.
            record->RemoveUnlockedLevel();
            if (record->Victory) Invoke(WIN_SOUND_DELAY, [this] { PlayVictory(); });
        }
        ScreenBase::Display(display, forced);
        return;
    }
    ScreenBase::Display(display, forced);
    DisplayEventPanel(false);
}

void GameOverviewScreen::Refresh() {
    if (m_label_main_newGame.Get() != nullptr && !m_shown.playOnKey.empty())
        m_label_main_newGame.Get()->SetText(Localized(m_shown.playOnKey));
    if (Event_HorseRace_CanDisplayNotification()) DisplayEventPanel(true);
}

void GameOverviewScreen::DisplayEventPanel(bool show) {
    Platform::GameObject* slot = m_eventSlot.Get();
    if (slot == nullptr || !m_eventPanel.display || show == m_eventPanelDisplayed) return;
    m_eventPanelDisplayed = show;
    slot->SetActive(show);
    if (!show) {
        m_eventPanel.display(*slot, false, {});
        return;
    }
    m_eventPanel.display(*slot, true, [this] {
        Data::GameOverviewScreenData* record = Context().records.gameOverview;
        if (record == nullptr || !record->Event_HorseRaceScoreAdded) return;
        record->RemoveEventFlag_HorseRace();
        if (m_eventPanel.playScoreAnimation) m_eventPanel.playScoreAnimation();
    });
}

void GameOverviewScreen::ProcessLayout() {
    const Data::GameOverviewScreenData* record = Context().records.gameOverview;
    if (record == nullptr) return;
    m_laidOut = true;
    m_shown = Shown{};

    m_shown.title = Localized(record->Title);
    std::istringstream parts(record->Description);
    for (std::string part; parts >> part;) {
        if (!m_shown.description.empty()) m_shown.description += ' ';
        m_shown.description += Localized(part);
    }
    if (auto* title = m_title.Get()) title->SetText(m_shown.title);
    if (auto* description = m_description.Get()) description->SetText(m_shown.description);
    if (auto* picture = m_resultPicture.Get())
        picture->SetSprite(UiSprite(record->Victory ? "ui/results/victory"
                                    : record->Draw  ? "ui/results/draw"
                                                    : "ui/results/defeat"));

    const GameMode mode = Mode();
    m_shown.replayShown = mode != GameMode::LearningLessons;
    switch (mode) {
    case GameMode::HumanVSAI:
        m_shown.playOnKey = "new_game_upper";
        m_shown.victoryColour = record->Victory;
        break;
    case GameMode::Puzzles:
        m_shown.playOnKey = record->Victory ? "next_level_upper" : "try_again_upper";
        m_shown.victoryColour = record->Victory;
        break;
    case GameMode::LearningLessons:
        m_shown.playOnKey = "next_lesson_upper";
        m_shown.victoryColour = !record->Draw;
        break;
    default:
        m_shown.playOnKey = "new_game_upper";
        m_shown.victoryColour = false;
        break;
    }
    if (auto* title = m_title.Get()) {
        const bool coloured = mode != GameMode::HumanVSHuman && mode != GameMode::None;
        title->SetColor(coloured && m_shown.victoryColour ? Palette::GOLD : Palette::TEXT_PRIMARY);
    }
    if (auto* replay = m_button_main_gameView.Get()) replay->SetActive(m_shown.replayShown);

    const bool computer = mode == GameMode::HumanVSAI;
    SetTopLayout(computer && InEloGroup(Context()) ? TopLayoutType::ELo : TopLayoutType::Main);
    SetBottomLayout(computer && record->Victory ? BottomLayoutType::Gifts : BottomLayoutType::Main);
    if (m_shown.top == TopLayoutType::ELo) LayoutElo();
    if (m_shown.bottom == BottomLayoutType::Gifts)
        LayoutGift(Unlockeables::UnlockeablesController::Default().result());
    LayoutLevelUnlock();

    // The shown blocks one under the other, the event slot last.
    float top = BLOCKS_TOP;
    const auto stack = [&top](Platform::GameObject* block, float height) {
        if (block == nullptr || !block->ActiveSelf()) return;
        Place(block, top, height);
        top += height + Spacing::GAP;
    };
    stack(m_eloGroup.Get(), ELO_HEIGHT);
    stack(m_giftGroup.Get(), GIFT_HEIGHT);
    stack(m_levelUnlock.Get(), UNLOCK_HEIGHT);
    Place(m_eventSlot.Get(), top, EVENT_SLOT_HEIGHT);
    Refresh();
}

void GameOverviewScreen::SetTopLayout(TopLayoutType type) {
    m_shown.top = type;
    if (auto* elo = m_eloGroup.Get()) elo->SetActive(type == TopLayoutType::ELo);
}

void GameOverviewScreen::SetBottomLayout(BottomLayoutType type) {
    m_shown.bottom = type;
    if (auto* gift = m_giftGroup.Get()) gift->SetActive(type == BottomLayoutType::Gifts);
}

void GameOverviewScreen::LayoutElo() {
    const Data::GameOverviewScreenData* record = Context().records.gameOverview;
    if (record == nullptr) return;
    const std::int32_t change = record->EloChange;
    m_shown.eloChange =
        change < 0
            ? "<style=red_text>" +
                  Localized("summary_negative_value", {{"{value}", std::to_string(std::abs(change))}}) +
                  "</style>"
            : "<style=gold_text>" +
                  Localized("summary_positive_value", {{"{value}", std::to_string(change)}}) + "</style>";
    m_shown.eloFrom = record->PreviousPlayerElo;
    // The count ends on the rating the judge stored; without the data, on the record's own sum.
    m_shown.eloTo = Context().data != nullptr && Data::DataManager::HasInstance()
                        ? Data::DataManager::userData().Stats().player_elo
                        : record->PreviousPlayerElo + change;
    if (auto* label = m_text_elo_change.Get()) label->SetText(m_shown.eloChange);
    if (auto* label = m_text_elo_player.Get()) label->SetText(std::to_string(m_shown.eloFrom));
    const std::int32_t target = m_shown.eloTo;
    Invoke(ELO_COUNT_DELAY, [this, target] {
        if (auto* counter = m_eloCounter.Get()) counter->AnimateTo(target, ELO_COUNT_TIME);
    });
    Invoke(static_cast<double>(ELO_COUNT_DELAY + ELO_COUNT_TIME) + 0.1, [this] {
        if (ScreenManager* screens = Screens())
            if (ScreenBase* header = screens->headerScreen()) header->Refresh();
    });
}

void GameOverviewScreen::LayoutGift(const Unlockeables::UnlockeableResult& result) {
    m_shown.giftProgress =
        Localized("won_games_progression", {{"{value_one}", std::to_string(result.currentProgressAmount())},
                                            {"{value_two}", std::to_string(result.maxProgressAmount())}});
    m_shown.progressFrom = std::clamp(result.previousBarProgress(), 0.0f, 1.0f);
    m_shown.progressTo = std::clamp(result.currentBarProgress(), 0.0f, 1.0f);
    if (auto* label = m_label_gift_progress.Get()) label->SetText(m_shown.giftProgress);
    ShowProgress(m_shown.progressFrom);
    if (auto* fill = m_progressFill.Get()) {
        const float to = m_shown.progressTo;
        const auto tween = GetRuntime().Tweens().To<float>(
            Platform::Owner(fill->GetGameObject()), m_shown.progressFrom, to, PROGRESS_TIME,
            [this](const float& share) { ShowProgress(share); });
        if (tween) tween->SetDelay(PROGRESS_DELAY).SetEase(Platform::Ease::OutQuad);
    }
    if (result.hasReward()) {
        m_shown.giftAmount = Localized("n_times_value", {{"{value}", std::to_string(result.rewardAmount())}});
        if (auto* amount = m_label_gift_amount.Get()) amount->SetText(m_shown.giftAmount);
    }
    if (auto* reward = m_giftReward.Get()) reward->SetActive(result.hasReward());
}

void GameOverviewScreen::ShowProgress(float share) {
    Platform::RectTransform* fill = m_progressFill.Get();
    if (fill == nullptr) return;
    Platform::RectLayoutSpec spec = fill->Spec();
    spec.anchorMax = {std::clamp(share, 0.0f, 1.0f), 1.0f};
    fill->SetSpec(spec);
}

void GameOverviewScreen::LayoutLevelUnlock() {
    const Data::GameOverviewScreenData* record = Context().records.gameOverview;
    const int level =
        record != nullptr ? record->UnlockedLevel : Data::GameOverviewScreenData::NO_UNLOCKED_LEVEL;
    const bool shown = Mode() == GameMode::HumanVSAI && record != nullptr && record->Victory && level >= 0 &&
                       level < static_cast<int>(Gameplay::AI::AIParameters::LEVEL_COUNT);
    if (shown) {
        m_shown.levelUnlocked =
            Localized("level_unlocked_value", {{"{level_value}", std::to_string(level + 1)}}) + "\n" +
            Localized(Gameplay::AI::AIParameters::LevelAt(level).levelName);
        if (auto* label = m_label_level_unlock.Get()) label->SetText(m_shown.levelUnlocked);
    }
    if (auto* unlock = m_levelUnlock.Get()) unlock->SetActive(shown);
}

void GameOverviewScreen::PlayVictory() {
    if (!isDisplaying()) return;
    Context().PlaySound(Audio::SoundType::WinGame);
}

bool GameOverviewScreen::BeginLeave() {
    if (m_leaving || Screens() == nullptr) return false;
    if (!Screens()->isDisplayingScreen(ScreenType::GameOverview, true)) return false;
    m_leaving = true;
    return true;
}

void GameOverviewScreen::StopPlayGame(bool clearData) const {
    if (auto* play = Gameplay::Core::GameplayManager::gameplayController()) play->StopGame(clearData);
}

void GameOverviewScreen::DoGameView() {
    if (!BeginLeave()) return;
    Rating::AppRatingManager::AbortPendingAsk();
    StopPlayGame(false);
    if (auto* replay = Gameplay::Core::GameplayManager::gameviewController()) replay->StartGame();
    Screens()->ChangeScreen(ScreenType::GameView);
    Rating::AppRatingManager::TryAskAfterGame();
    // A screen that is not there keeps this one up, and its buttons work again.
    if (Screens()->isDisplayingScreen(ScreenType::GameOverview, true)) m_leaving = false;
}

void GameOverviewScreen::DoNewGame() {
    if (!BeginLeave()) return;
    const Data::GameOverviewScreenData* record = Context().records.gameOverview;
    const bool victory = record != nullptr && record->Victory;
    ScreenType next = ScreenType::MainMenu;
    bool restart = false;
    Rating::AppRatingManager::AbortPendingAsk();
    switch (Mode()) {
    case GameMode::HumanVSAI:
        next = ScreenType::PlayVSComputer;
        Rating::AppRatingManager::TryAskAfterGame();
        break;
    case GameMode::Puzzles:
        next = victory ? ScreenType::PuzzlesLevelSelection : ScreenType::Game;
        restart = !victory;
        break;
    case GameMode::LearningLessons: next = ScreenType::LearningLessonsScreen; break;
    default: break;
    }
    StopPlayGame(true);
    if (restart && Context().startGame) Context().startGame();
    Screens()->ChangeScreen(next);
    // A screen that is not there keeps this one up, and its buttons work again.
    if (Screens()->isDisplayingScreen(ScreenType::GameOverview, true)) m_leaving = false;
}

void GameOverviewScreen::DoMenu() {
    if (!BeginLeave()) return;
    StopPlayGame(true);
    Screens()->ChangeScreen(ScreenType::MainMenu);
    // A screen that is not there keeps this one up, and its buttons work again.
    if (Screens()->isDisplayingScreen(ScreenType::GameOverview, true)) m_leaving = false;
}

} // namespace Torvane::UI
