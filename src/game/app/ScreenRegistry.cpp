/*
 * Holds the table that ties each screen type to a name and a builder function, and uses it to
 * create the whole set of screens in a scene. BuildScreens creates the screen manager first, fills
 * one context with callbacks and services, then walks the table, building and registering each
 * row, and finishes with the header and the blocker. The name and type lookups search the same
 * table, and the builders use it too, to name their objects. The context's callbacks look up the
 * localisation and audio managers when they are called, so those managers need not exist while the
 * screens are being built.
 */
#include "game/app/ScreenRegistry.h"

#include "game/audio/AudioManager.h"
#include "game/localization/LocalizationManager.h"
#include "game/ui/dialogs/game/GameDialogs.h"
#include "game/ui/dialogs/menu/BuyHintsDialog.h"
#include "game/ui/dialogs/menu/LanguageSelectorDialog.h"
#include "game/ui/dialogs/menu/MenuDialogs.h"
#include "game/ui/dialogs/menu/RateUsDialog.h"
#include "game/ui/dialogs/privacy/PrivacyDialogs.h"
#include "game/ui/dialogs/puzzles/PuzzleDialogs.h"
#include "game/ui/events/EventPrizeCollectScreen.h"
#include "game/ui/events/HorseRaceEventDialogs.h"
#include "game/ui/events/HorseRaceEventScreen.h"
#include "game/ui/events/RewardOfferScreen.h"
#include "game/ui/screens/BlockerScreen.h"
#include "game/ui/screens/DeveloperToolsScreen.h"
#include "game/ui/screens/HeaderScreen.h"
#include "game/ui/screens/OfflineMenuScreen.h"
#include "game/ui/screens/ScreenContext.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/screens/game/GameScreen.h"
#include "game/ui/screens/gameview/GameViewScreen.h"
#include "game/ui/screens/lessons/LearningLessonsScreen.h"
#include "game/ui/screens/overview/GameOverviewScreen.h"
#include "game/ui/screens/play/PlayVSComputerScreen.h"
#include "game/ui/screens/puzzles/PuzzlesDifficultySelectionScreen.h"
#include "game/ui/screens/puzzles/PuzzlesLevelSelectionScreen.h"
#include "game/ui/settings/SettingsMenuScreen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

#include <array>
#include <string>

namespace Torvane::App {

namespace {

using UI::ScreenType;

// The screen class and its type are template arguments, so each instance is a plain function
// without state that fits the ScreenBuilder pointer in a row. For example, Build<UI::GameScreen,
// ScreenType::Game> creates an object named "Game" and puts a GameScreen on it. A row must give
// the same type in its first field and in its builder; otherwise the screen is registered under
// one type but named and sorted as the other.
template <class T, ScreenType TYPE>
UI::ScreenBase& Build(Platform::Scene& scene, const UI::ScreenContext& context) {
    // The sort order follows from the type's value through IsDialog, not from the class, so a
    // class named as a screen still sorts with the dialogs if its type counts as one.
    const int sort =
        UI::IsDialog(TYPE) ? UI::ScreenManager::SORT_DIALOG : UI::ScreenManager::SORT_FULL_SCREEN;
    // The fallback name applies only when TYPE has no row in the table, for instance when a
    // builder is used outside it. The name is copied into a string because the scene object takes
    // it over by move.
    std::string name(ScreenNameOf(TYPE).value_or("Screen"));
    return UI::ScreenBase::Create<T>(scene.CreateObject(std::move(name)), sort, context);
}

// The order is the screen manager's Init order: developer tools, the game and replay screens, the other
// full screens, then the dialogs by value.
constexpr std::array REGISTRY{
#ifdef TORVANE_DEVELOPER_TOOLS
    ScreenRegistration{ScreenType::DEVELOPER_TOOLS, "DEVELOPER_TOOLS",
                       &Build<UI::DeveloperToolsScreen, ScreenType::DEVELOPER_TOOLS>},
#endif
    ScreenRegistration{ScreenType::Game, "Game", &Build<UI::GameScreen, ScreenType::Game>},
    ScreenRegistration{ScreenType::GameView, "GameView", &Build<UI::GameViewScreen, ScreenType::GameView>},
    ScreenRegistration{ScreenType::MainMenu, "MainMenu", &Build<UI::OfflineMenuScreen, ScreenType::MainMenu>},
    ScreenRegistration{ScreenType::Settings, "Settings",
                       &Build<UI::SettingsMenuScreen, ScreenType::Settings>},
    ScreenRegistration{ScreenType::PuzzlesDifficultySelection, "PuzzlesDifficultySelection",
                       &Build<UI::PuzzlesDifficultySelectionScreen, ScreenType::PuzzlesDifficultySelection>},
    ScreenRegistration{ScreenType::PuzzlesLevelSelection, "PuzzlesLevelSelection",
                       &Build<UI::PuzzlesLevelSelectionScreen, ScreenType::PuzzlesLevelSelection>},
    ScreenRegistration{ScreenType::PlayVSComputer, "PlayVSComputer",
                       &Build<UI::PlayVSComputerScreen, ScreenType::PlayVSComputer>},
    ScreenRegistration{ScreenType::GameOverview, "GameOverview",
                       &Build<UI::GameOverviewScreen, ScreenType::GameOverview>},
    ScreenRegistration{ScreenType::LearningLessonsScreen, "LearningLessonsScreen",
                       &Build<UI::LearningLessonsScreen, ScreenType::LearningLessonsScreen>},
    ScreenRegistration{ScreenType::HorseRaceEventScreen, "HorseRaceEventScreen",
                       &Build<UI::HorseRaceEventScreen, ScreenType::HorseRaceEventScreen>},
    ScreenRegistration{ScreenType::UpdateRequiredDialog, "UpdateRequiredDialog",
                       &Build<UI::Dialogs::UpdateRequiredDialog, ScreenType::UpdateRequiredDialog>},
    ScreenRegistration{ScreenType::ExitAppDialog, "ExitAppDialog",
                       &Build<UI::Dialogs::ExitAppDialog, ScreenType::ExitAppDialog>},
    ScreenRegistration{ScreenType::BuyHintsDialog, "BuyHintsDialog",
                       &Build<UI::Dialogs::BuyHintsDialog, ScreenType::BuyHintsDialog>},
    ScreenRegistration{ScreenType::RateUSDialog, "RateUSDialog",
                       &Build<UI::Dialogs::RateUsDialog, ScreenType::RateUSDialog>},
    ScreenRegistration{ScreenType::RateUSDialogResponse, "RateUSDialogResponse",
                       &Build<UI::Dialogs::RateUsDialogResponse, ScreenType::RateUSDialogResponse>},
    ScreenRegistration{ScreenType::ResetGameDialog, "ResetGameDialog",
                       &Build<UI::Dialogs::ResetGameDialog, ScreenType::ResetGameDialog>},
    ScreenRegistration{ScreenType::ResetStatsDialog, "ResetStatsDialog",
                       &Build<UI::Dialogs::ResetStatsDialog, ScreenType::ResetStatsDialog>},
    ScreenRegistration{ScreenType::ExitGameDialog, "ExitGameDialog",
                       &Build<UI::Dialogs::ExitGameDialog, ScreenType::ExitGameDialog>},
    ScreenRegistration{ScreenType::PromotionDialog, "PromotionDialog",
                       &Build<UI::Dialogs::PromotionDialog, ScreenType::PromotionDialog>},
    ScreenRegistration{ScreenType::PuzzleFailedDialog, "PuzzleFailedDialog",
                       &Build<UI::Dialogs::PuzzleFailedDialog, ScreenType::PuzzleFailedDialog>},
    ScreenRegistration{ScreenType::PuzzleCompletedDialog, "PuzzleCompletedDialog",
                       &Build<UI::Dialogs::PuzzleCompletedDialog, ScreenType::PuzzleCompletedDialog>},
    ScreenRegistration{ScreenType::PuzzleOverviewDialog, "PuzzleOverviewDialog",
                       &Build<UI::Dialogs::PuzzleOverviewDialog, ScreenType::PuzzleOverviewDialog>},
    ScreenRegistration{ScreenType::LanguageSelectorDialog, "LanguageSelectorDialog",
                       &Build<UI::Dialogs::LanguageSelectorDialog, ScreenType::LanguageSelectorDialog>},
    ScreenRegistration{ScreenType::RewardOffer, "RewardOffer",
                       &Build<UI::RewardOfferScreen, ScreenType::RewardOffer>},
    ScreenRegistration{ScreenType::EventPrizeCollect, "EventPrizeCollect",
                       &Build<UI::EventPrizeCollectScreen, ScreenType::EventPrizeCollect>},
    ScreenRegistration{ScreenType::HorseRaceEventDialog, "HorseRaceEventDialog",
                       &Build<UI::HorseRaceEventDialog, ScreenType::HorseRaceEventDialog>},
    ScreenRegistration{ScreenType::HorseRaceEventExpiredDialog, "HorseRaceEventExpiredDialog",
                       &Build<UI::HorseRaceEventExpiredDialog, ScreenType::HorseRaceEventExpiredDialog>},
    ScreenRegistration{ScreenType::EndGameWatchAdDialog, "EndGameWatchAdDialog",
                       &Build<UI::Dialogs::EndGameWatchAdDialog, ScreenType::EndGameWatchAdDialog>},
    ScreenRegistration{ScreenType::PrivacyOptionsDialog, "PrivacyOptionsDialog",
                       &Build<UI::Dialogs::PrivacyOptionsDialog, ScreenType::PrivacyOptionsDialog>},
    ScreenRegistration{ScreenType::PersonalizedAdsConfirmationDialog, "PersonalizedAdsConfirmationDialog",
                       &Build<UI::Dialogs::PersonalizedAdsConfirmationDialog,
                              ScreenType::PersonalizedAdsConfirmationDialog>},
    ScreenRegistration{ScreenType::None, "", nullptr},
};

// Gathers what the screens need from the rest of the game. The manager and the data manager are
// passed as raw pointers and are not owned, so both must outlive the use the screens make of them.
// The lambdas capture nothing from this function, which lets them stay valid after it returns.
UI::ScreenContext MakeContext(UI::ScreenManager& manager, const ScreenServices& services) {
    UI::ScreenContext context;
    context.screens = &manager;
    // With no gate given, the context keeps the value it was constructed with instead of being
    // overwritten by a null pointer.
    if (services.ads) context.ads = services.ads;
    // Without a localisation manager the key itself is shown, so a scene of its own still has
    // readable labels: the key "play" gives the text "play".
    context.text = [](std::string_view key) {
        return Localization::LocalizationManager::HasInstance()
                   ? Localization::LocalizationManager::GetValue(key)
                   : std::string(key);
    };
    // The fallback returns the bare key and ignores the values, since there is no pattern to put
    // them into.
    context.formattedText = [](std::string_view key, const UI::ScreenContext::TextValues& values) {
        return Localization::LocalizationManager::HasInstance()
                   ? Localization::LocalizationManager::GetFormattedValue(key, values)
                   : std::string(key);
    };
    // The instance check must come first, as the language is asked only when a manager exists;
    // without one the layout is left to right.
    context.rightToLeft = [] {
        return Localization::LocalizationManager::HasInstance() &&
               Localization::LocalizationManager::IsArabicLanguage();
    };
    // Sound effects go out as one-shots on the Sfx channel. The check beforehand makes a missing
    // audio manager a silent no-op and avoids the lookup's warning.
    context.playSound = [](Audio::SoundType sound) {
        if (Audio::AudioManager::HasInstance())
            Audio::AudioManager::Play(sound, Audio::AudioChannel::Sfx, Audio::AudioPlayMode::OneShot);
    };
    // Screens only need to know that the language changed, so the wrapper drops the new language
    // and calls the plain action. If no localisation manager exists at the time of the call, the
    // caller gets an empty subscription, and nothing here connects it later when a manager
    // appears.
    context.subscribeLanguageChanged = [](std::function<void()> action) {
        if (!Localization::LocalizationManager::HasInstance()) return Platform::EventSubscription{};
        return Localization::LocalizationManager::Instance()->ev_OnLanguageUpdated.Subscribe(
            [action = std::move(action)](Localization::ApplicationLanguage) { action(); });
    };
    // Music is requested as a loop without override, so asking again for a track that is already
    // looping leaves it running instead of restarting it.
    context.playMusic = [](Audio::SoundType music) {
        if (Audio::AudioManager::HasInstance())
            Audio::AudioManager::Play(music, Audio::AudioChannel::GameMusic, Audio::AudioPlayMode::Loop);
    };
    // These two are copied as they are and may be empty functions, so code that uses them has to
    // allow for that.
    context.breadcrumb = services.breadcrumb;
    context.startGame = services.startGame;
    context.records = UI::ScreenRecordSet::Live();
    context.data = services.data;
    return context;
}

} // namespace

// The span points into a constant table, so it and the names in its rows stay valid for the whole
// run. The last row has a null builder, which BuildScreens would call without a check; new rows
// therefore belong above it.
std::span<const ScreenRegistration> ScreenRegistry() {
    // The closing row only keeps the table non-empty in every build.
    return {REGISTRY.data(), REGISTRY.size() - 1};
}

// The search is linear and compares names exactly, including case: "MainMenu" is found, "mainmenu"
// is not. An empty name gives none, because the closing row with the empty name lies outside the
// span.
std::optional<ScreenType> ScreenTypeOfName(std::string_view name) {
    for (const ScreenRegistration& row : ScreenRegistry())
        if (row.name == name) return row.type;
    return std::nullopt;
}

// ScreenType::None gives none for the same reason. The developer tools type is also unregistered
// in builds that do not define TORVANE_DEVELOPER_TOOLS, so callers must handle an empty answer.
std::optional<std::string_view> ScreenNameOf(ScreenType type) {
    for (const ScreenRegistration& row : ScreenRegistry())
        if (row.type == type) return row.name;
    return std::nullopt;
}

Platform::Handle<UI::ScreenManager> BuildScreens(Platform::Scene& scene, const ScreenServices& services) {
    // The ad gate and the breadcrumb function go both to the manager and to the context of the
    // screens, while the back key goes to the manager alone.
    UI::ScreenManager::Services managerServices;
    managerServices.ads = services.ads;
    managerServices.breadcrumb = services.breadcrumb;
    managerServices.backKeyDown = services.backKeyDown;
    // The manager must exist before the context is made, because the context stores its address.
    UI::ScreenManager& manager =
        scene.CreateObject("ScreenManager").AddComponent<UI::ScreenManager>(std::move(managerServices));
    // This context is local to the function, so a screen has to copy what it wants to keep and
    // must not hold a reference to it.
    const UI::ScreenContext context = MakeContext(manager, services);
    // Registration follows the table from top to bottom, so moving a row changes the order in
    // which the manager receives the screens.
    for (const ScreenRegistration& row : ScreenRegistry())
        manager.RegisterScreen(row.type, std::string(row.name), row.build(scene, context));
    // The header and the blocker have no row in the table; they get their own sort orders and
    // cannot be found through the name or type lookups.
    manager.SetHeader(UI::ScreenBase::Create<UI::HeaderScreen>(scene.CreateObject("HeaderScreen"),
                                                               UI::ScreenManager::SORT_HEADER, context));
    manager.SetBlocker(UI::ScreenBase::Create<UI::BlockerScreen>(scene.CreateObject("BlockerScreen"),
                                                                 UI::ScreenManager::SORT_BLOCKER, context));
    return Platform::Handle<UI::ScreenManager>::From(manager);
}

} // namespace Torvane::App
