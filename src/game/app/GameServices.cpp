#include "game/app/GameServices.h"

#include "game/analytics/AnalyticsManager.h"

#include "platform/app/AppInfo.h"
#include "platform/app/DeviceId.h"
#include "platform/audio/AudioEngine.h"
#include "platform/io/Paths.h"
#include "platform/net/HttpClient.h"

namespace Torvane::App {

GameServices PlatformGameServices(Platform::Runtime& runtime) {
    GameServices services;
    services.dataFolder = Platform::Paths::DataFolder();
    // No store of its own: GamePreferences then uses the platform's default store on the same file, the
    // one store of the data folder.
    services.http = std::make_shared<Platform::HttpClient>(runtime);
    services.audio = Platform::AudioEngine::CreateDefault();
    services.app.deviceId = Platform::DeviceId::Get();
    services.app.systemLanguage = Platform::AppInfo::SystemLanguage();
    services.online = API::LoadOnlineServicesOptions();
    services.online.client = services.http;
    const Platform::Sdk::SdkSettings sdk = Platform::Sdk::SdkSettings::Load();
    services.sdk = Platform::Sdk::CreateProviders(sdk, services.dataFolder);
    services.consentFlowWithoutServer = sdk.consentFlowWithoutServer;
    services.consentPlatformWithoutServer = sdk.consentPlatformWithoutServer;
    // The crash reporter drops both until analytics is ready.
    services.reportNonFatal = [](const std::string& report) {
        Analytics::AnalyticsManager::LogCrashlyticsException(report);
    };
    services.breadcrumb = [](std::string_view message) {
        Analytics::AnalyticsManager::LogCrashlyticsMessage(std::string(message));
    };
    return services;
}

} // namespace Torvane::App
