/*
 * Turns the text of one JSON asset into an SdkSettings, and that into shared pointers to the
 * chosen desktop services. Load fetches the text and passes it to Parse, which lays the values it
 * accepts over the struct's defaults, so a missing or wrongly typed entry costs only that entry.
 * CreateProviders then compares each provider name with the one name it knows; on another value
 * the pointer stays empty.
 */
#include "platform/sdk/SdkProviders.h"

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/io/Json.h"
#include "platform/io/Resources.h"
#include "platform/sdk/InstallAdvertisingId.h"

namespace Torvane::Platform::Sdk {

namespace {

// Overlays one value on a field that already holds its default: when the key is absent or its
// value has the wrong type, the field is left as it was. The type of the field decides which JSON
// type is accepted.
template <class T>
void Read(const OrderedJson& object, const char* key, T& field) {
    const auto found = object.find(key);
    if (found == object.end()) return;
    if constexpr (std::is_same_v<T, bool>) {
        if (found->is_boolean()) field = found->get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (found->is_string()) field = found->get<std::string>();
    } else {
        // Negative numbers are dropped like wrong types, while zero is accepted: a "fillRate" of
        // -1 keeps the default, a "fillRate" of 0 replaces it.
        if (found->is_number() && found->get<double>() >= 0.0) field = found->get<T>();
    }
}

// Gives the named object inside root, or an empty one when it is absent or not an object, so
// callers can read from it without a check. The result refers into root and must not outlive it.
const OrderedJson& Section(const OrderedJson& root, const char* key) {
    // Static because it is returned by reference and has to live on after the call.
    static const OrderedJson EMPTY = OrderedJson::object();
    const auto found = root.find(key);
    return found != root.end() && found->is_object() ? *found : EMPTY;
}

// The match is exact and case-sensitive; a name that is not listed counts as Available.
DependencyStatus StatusNamed(const std::string& name) {
    if (name == "UnavailableDisabled") return DependencyStatus::UnavailableDisabled;
    if (name == "UnavailableMissing") return DependencyStatus::UnavailableMissing;
    return DependencyStatus::Available;
}

} // namespace

SdkSettings SdkSettings::Parse(std::string_view text) {
    SdkSettings settings;
    Result<OrderedJson> parsed = Json::Parse(text);
    // The parse result is tested first because its value is read only after success. Valid JSON of
    // another kind, such as an array, also ends here with the defaults.
    if (!parsed || !parsed.Value().is_object()) {
        Log::Warning(
            fmt::format("[Services] {} is not a JSON object; the built-in providers are used", ASSET));
        return settings;
    }
    // The sections below are references into this value, so parsed has to stay alive until the
    // last read.
    const OrderedJson& root = parsed.Value();
    const OrderedJson& analytics = Section(root, "analytics");
    Read(analytics, "provider", settings.analyticsProvider);
    Read(analytics, "folder", settings.reportsFolder);
    Read(analytics, "maxFileBytes", settings.reports.maxFileBytes);
    Read(analytics, "keepFiles", settings.reports.keepFiles);
    Read(analytics, "breadcrumbsPerReport", settings.reports.breadcrumbsPerReport);
    Read(analytics, "fatalSignalReports", settings.reports.fatalSignalReports);
    // The enum takes a detour through its name so that Read can overlay it as a string; without
    // the key, the default's own name is converted back.
    std::string status = DependencyStatusName(settings.reports.dependencyStatus);
    Read(analytics, "dependencyStatus", status);
    settings.reports.dependencyStatus = StatusNamed(status);
    Read(Section(root, "attribution"), "provider", settings.attributionProvider);
    const OrderedJson& adId = Section(root, "advertisingId");
    Read(adId, "provider", settings.advertisingIdProvider);
    Read(adId, "limitAdTracking", settings.limitAdTracking);
    const OrderedJson& consent = Section(root, "consent");
    // A reference, so what is read into dialog lands in the settings that are returned.
    DialogConsentSettings& dialog = settings.consent;
    Read(consent, "provider", settings.consentProvider);
    Read(consent, "supported", dialog.supported);
    Read(consent, "euCountry", dialog.collectConsent);
    Read(consent, "initDelaySeconds", dialog.initDelay);
    bool neverAnswers = false;
    Read(consent, "neverAnswers", neverAnswers);
    // Read refuses negative numbers, so the asset cannot give -1 as a delay and uses this flag
    // instead. It is applied after the delay is read and therefore wins: a delay of 2 with
    // neverAnswers true ends as -1.
    if (neverAnswers) dialog.initDelay = -1.0;
    Read(consent, "initError", dialog.initError);
    Read(consent, "flowWithoutServer", settings.consentFlowWithoutServer);
    Read(consent, "platformWithoutServer", settings.consentPlatformWithoutServer);
    const OrderedJson& ads = Section(root, "ads");
    Read(ads, "provider", settings.adsProvider);
    Read(ads, "fillRate", settings.ads.fillRate);
    Read(ads, "failCode", settings.ads.failCode);
    Read(ads, "loadLatencySeconds", settings.ads.loadLatency);
    Read(ads, "initDelaySeconds", settings.ads.initDelay);
    Read(ads, "ecpm", settings.ads.ecpm);
    Read(ads, "seed", settings.ads.seed);
    Read(ads, "tablet", settings.ads.tablet);
    Read(ads, "preBidEcpm", settings.ads.preBidEcpm);
    Read(ads, "preBidLatencySeconds", settings.ads.preBidLatency);
    // Apart from the provider name, these values go into the ads settings, because the house
    // network that is built from them also serves as the quality watcher. Its "seed" has a field
    // separate from the one of the ads section.
    const OrderedJson& quality = Section(root, "adQuality");
    Read(quality, "provider", settings.adQualityProvider);
    Read(quality, "blockRate", settings.ads.blockRate);
    Read(quality, "seed", settings.ads.qualitySeed);
    Read(quality, "initError", settings.ads.qualityInitError);
    // The texts are nested in the consent section, not in the root. Without a consent section this
    // lookup runs on the empty object and the default texts stay.
    const OrderedJson& texts = Section(consent, "texts");
    Read(texts, "title", dialog.title);
    Read(texts, "body", dialog.body);
    Read(texts, "secondTitle", dialog.secondTitle);
    Read(texts, "acceptAll", dialog.acceptAll);
    Read(texts, "denyAll", dialog.denyAll);
    Read(texts, "settings", dialog.settings);
    Read(texts, "save", dialog.save);
    Read(texts, "analyticsPurpose", dialog.analyticsPurpose);
    Read(texts, "adsPurpose", dialog.adsPurpose);
    return settings;
}

// A missing asset returns here without reaching Parse, so it logs one warning and not two.
SdkSettings SdkSettings::Load() {
    Result<std::string> text = Resources::LoadText(ASSET);
    if (!text) {
        Log::Warning(fmt::format("[Services] {} missing; the built-in providers are used", ASSET));
        return {};
    }
    return Parse(text.Value());
}

SdkProviders CreateProviders(const SdkSettings& settings, const std::filesystem::path& dataFolder) {
    SdkProviders providers;
    FileReportSettings reports = settings.reports;
    // The folder is set on a copy, as the settings are const. With a data folder "data" and the
    // default name the reports go to "data/Reports"; by the rules of std::filesystem, an absolute
    // reportsFolder would replace the data folder.
    reports.folder = dataFolder / settings.reportsFolder;
    if (settings.analyticsProvider == "file")
        providers.analytics = std::make_shared<FileAnalyticsSdk>(reports);
    if (settings.attributionProvider == "file")
        providers.attribution = std::make_shared<FileAttributionSdk>(reports);
    if (settings.advertisingIdProvider == "install")
        providers.advertisingId =
            std::make_shared<InstallAdvertisingIdService>(dataFolder, settings.limitAdTracking);
    if (settings.consentProvider == "dialog")
        providers.consent = std::make_shared<DialogConsentPlatform>(settings.consent);
    if (settings.adsProvider == "house") {
        // One object is handed out under several interfaces, so state kept in it is common to
        // them, and it lives until the last of these pointers is released.
        auto house = std::make_shared<HouseAdNetwork>(settings.ads);
        providers.mediation = house;
        providers.headerBidding = house;
        providers.secondNetwork = house;
        providers.house = house;
        // Inside the ads block because the watcher is the house network itself: with adsProvider
        // "none", an adQualityProvider of "house" still leaves this pointer empty.
        if (settings.adQualityProvider == "house") providers.adQuality = house;
    }
    return providers;
}

} // namespace Torvane::Platform::Sdk
