#include "game/data/manager/DataManager.h"

#include <stdexcept>

#include <fmt/format.h>

#include "game/core/EventExecutor.h"
#include "game/data/manager/SaveGameUtil.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/data/security/EncryptionUtility.h"
#include "game/data/settings/SettingsAssets.h"
#include "platform/app/DeviceId.h"
#include "platform/core/Runtime.h"

namespace Torvane::Data {

using Security::EncryptionUtility;

DataManager& DataManager::Live() {
    DataManager* live = Instance();
    if (live == nullptr)
        throw std::logic_error("[DataManager] a container was asked for with no data manager");
    return *live;
}

void DataManager::SetDeviceId(std::string deviceId) {
    EncryptionUtility::Configure(EncryptionUtility::PassPhrase(), std::move(deviceId));
}

void DataManager::ConfigureSeal() {
    const bool read = SettingsAssets::Load(SettingsAssets::SAVE_SETTINGS, m_saveSettings);
    if (!read || m_saveSettings.passPhrase.empty()) {
        // Sealing with a made-up phrase would lock the player out of their own files later, and reading
        // with none would set every file aside: this run neither saves nor moves a file.
        m_saveSettings.passPhrase.clear();
        const std::string message =
            fmt::format("[DataManager] no valid save-file pass phrase in {}: nothing is saved in this run",
                        SettingsAssets::SAVE_SETTINGS);
        Platform::Log::Error(message);
        SaveFiles::ReportNonFatal("[Error] " + message);
    }
    // Files of older installs were sealed with the device's identifier; it is the second key tried.
    std::string deviceId = m_services.deviceId;
    if (deviceId.empty()) deviceId = EncryptionUtility::DeviceId();
    if (deviceId.empty()) deviceId = Platform::DeviceId::Get();
    EncryptionUtility::Configure(m_saveSettings.passPhrase, std::move(deviceId));
}

void DataManager::Awake() {
    if (!RegisterSingleton()) return;
    SaveFiles::SetPersistentDataPath(m_services.dataFolder.empty() ? SaveFiles::PersistentDataPath()
                                                                   : m_services.dataFolder);
    if (m_services.reportNonFatal) SaveFiles::SetNonFatalReporter(m_services.reportNonFatal);
    // Temporaries of writes that a crash cut short: the files they were meant to replace are whole.
    SaveFiles::RemoveStaleTemporaries();

    SettingsAssets::Load(SettingsAssets::BOARD_RESOURCES, m_boardResources);
    SettingsAssets::Load(SettingsAssets::UI_RESOURCES, m_uiResources);
    SettingsAssets::Load(SettingsAssets::USER_SETTINGS, m_userSettings);
    ConfigureSeal();

    // A failed write is reported on the main thread, through the executor, once this frame's work is done.
    const auto self = Platform::Handle<DataManager>::From(*this);
    SaveFiles::SetWriteFailureHandler([self](const std::string& error) {
        if (!Utility::EventExecutor::ExecuteInUpdate(self, [error] { SaveFiles::ReportWriteFailure(error); }))
            SaveFiles::ReportWriteFailure(error);
    });

    m_unlockeablesData.BindProgress(&m_playerProgress);
    for (IDataContainer* container : std::initializer_list<IDataContainer*>{
             &m_gamesData, &m_puzzlesData, &m_userData, &m_playerProgress, &m_adsData, &m_abTestData,
             &m_rewardsData, &m_tutorialData, &m_userCentricsData, &m_unlockeablesData, &m_gameplayData})
        container->ResetData();
    ScreenRecords::Enable();

    m_userData.Load();
    m_abTestData.Load();
    m_userCentricsData.Load();
}

Platform::Task<> DataManager::Initialize() {
    // The manager may go with its scene while the task waits; nothing runs on it after that.
    const auto self = Platform::Handle<DataManager>::From(*this);
    co_await Platform::Yield();
    if (!self.IsAlive()) co_return;
    (void)ValidateDataDirectory();
    co_await Platform::Delay(GamePreferences::ASYNC_SKIP_DELAY);
    if (!self.IsAlive()) co_return;
    (void)SaveFiles::MoveOldFiles();
    co_await Platform::Delay(GamePreferences::ASYNC_SKIP_DELAY);
    if (!self.IsAlive()) co_return;
    m_gameplayData.Load();
    co_await Platform::Delay(GamePreferences::ASYNC_SKIP_DELAY);
    if (!self.IsAlive()) co_return;
    m_gamesData.Load();
    co_await Platform::Delay(GamePreferences::ASYNC_SKIP_DELAY);
    if (!self.IsAlive()) co_return;
    if (SaveGameUtil::TryMigrateSaveGame(&m_gameplayData, m_puzzlesData, m_gamesData)) {
        m_gamesData.Save();
        m_gameplayData.ResetData();
        m_gameplayData.Save();
    }
    m_playerProgress.Load();
    if (PlayerProgress::StatsMigrationPending()) ScheduleStatsMigration();
    m_puzzlesData.Load();
    m_adsData.Load();
    m_rewardsData.Load();
    ScreenRecords::settingsData().Load();
    m_tutorialData.Load();
    m_unlockeablesData.Load();
    for (IDataContainer* container : m_lateContainers) container->Load();
    m_fullyLoaded = true;
}

void DataManager::ScheduleStatsMigration() {
    // One frame after the progress load, so that the start-up step that loaded it has finished.
    GetRuntime().MainThread()->Post(Platform::Handle<DataManager>::From(*this), [this] {
        if (PlayerProgress::StatsMigrationPending()) m_playerProgress.MigrateStatistics(m_userData);
    });
}

void DataManager::PostProcessPersistentData() {
    ScreenRecords::offlineMenuData().Load();
    m_playerProgress.ProcessDefaultLevels(m_abTestData);
}

void DataManager::OnDestroy() {
    if (IsRegisteredInstance()) SaveFiles::SetWriteFailureHandler({});
    SceneSingleton<DataManager>::OnDestroy();
}

} // namespace Torvane::Data
