/*
 * Starts from the in-class defaults, lets the asset loader fill them and returns the result.
 */
#include "game/network/OnlineSettings.h"

#include "game/data/settings/SettingsAssets.h"

namespace Torvane::Network {

OnlineSettings OnlineSettings::Load() {
    OnlineSettings settings;
    Data::SettingsAssets::Load(ASSET, settings);
    return settings;
}

} // namespace Torvane::Network
