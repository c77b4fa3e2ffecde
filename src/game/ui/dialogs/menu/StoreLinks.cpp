/*
 * Reads the store page's address from the settings file and opens it, logging a warning and
 * returning false when that fails. The file is read on every call, so no address is kept between
 * calls.
 */
#include "game/ui/dialogs/menu/StoreLinks.h"

#include "game/data/settings/SettingsAssets.h"
#include "platform/app/UrlOpener.h"
#include "platform/core/Log.h"

#include <fmt/format.h>

namespace Torvane::UI::Dialogs {

StoreLinks StoreLinks::Load() {
    StoreLinks links;
    Data::SettingsAssets::Load(FILE, links);
    return links;
}

bool StoreLinks::OpenStorePage() {
    const StoreLinks links = Load();
    // An empty address is reported on its own, before the opener is asked.
    if (links.storePageUrl.empty()) {
        Platform::Log::Warning("[StoreLinks] No store page address is set");
        return false;
    }
    if (Platform::Result<void> opened = Platform::UrlOpener::Open(links.storePageUrl); !opened) {
        Platform::Log::Warning(
            fmt::format("[StoreLinks] The store page could not be opened: {}", opened.Message()));
        return false;
    }
    return true;
}

} // namespace Torvane::UI::Dialogs
