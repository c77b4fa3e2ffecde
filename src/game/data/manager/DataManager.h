#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/SceneSingleton.h"
#include "game/data/containers/ABTestData.h"
#include "game/data/containers/AdsData.h"
#include "game/data/containers/GameplayData.h"
#include "game/data/containers/GamesData.h"
#include "game/data/containers/PlayerProgress.h"
#include "game/data/containers/PuzzlesData.h"
#include "game/data/containers/RewardsData.h"
#include "game/data/containers/TutorialData.h"
#include "game/data/containers/UnlockeablesData.h"
#include "game/data/containers/UserCentricsData.h"
#include "game/data/containers/UserData.h"
#include "game/data/manager/SaveFiles.h"
#include "game/data/screens/ScreenRecords.h"
#include "game/data/settings/BoardResources.h"
#include "game/data/settings/SaveSettings.h"
#include "game/data/settings/UIResources.h"
#include "game/data/settings/UserSettings.h"
#include "platform/core/Task.h"

namespace Torvane::Data {

// Owns one live instance of every data container and the settings assets. When it wakes it reads the
// settings, configures the save-file seal and loads the user, A/B and consent containers; Initialize (a
// start-up module) moves old files, migrates the legacy game and loads everything else.
//
// Threads: main thread only.
class DataManager final : public Utility::SceneSingleton<DataManager> {
public:
    // What the manager takes from outside; an empty field takes the platform's own.
    struct Services {
        // The data folder whose "Data" folder holds the save files.
        std::filesystem::path dataFolder;
        // The device's identifier, the second key of files sealed by older installs.
        std::string deviceId;
        // The crash reporter's non-fatal report (unreadable files, failed writes).
        std::function<void(const std::string&)> reportNonFatal;
    };

    DataManager() = default;
    explicit DataManager(Services services) : m_services(std::move(services)) {}

    static constexpr std::string_view FILE_EXTENSION = SaveFiles::FILE_EXTENSION;
    static constexpr std::string_view DATA_DIRECTORY_NAME = SaveFiles::DATA_DIRECTORY_NAME;

    // Accessors of the live manager's containers; the manager must exist.
    static BoardResources& boardResources() { return Live().m_boardResources; }
    static UIResources& uiResources() { return Live().m_uiResources; }
    static UserSettings& userSettings() { return Live().m_userSettings; }
    static SaveSettings& saveSettings() { return Live().m_saveSettings; }
    static GamesData& gamesData() { return Live().m_gamesData; }
    static PuzzlesData& puzzlesData() { return Live().m_puzzlesData; }
    static UserData& userData() { return Live().m_userData; }
    static PlayerProgress& playerProgress() { return Live().m_playerProgress; }
    static AdsData& adsData() { return Live().m_adsData; }
    static ABTestData& abTestData() { return Live().m_abTestData; }
    static RewardsData& rewardsData() { return Live().m_rewardsData; }
    static TutorialData& tutorialData() { return Live().m_tutorialData; }
    static UserCentricsData& userCentricsData() { return Live().m_userCentricsData; }
    static UnlockeablesData& unlockeablesData() { return Live().m_unlockeablesData; }

    // The screen and dialog records live with the screen records; the manager enables and loads them.
    static OfflineMenuData& offlineMenuData() { return ScreenRecords::offlineMenuData(); }
    static SettingsData& settingsData() { return ScreenRecords::settingsData(); }
    static GameScreenData& gameScreenData() { return ScreenRecords::gameScreenData(); }
    static GameOverviewScreenData& gameOverviewScreenData() {
        return ScreenRecords::gameOverviewScreenData();
    }
    static HorseRaceScreenData& horseRaceScreenData() { return ScreenRecords::horseRaceScreenData(); }
    static PromotionDialogData& promotionDialogData() { return ScreenRecords::promotionDialogData(); }
    static HorseRaceDialogData& horseRaceDialogData() { return ScreenRecords::horseRaceDialogData(); }
    static EndGameWatchAdDialogData& endGameWatchAdDialogData() {
        return ScreenRecords::endGameWatchDialogData();
    }

    // Containers of later areas (the events store, the race) loaded at the end of Initialize, in the order
    // added. The container must outlive the manager.
    void AddLateContainer(IDataContainer& container) { m_lateContainers.push_back(&container); }

    // The loader's step: old files, the legacy game, then every remaining container, with a frame between the
    // first steps so that the loading screen keeps drawing. Each container that cannot be read keeps its
    // defaults, and the ones after it still load.
    Platform::Task<> Initialize();
    // Whether Initialize has loaded every container (before that only the user, A/B and consent containers
    // hold what is stored).
    static bool IsFullyLoaded() { return HasInstance() && Live().m_fullyLoaded; }
    // The main-menu choices are loaded by the screen records; then the default levels.
    void PostProcessPersistentData();

    // The device identifier that older files may be sealed with.
    static void SetDeviceId(std::string deviceId);

    static std::filesystem::path GetFilePath(std::string_view fileName) {
        return SaveFiles::GetFilePath(fileName);
    }
    static bool FileExists(std::string_view fileName) { return SaveFiles::FileExists(fileName); }
    static Platform::Result<void> DeleteFile(std::string_view fileName) {
        return SaveFiles::DeleteFile(fileName);
    }
    static Platform::Result<void> ValidateDataDirectory() { return SaveFiles::ValidateDataDirectory(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static DataManager& Live();
    void ScheduleStatsMigration();
    void ConfigureSeal();

    Services m_services;
    BoardResources m_boardResources;
    UIResources m_uiResources;
    UserSettings m_userSettings;
    SaveSettings m_saveSettings;
    GamesData m_gamesData;
    PuzzlesData m_puzzlesData;
    UserData m_userData;
    PlayerProgress m_playerProgress;
    AdsData m_adsData;
    ABTestData m_abTestData;
    RewardsData m_rewardsData;
    TutorialData m_tutorialData;
    UserCentricsData m_userCentricsData;
    UnlockeablesData m_unlockeablesData;
    GameplayData m_gameplayData;
    std::vector<IDataContainer*> m_lateContainers;
    bool m_fullyLoaded = false;
};

} // namespace Torvane::Data
