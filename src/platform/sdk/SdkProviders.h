#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sdk/AdMediationSdk.h"
#include "platform/sdk/AdvertisingId.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/ConsentPlatform.h"
#include "platform/sdk/DialogConsentPlatform.h"
#include "platform/sdk/FileReports.h"
#include "platform/sdk/HouseAdNetwork.h"

namespace Torvane::Platform::Sdk {

// The platform services the game's analytics and consent use. An empty pointer is a service this build
// does not have: its calls are dropped (analytics never gets ready, the consent platform is unsupported,
// the advertising id cannot be read).
struct SdkProviders {
    std::shared_ptr<IAnalyticsSdk> analytics;
    std::shared_ptr<IAttributionSdk> attribution;
    std::shared_ptr<IAdvertisingIdService> advertisingId;
    std::shared_ptr<IConsentPlatform> consent;
    // The ad SDKs; on the desktop one house network serves all four.
    std::shared_ptr<IAdMediationSdk> mediation;
    std::shared_ptr<IHeaderBiddingSdk> headerBidding;
    std::shared_ptr<ISecondAdNetwork> secondNetwork;
    std::shared_ptr<IAdQualitySdk> adQuality;
    // The house network behind the three when it serves them: the game hands it the creatives' presenter.
    std::shared_ptr<HouseAdNetwork> house;
};

// Which provider serves each service and how, from one settings asset ("settings/platform_services.json").
// Each service names its "provider": "file" / "install" / "dialog" for the desktop ones, "none" for none.
struct SdkSettings {
    static constexpr std::string_view ASSET = "settings/platform_services.json";

    std::string analyticsProvider = "file";
    std::string attributionProvider = "file";
    std::string advertisingIdProvider = "install";
    std::string consentProvider = "dialog";
    std::string adsProvider = "house";
    // The ad-quality watcher: "house" (on the house network, when it serves the ads) or "none".
    std::string adQualityProvider = "house";
    // Relative to the data folder.
    std::string reportsFolder = "Reports";
    FileReportSettings reports;
    bool limitAdTracking = false;
    DialogConsentSettings consent;
    HouseAdSettings ads;
    // Without a game server there is no session to start the consent flow: run it once at start, with the
    // consent platform switched on or not.
    bool consentFlowWithoutServer = false;
    bool consentPlatformWithoutServer = false;

    // The asset's values over the defaults; a missing or malformed asset keeps the defaults with one warning.
    static SdkSettings Load();
    static SdkSettings Parse(std::string_view text);
};

// The desktop providers the settings choose, keeping their files in the data folder.
SdkProviders CreateProviders(const SdkSettings& settings, const std::filesystem::path& dataFolder);

} // namespace Torvane::Platform::Sdk
