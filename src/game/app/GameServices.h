#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/api/OnlineServices.h"
#include "game/ui/screens/IAdGate.h"
#include "platform/sdk/SdkProviders.h"

namespace Torvane::Platform {
class AudioEngine;
class HttpClient;
class PreferenceStore;
class Runtime;
} // namespace Torvane::Platform

namespace Torvane::Localization {
class ILanguageDownloader;
}

namespace Torvane::App {

// What the device tells the game about itself.
struct AppFacts {
    // A stable identifier of the device (older save files are sealed with it).
    std::string deviceId;
    // Two-letter ISO code of the device's interface language.
    std::string systemLanguage;
};

// Everything the game scene's managers take from outside: the composition root hands each manager the
// parts it uses. The game's own come from PlatformGameServices; tests build one with fakes. The clock is
// the runtime's.
struct GameServices {
    // The data folder: save files in its "Data" folder, language caches in "Languages".
    std::filesystem::path dataFolder;
    // The preference store behind GamePreferences; none: the platform's default store.
    std::shared_ptr<Platform::PreferenceStore> preferences;
    // Language downloads through the HTTP client (or through `languageDownloader` when given); no client
    // or an empty address means offline.
    std::shared_ptr<Platform::HttpClient> http;
    std::shared_ptr<Localization::ILanguageDownloader> languageDownloader;
    std::string languageServerUrl;
    // The audio engine (a null backend in tests and on machines without sound).
    std::shared_ptr<Platform::AudioEngine> audio;
    AppFacts app;
    // The game server, A/B tests and connectivity probe of the online services; the defaults are offline.
    API::OnlineServicesOptions online;
    // The crash reporter: non-fatal reports and breadcrumbs; none until analytics exists.
    std::function<void(const std::string&)> reportNonFatal;
    std::function<void(std::string_view)> breadcrumb;
    // What the screens ask of the ads (interstitials, the rewarded ad); no ads when unset.
    std::shared_ptr<UI::IAdGate> adGate;
    // Analytics with crash reports, attribution, the advertising id and the consent platform; an empty
    // pointer is a service this build does not have.
    Platform::Sdk::SdkProviders sdk;
    // Without a game server, run the consent flow once at start (with the consent platform or not).
    bool consentFlowWithoutServer = false;
    bool consentPlatformWithoutServer = false;
};

// The services of the running game on this runtime: the platform's data folder and default preference
// store, an HTTP client pumped by the runtime, the default audio engine and the device's own facts.
GameServices PlatformGameServices(Platform::Runtime& runtime);

} // namespace Torvane::App
