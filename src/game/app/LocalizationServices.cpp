/*
 * Fills the localization manager's service bundle from the platform, the save-file encryption and
 * the settings record. The folder and device language are read at once, while sealing, table
 * loading and text shaping wait until the lambdas are called.
 */
#include "game/app/LocalizationServices.h"

#include "game/data/screens/ScreenRecords.h"
#include "game/data/security/EncryptionUtility.h"
#include "game/localization/HttpLanguageDownloader.h"
#include "game/localization/TextTable.h"
#include "platform/app/AppInfo.h"
#include "platform/io/Paths.h"
#include "platform/io/Resources.h"
#include "platform/render/text/RightToLeftShaper.h"

#include <fmt/format.h>

namespace Torvane::App {

using Localization::ApplicationLanguage;
using Localization::LocalizationManager;

LocalizationManager::Services GameLocalizationServices(std::string serverUrl,
                                                       std::shared_ptr<Platform::HttpClient> client) {
    using Data::Security::EncryptionUtility;
    LocalizationManager::Services services;
    services.serverUrl = std::move(serverUrl);
    // Built even when the client is null, so a caller that wants no downloads has to reset it, as
    // BuildGameScene does.
    services.downloader = std::make_shared<Localization::HttpLanguageDownloader>(std::move(client));
    services.dataFolder = Platform::Paths::DataFolder();
    // An empty result is the only sign of a failed encryption that the caller gets.
    services.encrypt = [](std::string_view text) {
        auto sealed = EncryptionUtility::EncryptString(text);
        return sealed ? sealed.Value() : std::string();
    };
    services.decrypt = [](std::string_view text) -> std::optional<std::string> {
        // A wrong key can pass the padding check: only a text table counts as read.
        auto plain = EncryptionUtility::DecryptString(
            text, [](std::string_view json) { return Localization::ParseTextTable(json).Ok(); });
        if (!plain) return std::nullopt;
        return plain.Value();
    };
    // A language whose code is "en" loads languages/en.json; a failed load gives empty text
    // instead of an error.
    services.builtInJson = [](ApplicationLanguage language) {
        return Platform::Resources::LoadText(
                   fmt::format("languages/{}.json", Localization::LanguageCode(language)))
            .ValueOr({});
    };
    // Looked up on each call, so a later settings change is seen, unlike the device code, which is
    // fixed here.
    services.selectedLanguage = [] { return Data::ScreenRecords::settingsData().CurrentSelectedLanguage; };
    services.deviceLanguageCode = Localization::TableCodeOfSystemCode(Platform::AppInfo::SystemLanguage());
    services.shapeArabic = [](std::string_view text) {
        return Platform::RightToLeftShaper::ShapeRichText(text);
    };
    return services;
}

} // namespace Torvane::App
