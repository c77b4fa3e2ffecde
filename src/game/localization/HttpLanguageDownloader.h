#pragma once

#include "game/localization/LocalizationManager.h"
#include "platform/net/HttpClient.h"

#include <memory>

namespace Torvane::Localization {

// Language downloads through the platform HTTP client: a plain GET whose answer counts as a success only
// with a 2xx status.
class HttpLanguageDownloader final : public ILanguageDownloader {
public:
    explicit HttpLanguageDownloader(std::shared_ptr<Platform::HttpClient> client)
        : m_client(std::move(client)) {}

    void Get(const std::string& url, std::function<void(LanguageDownloadReply)> done) override;

private:
    std::shared_ptr<Platform::HttpClient> m_client;
};

// The services of the running game: the data folder, the save-file seal, the built-in tables under
// assets/languages, the settings record's language, the device's language and the platform's right-to-left
// shaper.
LocalizationManager::Services GameLocalizationServices(std::string serverUrl,
                                                       std::shared_ptr<Platform::HttpClient> client);

} // namespace Torvane::Localization
