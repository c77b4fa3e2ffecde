/*
 * Puts the game scene up headless, one shot at a time, and either draws it to a PNG or measures
 * its labels. Both jobs go through ShowScreen, which checks the shot, loads the scene on a scratch
 * folder, waits for the data, fills sample records, opens the screen, lets it settle and hands the
 * harness to a callback. The order matters: the samples go into managers reached through the
 * loaded scene, and the shot's screen is opened after its records are filled. Each shot builds and
 * tears down its own scene, so no sample is meant to reach the next one.
 */
#include "game/review/ScreenReview.h"

#include "engine/ChessBoard.h"
#include "engine/ChessTypes.h"
#include "game/ads/house/HouseAdViews.h"
#include "game/app/GameScene.h"
#include "game/app/ScreenRegistry.h"
#include "game/consent/ConsentManager.h"
#include "game/data/containers/ABTest.h"
#include "game/data/containers/ABTestData.h"
#include "game/data/containers/GamesData.h"
#include "game/data/containers/PlayerProgress.h"
#include "game/data/containers/UserData.h"
#include "game/data/manager/DataManager.h"
#include "game/data/screens/DialogRecords.h"
#include "game/data/screens/GameOverviewScreenData.h"
#include "game/data/screens/HorseRaceScreenData.h"
#include "game/events/EventContainers.h"
#include "game/events/GameEventsManager.h"
#include "game/events/HorseRaceEventHandler.h"
#include "game/gameplay/core/GameController.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/gameplay/data/ChessGameData.h"
#include "game/gameplay/puzzles/GamePuzzle.h"
#include "game/gameplay/puzzles/PuzzlesManager.h"
#include "game/localization/ApplicationLanguage.h"
#include "game/rewards/RewardsManager.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/theme/Theme.h"
#include "game/unlockables/UnlockeablesController.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Task.h"
#include "platform/io/PreferenceStore.h"
#include "platform/present/SceneDrawer.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/sdk/HouseAdNetwork.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

#include <atomic>
#include <chrono>
#include <fmt/format.h>
#include <functional>
#include <optional>
#include <system_error>
#include <unistd.h>

namespace Torvane::Review {

namespace {

// Long enough for every show animation (the slowest, the underlay, takes 0.25 s).
constexpr double SETTLE_SECONDS = 0.6;
// Frames stepped once the data has been loaded, and again after a race sample is set up, so that
// the scene's objects get their updates before anything else is asked of them.
constexpr int START_FRAMES = 5;
// The prize screen's intro takes about four seconds before the prize waits for the tap.
constexpr double PRIZE_SETTLE_SECONDS = 5.0;
// The overview's Elo, bar and gift opening take about six and a half seconds before the gift waits for the
// collect.
constexpr double OVERVIEW_SETTLE_SECONDS = 8.0;

// The race screens show a race a player would see: joined on Monday morning and looked at on Wednesday
// evening, the opponents moved on their schedules and the player four points in; the prize screen shows a
// race the player won.
bool IsRaceSample(UI::ScreenType type) {
    return type == UI::ScreenType::HorseRaceEventScreen || type == UI::ScreenType::EventPrizeCollect;
}

// A UTC time in January 2026: SampleDay(7, 19) is the 7th at 19:00. Fixed dates keep the race the
// same on whatever day the shot is taken.
Platform::UtcTime SampleDay(int day, int hour) {
    using namespace std::chrono;
    return Platform::UtcTime{sys_days{year{2026} / January / day} + hours{hour}};
}

void PrepareRaceSample(Platform::HeadlessHarness& harness, UI::ScreenType type) {
    GameEvents::HorseRaceEventHandler* race = GameEvents::GameEventsManager::horseRaceEventHandler();
    // Without the race handler or the player's data nothing is prepared, and ShowScreen carries on
    // to open the screen with what is there.
    if (race == nullptr || !Data::DataManager::HasInstance()) return;
    // 2026-01-05 is a Monday.
    harness.GetClock().SetUtcNow(SampleDay(5, 9));
    // Written before the tick below, so the events manager already sees a player with three games
    // when it opens the race.
    Data::DataManager::userData().Stats().initialGamesPlayed = 3;
    // One tick of the events manager opens the race.
    const double tick = GameEvents::GameEventsManager::TICK_SECONDS + 0.05;
    // The run is 0.05 s longer than the tick interval, so it passes the boundary instead of
    // stopping right on it, where rounding could leave the tick out.
    harness.RunFor(tick);
    race->JoinEvent();
    // The clock jumps 58 hours, from the 5th at 09:00 to the 7th at 19:00. The tick after it lets
    // the events manager work with the new time before the player's score is added.
    harness.GetClock().SetUtcNow(SampleDay(7, 19));
    harness.RunFor(tick);
    const bool won = type == UI::ScreenType::EventPrizeCollect;
    // The winner gets the event's full score and the player of the race screen gets 4 points. This
    // comes before the sorting and the status update, so that both work on the final score.
    race->AddScore(static_cast<int>(GameEvents::HorseRaceData::SELF_INDEX),
                   won ? race->GetMaxEventScore() : 4, race->LocalNow());
    GameEvents::HorseRaceData& data = GameEvents::EventContainers::horseRaceData();
    data.SortPositions();
    race->UpdateEventStatus();
    // A reward is chosen only for the won race, and only after the status update has seen the
    // winning score.
    if (won) race->SelectReward();
    // The horses stand where the player saw them last.
    for (const GameEvents::EventRankingPosition& entry : data.positions)
        Data::DataManager::horseRaceScreenData().AddCache(entry.player.uid, entry.score);
    harness.Step(START_FRAMES);
}

// A data folder of the review's own, removed when the shot is done.
class ScratchFolder {
public:
    // The process id keeps processes running side by side apart, and the counter does the same for
    // folders within one process. Process ids are reused, so a folder left behind under the same
    // name is removed before the new one is made.
    ScratchFolder() {
        static std::atomic<int> counter{0};
        m_path = std::filesystem::temp_directory_path() /
                 fmt::format("torvane-review-{}-{}", static_cast<long>(::getpid()), counter++);
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
        std::filesystem::create_directories(m_path, ignored);
    }
    // The overload with an error code reports a failed removal instead of throwing, which matters
    // in a destructor that may run while another exception is under way.
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would hold the same path, and the first of the two to be destroyed would delete the
    // folder under the other.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Restores the screen facts the shot set, whatever way it ends.
struct ScreenSizeScope {
    ScreenSizeScope(int width, int height) { Platform::Screen::SetSize(width, height); }
    ~ScreenSizeScope() { Platform::Screen::Reset(); }
    ScreenSizeScope(const ScreenSizeScope&) = delete;
    ScreenSizeScope& operator=(const ScreenSizeScope&) = delete;
};

// The house ads over the screens they cover: the banner strip under the game and the replay screens of a
// player with three games played (their bottom bars lifted above it), and the two full-screen ads over a
// game, the interstitial once its close button is up.
struct AdShot {
    const char* name;
    // The screen opened first. ShowScreen takes it as the type of the whole shot, so the samples
    // and the settling time follow this screen and not the ad.
    UI::ScreenType under;
    Platform::Sdk::HouseAdFormat format;
    Ads::House::Creative creative;
};
constexpr AdShot AD_SHOTS[] = {
    {"HouseAdBanner", UI::ScreenType::Game, Platform::Sdk::HouseAdFormat::Banner,
     Ads::House::Creative::PuzzleOfTheDay},
    {"HouseAdBannerReplay", UI::ScreenType::GameView, Platform::Sdk::HouseAdFormat::Banner,
     Ads::House::Creative::Race},
    {"HouseAdInterstitial", UI::ScreenType::Game, Platform::Sdk::HouseAdFormat::Interstitial,
     Ads::House::Creative::Lesson},
    {"HouseAdRewarded", UI::ScreenType::Game, Platform::Sdk::HouseAdFormat::Rewarded,
     Ads::House::Creative::PuzzleOfTheDay},
};

// Matches the whole name, case included. A null result means that the name is no ad shot, which is
// how ShowScreen tells the two kinds apart; a found row lives in the static table, so the pointer
// stays valid.
const AdShot* FindAdShot(std::string_view name) {
    for (const AdShot& shot : AD_SHOTS)
        if (name == shot.name) return &shot;
    return nullptr;
}

// Null stands for both a missing object and an object without the component, so callers need a
// single test.
template <class View>
View* FindView(Platform::HeadlessHarness& harness, const char* name) {
    Platform::GameObject* object = harness.GetRuntime().FindObjectByName(name);
    return object != nullptr ? object->GetComponent<View>() : nullptr;
}

Platform::Result<void> OpenHouseAd(Platform::HeadlessHarness& harness, const AdShot& shot) {
    if (shot.format == Platform::Sdk::HouseAdFormat::Banner) {
        auto* banner = FindView<Ads::House::HouseBannerView>(harness, "HouseBannerView");
        if (banner == nullptr) return Platform::Error{"the game scene has no house banner"};
        banner->Open(shot.creative);
        harness.RunFor(SETTLE_SECONDS);
        return Platform::Success();
    }
    auto* view = FindView<Ads::House::HouseFullScreenAdView>(harness, "HouseFullScreenAdView");
    if (view == nullptr) return Platform::Error{"the game scene has no house full-screen ad"};
    const bool rewarded = shot.format == Platform::Sdk::HouseAdFormat::Rewarded;
    // The ad has to be given a callback, but the shot ends with the ad still open and has no use
    // for its outcome.
    view->Open(shot.creative, rewarded, [](bool) {});
    // An interstitial runs 0.2 s past its close delay so that the button is in the picture. A
    // rewarded ad only needs its show animation to end.
    harness.RunFor(rewarded ? SETTLE_SECONDS
                            : Ads::House::HouseFullScreenAdView::INTERSTITIAL_CLOSE_DELAY + 0.2);
    return Platform::Success();
}

// Runs before anything is built, so a bad shot costs no scene. ShowScreen relies on the name test
// when it reads the screen type, and only drawing asks for a file.
Platform::Result<void> Check(const ReviewShot& shot, bool needsFile) {
    if (!App::ScreenTypeOfName(shot.screen) && FindAdShot(shot.screen) == nullptr)
        return Platform::Error{fmt::format("no screen named {}", shot.screen)};
    if (!Localization::FindLanguage(shot.language))
        return Platform::Error{fmt::format("no texts in the language {}", shot.language)};
    // Both limits are allowed sizes: 64 and 8192 pass, 63 and 8193 do not.
    if (shot.width < MIN_SIDE || shot.width > MAX_SIDE || shot.height < MIN_SIDE || shot.height > MAX_SIDE)
        return Platform::Error{
            fmt::format("size {}x{} is outside {}..{}", shot.width, shot.height, MIN_SIDE, MAX_SIDE)};
    if (needsFile && shot.file.empty()) return Platform::Error{"no file to write"};
    return Platform::Success();
}

// The overview of a won game against the computer (with its Elo, the hint gift it won and the unlocked
// level; the "loss" sample: a lost one), the replay of a short game and the overview of a mate-in-two puzzle.
void PrepareSample(UI::ScreenType type, std::string_view sample, Platform::HeadlessHarness& harness) {
    // Fills records only and opens nothing. Types without a branch below are left as they are, and
    // the sample name is read for the game overview alone.
    if (!Data::DataManager::HasInstance() || !Gameplay::Core::GameplayManager::HasInstance()) return;
    Gameplay::Core::GameplayManager& gameplay = *Gameplay::Core::GameplayManager::Instance();
    if (type == UI::ScreenType::GameOverview) {
        gameplay.ChangeGameMode(Gameplay::GameMode::HumanVSAI);
        Data::DataManager::abTestData().SetABTest({Data::ABTestId::ELO_RATINGS, Data::ABGroup::B});
        Data::GameOverviewScreenData& record = Data::DataManager::gameOverviewScreenData();
        if (sample == "loss") {
            // The player's rating has to agree with the numbers in the record: 1200 with a change
            // of -8 gives 1192 here, and 1200 with a change of 12 gives 1212 for the win.
            Data::DataManager::userData().Stats().player_elo = 1192;
            record.FillData(false, false, "game_lost_title", "description_game_lost", -8, 1200);
        } else {
            Data::DataManager::userData().Stats().player_elo = 1212;
            record.FillData(true, false, "game_win_title", "description_game_win", 12, 1200);
            record.SetUnlockedLevel(2);
            Data::DataManager::userData().Inventory().Hints(Data::Security::SafeInt(8));
            Unlockeables::UnlockeablesController::Default().result().SetData(nullptr, "ui/icons/hint", 0.8f,
                                                                             1.0f, 3, 10, 5, 5, true);
        }
    } else if (type == UI::ScreenType::GameView) {
        gameplay.ChangeGameMode(Gameplay::GameMode::HumanVSAI);
        Gameplay::Data::ChessGameData game;
        game.targetScreen = UI::ScreenType::GameView;
        game.targetGameMode = Gameplay::GameMode::HumanVSAI;
        game.fen = std::string(TorvaneEngine::ChessBoard::FEN_INITIAL_POSITION);
        game.moves = {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6", "f3g5", "d7d5", "e4d5", "f6d5"};
        // The index of the last move, counted from 0: ten moves give 9. Deriving it from the size
        // keeps it right when the list is changed.
        game.moveIndex = static_cast<std::int32_t>(game.moves.size()) - 1;
        game.playerPerspective = 1;
        // The game has to be stored before the replay controller is started below, so that the
        // sample is in place by then.
        Data::DataManager::gamesData().SetGame(game);
        if (Gameplay::Core::GameController* replay = Gameplay::Core::GameplayManager::gameviewController()) {
            replay->StartGame();
            // A started game may still be busy with its start routine, so the wait asks for both
            // conditions. The limit of 600 keeps a replay that never gets there from hanging the
            // shot.
            harness.RunUntil([replay] { return replay->gameStarted() && !replay->IsStartRunning(); }, 600);
        }
    } else if (type == UI::ScreenType::PuzzleOverviewDialog &&
               Gameplay::Puzzles::PuzzlesManager::HasInstance()) {
        // The position has Black to move, so the list begins with Black's a8a1, and White's moves
        // are the second and the fourth, d1a1 and a1a8.
        Gameplay::Puzzles::PuzzlesManager::Instance()->SelectPuzzle(
            Gameplay::Puzzles::GamePuzzle("review", "r5k1/5ppp/8/8/8/8/5PPP/3R2K1 b - - 0 1",
                                          Gameplay::Puzzles::PuzzleType::MateIn2, 0, 0, 1,
                                          {"a8a1", "d1a1", "h7h6", "a1a8"}),
            12);
    }
}

// A little progress for the screens that show it: a few puzzles and lessons done.
void GiveProgressSamples(UI::ScreenType type) {
    if (!Data::DataManager::HasInstance()) return;
    Data::PlayerProgress& progress = Data::DataManager::playerProgress();
    if (type == UI::ScreenType::PuzzlesLevelSelection) {
        using Gameplay::Puzzles::PuzzlesManager;
        // The difficulty is set before the current collection is fetched, and it matches the Easy
        // under which the progress is stored below.
        PuzzlesManager::setSelectedDifficulty(Gameplay::Puzzles::PuzzleDifficulty::Easy);
        const PuzzlesManager* puzzles = PuzzlesManager::Instance();
        const auto* collection = puzzles != nullptr ? puzzles->GetCurrentCollection() : nullptr;
        if (collection == nullptr) return;
        constexpr std::size_t DONE = 6;
        // The size test covers a short collection: with four puzzles all four are marked, with ten
        // only the first six.
        for (std::size_t i = 0; i < DONE && i < collection->puzzles.size(); ++i)
            progress.SetPuzzleProgress(collection->puzzles[i].Id, Data::PuzzleState::Completed,
                                       Data::PuzzleDifficulty::Easy);
    }
    if (type == UI::ScreenType::LearningLessonsScreen)
        for (const auto id :
             {Gameplay::Lessons::TutorialID::MOVES_PAWN, Gameplay::Lessons::TutorialID::MOVES_KNIGHT,
              Gameplay::Lessons::TutorialID::MOVES_ROOK})
            progress.SetTutorialCompleted(id);
}

// These types get a running game behind them instead of the home screen. Ad shots over the game
// count as well, since ShowScreen passes the type of the screen under the ad.
bool IsInGame(UI::ScreenType type) {
    using UI::ScreenType;
    return type == ScreenType::Game || type == ScreenType::ResetGameDialog ||
           type == ScreenType::ExitGameDialog || type == ScreenType::PromotionDialog ||
           type == ScreenType::EndGameWatchAdDialog;
}

// A game against the computer a few moves in, and the records of the in-game dialogs: White's promotion
// choices on a8 and a lost game for the revive offer.
void StartSampleGame(Platform::HeadlessHarness& harness) {
    auto* gameplay = Gameplay::Core::GameplayManager::Instance();
    Gameplay::Core::GameController* controller = Gameplay::Core::GameplayManager::gameplayController();
    // Returning here also skips the dialog records at the end of the function, not just the moves.
    if (gameplay == nullptr || controller == nullptr) return;
    // With a human on both sides, the loop below supplies the moves of White and Black alike.
    gameplay->ChangeGameMode(Gameplay::GameMode::HumanVSHuman);
    controller->StartGame();
    harness.RunUntil([controller] { return controller->gameStarted(); }, 120);
    // The player in turn is looked up again for each move because the sides alternate. Each move
    // has to leave the pipeline before the next is played, and the extra 0.3 s gives the board
    // time to come to rest.
    for (const char* move : {"e2e4", "d7d5", "e4d5", "g8f6"}) {
        if (Gameplay::Core::ChessPlayer* player = controller->GetPlayerInTurn())
            controller->PlayMove(move, *player);
        harness.RunUntil([controller] { return !controller->IsMoveInPipeline(); }, 120);
        harness.RunFor(0.3);
    }
    Data::PromotionDialogData& promotion = Data::DataManager::promotionDialogData();
    promotion.skin_color = 1;
    promotion.promo_moves.clear();
    // Each move is packed into 16 bits: 8 in the lowest six, 0 in the next six and the promotion
    // flag from bit 12 up. The four entries therefore differ only in their flag, and the list was
    // cleared first so that it holds these four alone.
    for (const TorvaneEngine::MoveFlag flag :
         {TorvaneEngine::MoveFlag::Promotion_Knight, TorvaneEngine::MoveFlag::Promotion_Bishop,
          TorvaneEngine::MoveFlag::Promotion_Rook, TorvaneEngine::MoveFlag::Promotion_Queen})
        promotion.promo_moves.push_back(static_cast<std::uint16_t>(
            8U | (0U << 6) | (static_cast<unsigned>(TorvaneEngine::ToIndex(flag)) << 12)));
    Data::DataManager::endGameWatchAdDialogData().endGameState = Gameplay::Core::EndGameState::Checkmate;
}

} // namespace

std::vector<std::string> ReviewScreenNames() {
    std::vector<std::string> names;
    for (const App::ScreenRegistration& row : App::ScreenRegistry()) names.emplace_back(row.name);
    // A new row in AD_SHOTS shows up here, and so in RenderAllScreens, without further changes.
    for (const AdShot& shot : AD_SHOTS) names.emplace_back(shot.name);
    return names;
}

namespace {

// Builds the scene, shows the shot's screen with its samples (and a house ad over it for the ad shots) and
// hands the settled scene to `look`.
Platform::Result<void>
ShowScreen(const ReviewShot& shot, const ReviewSample& sample, bool needsFile,
           const std::function<Platform::Result<void>(Platform::HeadlessHarness&)>& look) {
    if (Platform::Result<void> valid = Check(shot, needsFile); !valid) return valid;
    const AdShot* adShot = FindAdShot(shot.screen);
    // Check has already made sure that a name which is no ad shot has a screen type, so the
    // optional holds a value when it is read.
    const UI::ScreenType type = adShot != nullptr ? adShot->under : *App::ScreenTypeOfName(shot.screen);

    // Declared before the harness and the services and therefore destroyed after them, so the
    // folder is still there while the scene is taken down.
    ScratchFolder folder;
    // Set before the scene is built, so that the layout works with the shot's size from the first
    // frame.
    const ScreenSizeScope size(shot.width, shot.height);
    Platform::HeadlessHarness harness;
    App::GameServices services;
    services.dataFolder = folder.Path();
    services.preferences = std::make_shared<Platform::PreferenceStore>(folder.Path() / "preferences.json");
    services.audio = std::make_shared<Platform::AudioEngine>(std::make_shared<Platform::NullAudioBackend>());
    services.app = {"review", shot.language};
    if (adShot != nullptr) {
        // The house network draws the ads; without a consent flow it never loads any of its own.
        Platform::Sdk::HouseAdSettings ads;
        ads.tablet = UI::Theme::IsTabletShape(shot.width, shot.height);
        // The same object fills both roles, so the mediation side and the house side share one
        // network and its state.
        auto house = std::make_shared<Platform::Sdk::HouseAdNetwork>(ads);
        services.sdk.mediation = house;
        services.sdk.house = house;
    }
    // The services are moved into the registration; anything they should carry has to be set above
    // this line.
    App::RegisterGameScene(harness.Scenes(), App::GAME_SCENE, std::move(services));
    if (!harness.Scenes().LoadScene(std::string(App::GAME_SCENE)))
        return Platform::Error{"the game scene did not load"};

    if (Data::DataManager* data = Data::DataManager::Instance()) {
        // The loading goes on while the harness runs, so it has to be pumped here rather than
        // simply waited for. The condition refers to the local task, which outlives the call.
        Platform::Task<> loading = data->Initialize();
        harness.RunUntil([&] { return loading.IsCompleted(); }, 600);
    }
    harness.Step(START_FRAMES);

    UI::ScreenManager* screens = UI::ScreenManager::Instance();
    if (screens == nullptr) return Platform::Error{"the game scene has no screen manager"};
    // The race is set up before any screen opens, so that the race screen and the prize screen
    // find finished standings.
    if (IsRaceSample(type)) PrepareRaceSample(harness, type);
    // The order of the branches matters. The promotion dialog, for one, is an in-game type and a
    // dialog too, and taking the first branch gives it the running game as its background instead
    // of the home screen.
    if (IsInGame(type)) {
        // A game in progress under the game screen and its dialogs.
        StartSampleGame(harness);
        screens->ShowScreen(UI::ScreenType::Game);
        harness.RunFor(SETTLE_SECONDS);
    } else if (type == UI::ScreenType::EventPrizeCollect) {
        screens->ShowScreen(UI::ScreenType::HorseRaceEventScreen);
    } else if (UI::IsDialog(type) && screens->GetScreenRef(UI::HomeScreen) != nullptr) {
        screens->ShowScreen(UI::HomeScreen);
    }
    // The free-hint offer shows the hint the game screen would have picked before opening it.
    if (type == UI::ScreenType::RewardOffer && Rewards::RewardsManager::HasInstance())
        Rewards::RewardsManager::Instance()->currentRewardedItem = Data::GameItemType::HINT;
    // Filled after the background screen is up and before the shot's own screen opens, which can
    // then read the records as it is shown.
    PrepareSample(type, sample.name, harness);
    // The privacy options of a registered player, with both rows the server can switch on.
    if (type == UI::ScreenType::PrivacyOptionsDialog && Data::DataManager::HasInstance()) {
        Consent::ConsentManager::SetUseCMP(true);
        Consent::ConsentManager::SetUseCMP_Personalized(true);
        Data::UserData& user = Data::DataManager::userData();
        user.userID = "12345";
        user.accessToken = "review-sample-token";
        user.ReloadDPHash();
    }
    GiveProgressSamples(type);
    if (adShot != nullptr && Data::DataManager::HasInstance())
        Data::DataManager::userData().Stats().initialGamesPlayed = 3;
    // For the game screen, and for the ads over it, the branch above has already opened it;
    // showing it again would repeat the opening.
    if (!screens->isDisplayingScreen(type, false)) screens->ShowScreen(type);
    // A time given by the sample wins, and 0 is a real value that runs no time at all. A negative
    // one selects the default: 5 s for the prize, 8 s for the game overview and 0.6 s for the
    // rest.
    harness.RunFor(sample.seconds >= 0.0                       ? sample.seconds
                   : type == UI::ScreenType::EventPrizeCollect ? PRIZE_SETTLE_SECONDS
                   : type == UI::ScreenType::GameOverview      ? OVERVIEW_SETTLE_SECONDS
                                                               : SETTLE_SECONDS);
    // Asked after the settling time, so this also catches a screen that opened and closed itself
    // again.
    if (!screens->isDisplayingScreen(type, true))
        return Platform::Error{fmt::format("{} did not open", shot.screen)};
    // The ad comes last, over a screen that has settled, and OpenHouseAd gives it a settling time
    // of its own.
    if (adShot != nullptr)
        if (Platform::Result<void> opened = OpenHouseAd(harness, *adShot); !opened) return opened;

    // The scene exists only during this call. The callback must copy what it wants to keep,
    // because the harness and the folder are gone once this function returns.
    return look(harness);
}

// What is wrong with one label as laid out in its rectangle, or nothing.
std::optional<LabelFault> FaultOf(Platform::Label& label) {
    // Such a label shows nothing, so neither its glyphs nor its size can be a fault.
    if (label.Text().empty() || !label.Enabled() || label.Alpha() <= 0.0f) return std::nullopt;
    // A hidden screen stays in the scene with its canvas switched off or its group faded out.
    for (const Platform::GameObject* up = &label.GetGameObject(); up != nullptr; up = up->Parent()) {
        if (const auto* group = up->GetComponent<Platform::CanvasGroup>(); group && group->Alpha() <= 0.0f)
            return std::nullopt;
        if (const auto* canvas = up->GetComponent<Platform::Canvas>(); canvas && !canvas->Enabled())
            return std::nullopt;
    }
    const auto* rect = label.GetGameObject().GetComponent<Platform::RectTransform>();
    if (rect == nullptr) return std::nullopt;
    const Platform::Vector2 box = rect->GetRect().Size();
    const Platform::Vector2 size = label.RenderedSize();
    const int missing = label.MissingGlyphs();
    // Half a unit of slack for the rounding of the glyph images.
    constexpr float SLACK = 0.5f;
    // In a box 100 wide, a text of 100.4 passes and one of 100.6 is a fault. A missing glyph is a
    // fault even when the text fits.
    if (missing == 0 && size.x <= box.x + SLACK && size.y <= box.y + SLACK) return std::nullopt;
    std::string path;
    // Going up from the label, each parent's name is put in front: "Title", then "Dialog/Title",
    // then "Canvas/Dialog/Title".
    for (const Platform::GameObject* up = &label.GetGameObject(); up != nullptr; up = up->Parent())
        path.insert(0, path.empty() ? up->Name() : up->Name() + "/");
    return LabelFault{std::move(path), label.Text(), missing, size, box};
}

} // namespace

Platform::Result<void> RenderScreen(const ReviewShot& shot) {
    return RenderScreen(shot, ReviewSample{});
}

Platform::Result<void> RenderScreen(const ReviewShot& shot, const ReviewSample& sample) {
    return ShowScreen(
        shot, sample, true, [&shot](Platform::HeadlessHarness& harness) -> Platform::Result<void> {
            // The renderer is made once the scene has settled, and a single frame is drawn. An
            // error returned from here passes through ShowScreen to the caller unchanged.
            Platform::Result<std::unique_ptr<Platform::HeadlessRenderer>> renderer =
                Platform::HeadlessRenderer::Create(shot.width, shot.height);
            if (!renderer) return Platform::Error{renderer.Message()};
            Platform::SceneDrawer drawer;
            drawer.DrawFrame(*renderer.Value(), harness.GetRuntime());
            if (Platform::Result<void> saved = renderer.Value()->SavePng(shot.file.string()); !saved)
                return saved;
            Platform::Log::Info(fmt::format("[Review] {} ({}, {}x{}) written to {}", shot.screen,
                                            shot.language, shot.width, shot.height, shot.file.string()));
            return Platform::Success();
        });
}

Platform::Result<std::vector<LabelFault>> CheckScreenTexts(const ReviewShot& shot) {
    std::vector<LabelFault> faults;
    Platform::Result<void> shown = ShowScreen(
        shot, ReviewSample{}, false, [&faults](Platform::HeadlessHarness& harness) -> Platform::Result<void> {
            // Goes through all loaded scenes and leaves it to FaultOf to pass over hidden labels.
            // Success here means that the walk was completed; the faults themselves travel in the
            // captured list.
            for (Platform::Scene* scene : harness.Scenes().LoadedScenes())
                for (Platform::GameObject* root : scene->RootObjects())
                    for (Platform::Label* label : root->GetComponentsInChildren<Platform::Label>())
                        if (std::optional<LabelFault> fault = FaultOf(*label))
                            faults.push_back(std::move(*fault));
            return Platform::Success();
        });
    // An error means that the screen could not be shown. Label faults are a normal result, and an
    // empty list says that none were found.
    if (!shown) return Platform::Error{shown.Message()};
    return faults;
}

Platform::Result<std::vector<std::filesystem::path>> RenderAllScreens(const std::filesystem::path& folder) {
    struct Shape {
        const char* name;
        int width;
        int height;
    };
    static constexpr Shape SHAPES[] = {{"phone", 1242, 2688}, {"tablet", 1536, 2048}};
    static constexpr const char* LANGUAGES[] = {"en", "ar", "de"};
    // A folder that already exists is no error for create_directories, so a second run writes into
    // the same place.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return Platform::Error{fmt::format("cannot make {}: {}", folder.string(), error.message())};
    std::vector<std::filesystem::path> written;
    // Every name gives six pictures, three languages by two shapes, each from a scene of its own.
    for (const std::string& name : ReviewScreenNames())
        for (const char* language : LANGUAGES)
            for (const Shape& shape : SHAPES) {
                ReviewShot shot{name, language, shape.width, shape.height,
                                folder / fmt::format("{}_{}_{}.png", language, shape.name, name)};
                // The first failure ends the run. Pictures already written stay on disk, but their
                // list is not returned.
                if (Platform::Result<void> done = RenderScreen(shot); !done)
                    return Platform::Error{fmt::format("{}: {}", shot.file.string(), done.Message())};
                written.push_back(shot.file);
            }
    return written;
}

} // namespace Torvane::Review
