#pragma once

#include <string_view>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/io/Json.h"
#include "platform/io/Resources.h"

namespace Torvane::Data {

// The settings assets under assets/settings/, read once at start. A missing or malformed file leaves the
// record at its code defaults with one warning; a key of the wrong type keeps its default.
class SettingsAssets {
public:
    static constexpr std::string_view SAVE_SETTINGS = "settings/save_settings.json";
    static constexpr std::string_view BOARD_RESOURCES = "settings/board_resources.json";
    static constexpr std::string_view UI_RESOURCES = "settings/ui_resources.json";
    static constexpr std::string_view USER_SETTINGS = "settings/user_settings.json";
    static constexpr std::string_view LEGAL_LINKS = "settings/legal_links.json";

    template <Platform::JsonRecord T>
    static bool Load(std::string_view name, T& record) {
        Platform::Result<std::string> text = Platform::Resources::LoadText(name);
        if (!text) {
            Platform::Log::Warning(fmt::format("[SettingsAssets] cannot read {}: {}", name, text.Message()));
            return false;
        }
        Platform::Result<void> overlaid = Platform::Json::OverlayText(text.Value(), record, name);
        if (!overlaid) Platform::Log::Warning(fmt::format("[SettingsAssets] {}", overlaid.Message()));
        return overlaid.Ok();
    }
};

} // namespace Torvane::Data
