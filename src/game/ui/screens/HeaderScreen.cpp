#include "game/ui/screens/HeaderScreen.h"

#include "game/data/containers/ABTest.h"
#include "game/data/manager/DataManager.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/data/screens/OfflineMenuData.h"
#include "game/gameplay/ai/AIParameters.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/gameplay/puzzles/PuzzlesManager.h"
#include "game/ui/components/UiTweens.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/theme/SlicedImage.h"
#include "game/ui/theme/ThemeSprites.h"
#include "game/ui/theme/ThemeWidgets.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <fmt/format.h>

namespace Torvane::UI {

namespace {

constexpr float AVATAR_SIZE = 150.0f;
constexpr float SETTINGS_SIZE = 132.0f;
constexpr float ELO_WIDTH = 300.0f;
constexpr double STATS_FADE_TIME = 0.2;

} // namespace

void HeaderScreen::Build() {
    using namespace Theme;
    Platform::GameObject& root = screenObj()->GetGameObject();
    Platform::GameObject& band = Node(root, "Header", TopBand(Metrics::HEADER_HEIGHT));
    band.AddComponent<Platform::Image>().SetColor(Palette::PANEL);
    m_panel = band.GetHandle();
    Node(band, "Divider", BottomBand(4.0f)).AddComponent<Platform::Image>().SetColor(Palette::DIVIDER);

    Platform::GameObject& column = Node(band, "Row", Fill());
    column.AddComponent<ContentColumn>().m_sideMargin = Spacing::MARGIN / 2;

    // The avatar on the leading side; the Elo badge beside it.
    Platform::GameObject& avatar =
        Node(column, "Avatar", At({0.0f, 0.5f}, {AVATAR_SIZE, AVATAR_SIZE}, {AVATAR_SIZE / 2, 0.0f}));
    m_avatarContainer =
        Platform::Handle<Platform::RectTransform>::From(Platform::EnsureRectTransform(avatar));
    // Its two places: the default one, and beside the Elo badge, which then takes the leading place.
    m_avatarPivot_og = Platform::Handle<Platform::RectTransform>::From(Platform::EnsureRectTransform(Node(
        column, "m_avatarPivot_og", At({0.0f, 0.5f}, {AVATAR_SIZE, AVATAR_SIZE}, {AVATAR_SIZE / 2, 0.0f}))));
    m_avatarPivot_elo = Platform::Handle<Platform::RectTransform>::From(Platform::EnsureRectTransform(Node(
        column, "m_avatarPivot_elo",
        At({0.0f, 0.5f}, {AVATAR_SIZE, AVATAR_SIZE}, {ELO_WIDTH + Spacing::GAP + AVATAR_SIZE / 2, 0.0f}))));
    Platform::Image& picture = avatar.AddComponent<Platform::Image>();
    m_avatarImage = Platform::Handle<Platform::Image>::From(picture);
    avatar.AddComponent<Platform::Button>().ev_OnClick.Subscribe([this] { OnAvatarTap(); }).Detach();

    Platform::RectLayoutSpec eloPlace = At({0.0f, 0.5f}, {ELO_WIDTH, 96.0f}, {ELO_WIDTH / 2, 0.0f});
    SlicedImage& elo = Panel(column, "Elo", PanelStyle::Chip, eloPlace);
    m_container_elo =
        Platform::Handle<Platform::RectTransform>::From(Platform::EnsureRectTransform(elo.GetGameObject()));
    m_label_elo = Platform::Handle<Platform::Label>::From(
        Text(elo.GetGameObject(), "EloLabel", {}, TextRole::Counter, Fill(Spacing::UNIT)));
    elo.GetGameObject().SetActive(false);

    // What is being played, in the middle; faded in by the game screens.
    Platform::GameObject& stats = Node(column, "Stats", Fill());
    Platform::RectTransform& statsRect = Platform::EnsureRectTransform(stats);
    m_stats_rect = Platform::Handle<Platform::RectTransform>::From(statsRect);
    statsRect.SetOffsetMin({AVATAR_SIZE + Spacing::GAP, Spacing::UNIT});
    statsRect.SetOffsetMax({-(SETTINGS_SIZE + Spacing::GAP), -Spacing::UNIT});
    Platform::CanvasGroup& statsGroup = stats.AddComponent<Platform::CanvasGroup>();
    statsGroup.SetAlpha(0.0f);
    m_stats_container = Platform::Handle<Platform::CanvasGroup>::From(statsGroup);
    Platform::RectLayoutSpec top = Fill();
    top.anchorMin = {0.0f, 0.5f};
    Platform::RectLayoutSpec bottom = Fill();
    bottom.anchorMax = {1.0f, 0.5f};
    Platform::Label& levelNumber = Text(stats, "LevelNumber", {}, TextRole::Caption, top);
    levelNumber.SetColor(Palette::GOLD);
    m_stats_LevelNumber = Platform::Handle<Platform::Label>::From(levelNumber);
    m_stats_LevelName =
        Platform::Handle<Platform::Label>::From(Text(stats, "LevelName", {}, TextRole::Body, bottom));

    ThemedButton settings = Theme::Button(
        column, "SettingsButton", {}, ButtonStyle::Icon,
        At({1.0f, 0.5f}, {SETTINGS_SIZE, SETTINGS_SIZE}, {-SETTINGS_SIZE / 2, 0.0f}), "ui/icons/settings");
    settings.button->ev_OnClick.Subscribe([this] { OnSettingsTap(); }).Detach();
}

void HeaderScreen::Init() {
    m_languageUpdated = Context().OnLanguageChanged([this] { Refresh(); });
    ShowAvatar(Data::GamePreferences::AvatarIndex());
    const bool elo = EloTestOn();
    if (Platform::RectTransform* badge = m_container_elo.Get()) badge->GetGameObject().SetActive(elo);
    // The avatar stands at one of its two places: beside the Elo badge, or the default one.
    const Platform::RectTransform* pivot = (elo ? m_avatarPivot_elo : m_avatarPivot_og).Get();
    if (Platform::RectTransform* avatar = m_avatarContainer.Get(); avatar != nullptr && pivot != nullptr)
        avatar->SetAnchoredPosition(pivot->AnchoredPosition());
    // What is being played fills the room after the avatar.
    if (Platform::RectTransform* stats = m_stats_rect.Get(); stats != nullptr && pivot != nullptr)
        stats->SetOffsetMin(
            {pivot->AnchoredPosition().x + AVATAR_SIZE / 2 + Theme::Spacing::GAP, Theme::Spacing::UNIT});
}

bool HeaderScreen::EloTestOn() const {
    return Context().data != nullptr &&
           Context().data->abTestData().GetABTest(Data::ABTestId::ELO_RATINGS).Group == Data::ABGroup::B;
}

bool HeaderScreen::IsEloShown() const {
    const Platform::RectTransform* elo = m_container_elo.Get();
    return elo != nullptr && elo->GetGameObject().ActiveSelf();
}

Platform::Vector2 HeaderScreen::AvatarPlace() const {
    const Platform::RectTransform* avatar = m_avatarContainer.Get();
    return avatar != nullptr ? avatar->AnchoredPosition() : Platform::Vector2{};
}

std::size_t HeaderScreen::AvatarCount() const {
    return Context().data != nullptr ? Context().data->uiResources().avatars().size() : 0;
}

void HeaderScreen::ShowAvatar(std::size_t index) {
    Platform::Image* picture = m_avatarImage.Get();
    if (picture == nullptr) return;
    const std::size_t count = AvatarCount();
    if (count == 0) {
        picture->SetSprite(Theme::UiSprite("ui/avatars/avatar_0"));
        return;
    }
    picture->SetSprite(Theme::UiSprite(Context().data->uiResources().avatars()[std::min(index, count - 1)]));
}

void HeaderScreen::OnAvatarTap() {
    Context().Breadcrumb("Tap: Avatar (Header)");
    const std::size_t count = std::max<std::size_t>(AvatarCount(), 1);
    std::size_t next = static_cast<std::size_t>(Data::GamePreferences::AvatarIndex()) + 1;
    if (next >= count) next = 0;
    ShowAvatar(next);
    Data::GamePreferences::SetAvatarIndex(static_cast<std::uint8_t>(next));
}

void HeaderScreen::OnSettingsTap() {
    Context().Breadcrumb("Tap: Settings (Header)");
    Platform::Log::Info("Tap: Settings (Header)");
    ScreenManager* screens = Screens();
    if (screens == nullptr || screens->isDisplayingScreen(ScreenType::Settings, false) ||
        screens->isBackButtonLocked())
        return;
    screens->ChangeScreen(ScreenType::Settings);
}

void HeaderScreen::Refresh() {
    using Gameplay::GameMode;
    const GameMode mode = Gameplay::Core::GameplayManager::HasInstance()
                              ? Gameplay::Core::GameplayManager::Instance()->selectedGameMode()
                              : GameMode::None;
    std::string number;
    std::string name;
    switch (mode) {
    case GameMode::HumanVSHuman: number = Localized("two_players_upper"); break;
    case GameMode::HumanVSAI: {
        const std::uint8_t level =
            Context().records.offlineMenu ? Context().records.offlineMenu->selectedDifficultyIndex : 0;
        number = Localized("level_value_upper", {{"{level_value}", std::to_string(level + 1)}});
        name = Localized(
            Gameplay::AI::AIParameters::Levels()[std::min<std::size_t>(
                                                     level, Gameplay::AI::AIParameters::LEVEL_COUNT - 1)]
                .levelName);
        break;
    }
    case GameMode::Puzzles: {
        using Gameplay::Puzzles::PuzzlesManager;
        const PuzzlesManager* puzzles = PuzzlesManager::HasInstance() ? PuzzlesManager::Instance() : nullptr;
        const int level = puzzles != nullptr ? puzzles->selectedLevelNumber() : 0;
        number = Localized("level_value_puzzles_upper", {{"{level_value}", std::to_string(level)}});
        const Gameplay::Puzzles::PuzzleDifficulty difficulty = PuzzlesManager::selectedDifficulty();
        if (difficulty != Gameplay::Puzzles::PuzzleDifficulty::Mixed) {
            const std::string difficultyName = Localized(
                fmt::format("difficulty_name_{}_upper", PuzzlesManager::GetPuzzleDifficulyIndex(difficulty)));
            // Both parts come shaped for drawing; right to left the difficulty, read first, stands right.
            number = Context().RightToLeft() ? fmt::format("{} - {}", number, difficultyName)
                                             : fmt::format("{} - {}", difficultyName, number);
        }
        if (puzzles != nullptr)
            name = Localized(fmt::format("puzzle_overview_{}", puzzles->selectedPuzzle().CountStepsByType()));
        break;
    }
    case GameMode::LearningLessons: number = Localized("tutorial"); break;
    case GameMode::None: break;
    }
    if (Platform::Label* label = m_stats_LevelNumber.Get()) label->SetText(number);
    if (Platform::Label* label = m_stats_LevelName.Get()) label->SetText(name);
    if (EloTestOn() && Context().data != nullptr)
        if (Platform::Label* label = m_label_elo.Get())
            label->SetText(Localized("elo_upper_value",
                                     {{"{value}", std::to_string(static_cast<int>(
                                                      Context().data->userData().Stats().player_elo))}}));
}

void HeaderScreen::SetStatsEnabled(bool enable) {
    Platform::CanvasGroup* group = m_stats_container.Get();
    if (group == nullptr) return;
    Utility::UI::FadeCanvasGroup(*group, enable ? 1.0f : 0.0f, STATS_FADE_TIME)
        ->SetEase(Platform::Ease::Linear);
}

void HeaderScreen::SetHeaderEnabled(bool enable) {
    if (Platform::GameObject* panel = m_panel.Get(); panel != nullptr && panel->ActiveSelf() != enable)
        panel->SetActive(enable);
}

} // namespace Torvane::UI
