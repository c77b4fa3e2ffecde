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

} // namespace Torvane::Localization
