#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Torvane::Platform {

// Where the game keeps its own data and where it finds its assets. Both are fixed for a run; tests point
// them at temporary folders and reset them afterwards.
class Paths {
public:
    // The data folder: TORVANE_DATA_DIR, else $XDG_DATA_HOME/torvane, else ~/.local/share/torvane.
    static std::filesystem::path DataFolder();
    // The assets folder: TORVANE_ASSETS, else assets/ next to the executable, else the installed copy.
    static std::filesystem::path AssetsFolder();

    static void SetDataFolder(std::filesystem::path folder);
    static void SetAssetsFolder(std::filesystem::path folder);
    static void ResetForTests();

    // The rule behind DataFolder(), over explicit environment values (empty values count as unset).
    static std::filesystem::path ResolveDataFolder(const std::optional<std::string>& torvaneDataDir,
                                                   const std::optional<std::string>& xdgDataHome,
                                                   const std::optional<std::string>& home);
};

} // namespace Torvane::Platform
