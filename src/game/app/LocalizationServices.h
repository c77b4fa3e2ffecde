#pragma once

#include "game/localization/LocalizationManager.h"
#include "platform/net/HttpClient.h"

#include <memory>
#include <string>

namespace Torvane::App {

// The localisation manager's services in the running game: downloads through the platform HTTP client,
// the cache sealed like the save files, the built-in tables under assets/languages, the settings record's
// language, the platform's language code and right-to-left shaper, the platform's data folder. The
// composition root replaces the folder, the device language and the breadcrumbs with its own services.
Localization::LocalizationManager::Services
GameLocalizationServices(std::string serverUrl, std::shared_ptr<Platform::HttpClient> client);

} // namespace Torvane::App
