#include "game/review/ScreenReview.h"

#include "game/app/GameScene.h"
#include "game/app/ScreenRegistry.h"
#include "game/data/manager/DataManager.h"
#include "game/data/screens/HorseRaceScreenData.h"
#include "game/events/EventContainers.h"
#include "game/events/GameEventsManager.h"
#include "game/events/HorseRaceEventHandler.h"
#include "game/localization/ApplicationLanguage.h"
#include "game/rewards/RewardsManager.h"
#include "game/ui/screens/ScreenManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Task.h"
#include "platform/io/PreferenceStore.h"
#include "platform/present/SceneDrawer.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/ui/Screen.h"

#include <atomic>
#include <chrono>
#include <fmt/format.h>
#include <system_error>
#include <unistd.h>

namespace Torvane::Review {

namespace {

// Long enough for every show animation (the slowest, the underlay, takes 0.25 s).
constexpr double SETTLE_SECONDS = 0.6;
constexpr int START_FRAMES = 5;
// The prize screen's intro takes about four seconds before the prize waits for the tap.
constexpr double PRIZE_SETTLE_SECONDS = 5.0;

// The race screens show a race a player would see: joined on Monday morning and looked at on Wednesday
// evening, the opponents moved on their schedules and the player four points in; the prize screen shows a
// race the player won.
bool IsRaceSample(UI::ScreenType type) {
    return type == UI::ScreenType::HorseRaceEventScreen || type == UI::ScreenType::EventPrizeCollect;
}

Platform::UtcTime SampleDay(int day, int hour) {
    using namespace std::chrono;
    return Platform::UtcTime{sys_days{year{2026} / January / day} + hours{hour}};
}

void PrepareRaceSample(Platform::HeadlessHarness& harness, UI::ScreenType type) {
    GameEvents::HorseRaceEventHandler* race = GameEvents::GameEventsManager::horseRaceEventHandler();
    if (race == nullptr || !Data::DataManager::HasInstance()) return;
    // 2026-01-05 is a Monday.
    harness.GetClock().SetUtcNow(SampleDay(5, 9));
    Data::DataManager::userData().Stats().initialGamesPlayed = 3;
    // One tick of the events manager opens the race.
    const double tick = GameEvents::GameEventsManager::TICK_SECONDS + 0.05;
    harness.RunFor(tick);
    race->JoinEvent();
    harness.GetClock().SetUtcNow(SampleDay(7, 19));
    harness.RunFor(tick);
    const bool won = type == UI::ScreenType::EventPrizeCollect;
    race->AddScore(static_cast<int>(GameEvents::HorseRaceData::SELF_INDEX),
                   won ? race->GetMaxEventScore() : 4, race->LocalNow());
    GameEvents::HorseRaceData& data = GameEvents::EventContainers::horseRaceData();
    data.SortPositions();
    race->UpdateEventStatus();
    if (won) race->SelectReward();
    // The horses stand where the player saw them last.
    for (const GameEvents::EventRankingPosition& entry : data.positions)
        Data::DataManager::horseRaceScreenData().AddCache(entry.player.uid, entry.score);
    harness.Step(START_FRAMES);
}

// A data folder of the review's own, removed when the shot is done.
class ScratchFolder {
public:
    ScratchFolder() {
        static std::atomic<int> counter{0};
        m_path = std::filesystem::temp_directory_path() /
                 fmt::format("torvane-review-{}-{}", static_cast<long>(::getpid()), counter++);
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
        std::filesystem::create_directories(m_path, ignored);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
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

Platform::Result<void> Check(const ReviewShot& shot) {
    if (!App::ScreenTypeOfName(shot.screen))
        return Platform::Error{fmt::format("no screen named {}", shot.screen)};
    if (!Localization::FindLanguage(shot.language))
        return Platform::Error{fmt::format("no texts in the language {}", shot.language)};
    if (shot.width < MIN_SIDE || shot.width > MAX_SIDE || shot.height < MIN_SIDE || shot.height > MAX_SIDE)
        return Platform::Error{
            fmt::format("size {}x{} is outside {}..{}", shot.width, shot.height, MIN_SIDE, MAX_SIDE)};
    if (shot.file.empty()) return Platform::Error{"no file to write"};
    return Platform::Success();
}

} // namespace

std::vector<std::string> ReviewScreenNames() {
    std::vector<std::string> names;
    for (const App::ScreenRegistration& row : App::ScreenRegistry()) names.emplace_back(row.name);
    return names;
}

Platform::Result<void> RenderScreen(const ReviewShot& shot) {
    if (Platform::Result<void> valid = Check(shot); !valid) return valid;
    const UI::ScreenType type = *App::ScreenTypeOfName(shot.screen);

    ScratchFolder folder;
    const ScreenSizeScope size(shot.width, shot.height);
    Platform::HeadlessHarness harness;
    App::GameServices services;
    services.dataFolder = folder.Path();
    services.preferences = std::make_shared<Platform::PreferenceStore>(folder.Path() / "preferences.json");
    services.audio = std::make_shared<Platform::AudioEngine>(std::make_shared<Platform::NullAudioBackend>());
    services.app = {"review", shot.language};
    App::RegisterGameScene(harness.Scenes(), App::GAME_SCENE, std::move(services));
    if (!harness.Scenes().LoadScene(std::string(App::GAME_SCENE)))
        return Platform::Error{"the game scene did not load"};

    if (Data::DataManager* data = Data::DataManager::Instance()) {
        Platform::Task<> loading = data->Initialize();
        harness.RunUntil([&] { return loading.IsCompleted(); }, 600);
    }
    harness.Step(START_FRAMES);

    UI::ScreenManager* screens = UI::ScreenManager::Instance();
    if (screens == nullptr) return Platform::Error{"the game scene has no screen manager"};
    if (IsRaceSample(type)) PrepareRaceSample(harness, type);
    if (type == UI::ScreenType::EventPrizeCollect)
        screens->ShowScreen(UI::ScreenType::HorseRaceEventScreen);
    else if (UI::IsDialog(type) && screens->GetScreenRef(UI::HomeScreen) != nullptr)
        screens->ShowScreen(UI::HomeScreen);
    // The free-hint offer shows the hint the game screen would have picked before opening it.
    if (type == UI::ScreenType::RewardOffer && Rewards::RewardsManager::HasInstance())
        Rewards::RewardsManager::Instance()->currentRewardedItem = Data::GameItemType::HINT;
    screens->ShowScreen(type);
    harness.RunFor(type == UI::ScreenType::EventPrizeCollect ? PRIZE_SETTLE_SECONDS : SETTLE_SECONDS);
    if (!screens->isDisplayingScreen(type, true))
        return Platform::Error{fmt::format("{} did not open", shot.screen)};

    Platform::Result<std::unique_ptr<Platform::HeadlessRenderer>> renderer =
        Platform::HeadlessRenderer::Create(shot.width, shot.height);
    if (!renderer) return Platform::Error{renderer.Message()};
    Platform::SceneDrawer drawer;
    drawer.DrawFrame(*renderer.Value(), harness.GetRuntime());
    if (Platform::Result<void> saved = renderer.Value()->SavePng(shot.file.string()); !saved) return saved;
    Platform::Log::Info(fmt::format("[Review] {} ({}, {}x{}) written to {}", shot.screen, shot.language,
                                    shot.width, shot.height, shot.file.string()));
    return Platform::Success();
}

Platform::Result<std::vector<std::filesystem::path>> RenderAllScreens(const std::filesystem::path& folder) {
    struct Shape {
        const char* name;
        int width;
        int height;
    };
    static constexpr Shape SHAPES[] = {{"phone", 1242, 2688}, {"tablet", 1536, 2048}};
    static constexpr const char* LANGUAGES[] = {"en", "ar", "de"};
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return Platform::Error{fmt::format("cannot make {}: {}", folder.string(), error.message())};
    std::vector<std::filesystem::path> written;
    for (const std::string& name : ReviewScreenNames())
        for (const char* language : LANGUAGES)
            for (const Shape& shape : SHAPES) {
                ReviewShot shot{name, language, shape.width, shape.height,
                                folder / fmt::format("{}_{}_{}.png", language, shape.name, name)};
                if (Platform::Result<void> done = RenderScreen(shot); !done)
                    return Platform::Error{fmt::format("{}: {}", shot.file.string(), done.Message())};
                written.push_back(shot.file);
            }
    return written;
}

} // namespace Torvane::Review
