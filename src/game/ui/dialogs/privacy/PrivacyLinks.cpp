/*
 * Fills a default-constructed record from the settings file and builds a personal address from it,
 * giving an empty string rather than a link without its code.
 */
#include "game/ui/dialogs/privacy/PrivacyLinks.h"

#include "game/data/settings/SettingsAssets.h"
#include "game/network/UrlText.h"

namespace Torvane::UI::Dialogs {

PrivacyLinks PrivacyLinks::Load() {
    PrivacyLinks links;
    Data::SettingsAssets::Load(FILE, links);
    return links;
}

std::string PrivacyLinks::WithCode(std::string_view address, std::string_view code) {
    if (address.empty() || code.empty()) return {};
    return Network::UrlText::AppendValue(address, code);
}

} // namespace Torvane::UI::Dialogs
