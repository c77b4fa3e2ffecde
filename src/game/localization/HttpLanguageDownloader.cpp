/*
 * Sends a language request and turns the HTTP response into a LanguageDownloadReply, preferring
 * the transport's error message to the bare status when it fails.
 */
#include "game/localization/HttpLanguageDownloader.h"

#include <fmt/format.h>

namespace Torvane::Localization {

void HttpLanguageDownloader::Get(const std::string& url, std::function<void(LanguageDownloadReply)> done) {
    // Without a client the callback runs before Get returns, so callers must have their state
    // ready beforehand.
    if (!m_client) {
        done({false, {}, "no HTTP client"});
        return;
    }
    m_client->Send(Platform::HttpRequest::Get(url),
                   [done = std::move(done)](const Platform::HttpResponse& response) {
                       if (response.IsSuccess()) {
                           done({true, response.body, {}});
                       } else if (!response.errorMessage.empty()) {
                           done({false, {}, response.errorMessage});
                       } else {
                           done({false, {}, fmt::format("HTTP status {}", response.status)});
                       }
                   });
}

} // namespace Torvane::Localization
