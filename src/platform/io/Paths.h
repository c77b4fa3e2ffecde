#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Torvane::Platform {

// Where the game keeps its own data and where it finds its assets. Both are worked out once per runtime;
// the overrides belong to the current runtime and end with it, so a fresh runtime starts from the
// environment again. Main thread only; without a runtime every call works the folders out afresh and
// an override is refused with a log line.
class Paths {
public:
    // The data folder: TORVANE_DATA_DIR, else $XDG_DATA_HOME/torvane, else ~/.local/share/torvane.
    static std::filesystem::path DataFolder();
    // The assets folder: TORVANE_ASSETS, else assets/ next to the executable, else the installed copy.
    static std::filesystem::path AssetsFolder();

    static void SetDataFolder(std::filesystem::path folder);
    static void SetAssetsFolder(std::filesystem::path folder);

    // The rule behind DataFolder(), over explicit environment values (empty values count as unset).
    static std::filesystem::path ResolveDataFolder(const std::optional<std::string>& torvaneDataDir,
                                                   const std::optional<std::string>& xdgDataHome,
                                                   const std::optional<std::string>& home);
};

} // namespace Torvane::Platform
