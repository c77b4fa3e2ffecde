/*
 * Works out the data and assets folders from the environment, the running executable and fixed
 * fallbacks. With a runtime, DataFolder and AssetsFolder resolve into its PathState on first use
 * and answer from there afterwards. The setters write the same fields, so an override wins whether
 * it comes before or after the first lookup. Callers get copies, so a path handed out earlier does
 * not follow a later override.
 */
#include "platform/io/Paths.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

#include <cstdlib>
#include <system_error>

namespace Torvane::Platform {
namespace {

// The folders of one runtime, worked out on first use or set by an override.
struct PathState {
    std::optional<std::filesystem::path> dataFolder;
    std::optional<std::filesystem::path> assetsFolder;
};

// The value is copied because a later change to the environment may invalidate the pointer getenv
// returns.
std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// Linux links /proc/self/exe to the running binary. When the link cannot be read the working
// directory stands in, and the error_code overloads report failure without throwing.
std::filesystem::path ExecutableFolder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path(error) : exe.parent_path();
}

std::filesystem::path FindAssets() {
    if (auto fromEnv = Env("TORVANE_ASSETS")) return *fromEnv;
    const std::filesystem::path exeFolder = ExecutableFolder();
    std::error_code error;
    for (const std::filesystem::path& candidate :
         {exeFolder / "assets", exeFolder / ".." / "share" / "torvane" / "assets"}) {
        // Normalising folds the "..": for an executable in /usr/bin, the second candidate comes
        // out as /usr/share/torvane/assets.
        if (std::filesystem::is_directory(candidate, error)) return candidate.lexically_normal();
    }
    // Developer tools live in sub-folders of a build tree, whose root links to the source assets.
    for (std::filesystem::path folder = exeFolder; folder.has_relative_path();
         folder = folder.parent_path()) {
        // Requiring CMakeCache.txt keeps an unrelated assets folder higher up from being taken.
        // From /src/build/tools the walk tries tools, then build, and so on; it stops at "/",
        // which has no relative part.
        if (std::filesystem::exists(folder / "CMakeCache.txt", error) &&
            std::filesystem::is_directory(folder / "assets", error))
            return (folder / "assets").lexically_normal();
    }
    // Nothing was found, but callers still get a definite path, which Resources::Find can name in
    // its error.
    return exeFolder / "assets";
}

} // namespace

std::filesystem::path Paths::ResolveDataFolder(const std::optional<std::string>& torvaneDataDir,
                                               const std::optional<std::string>& xdgDataHome,
                                               const std::optional<std::string>& home) {
    if (torvaneDataDir && !torvaneDataDir->empty()) return *torvaneDataDir;
    // XDG asks that a relative XDG_DATA_HOME be ignored.
    if (xdgDataHome && !xdgDataHome->empty() && std::filesystem::path(*xdgDataHome).is_absolute()) {
        return std::filesystem::path(*xdgDataHome) / "torvane";
    }
    if (home && !home->empty()) return std::filesystem::path(*home) / ".local" / "share" / "torvane";
    return std::filesystem::temp_directory_path() / "torvane";
}

std::filesystem::path Paths::DataFolder() {
    const auto resolve = [] {
        return ResolveDataFolder(Env("TORVANE_DATA_DIR"), Env("XDG_DATA_HOME"), Env("HOME"));
    };
    PathState* state = Runtime::CurrentState<PathState>();
    if (state == nullptr) return resolve();
    if (!state->dataFolder) state->dataFolder = resolve();
    return *state->dataFolder;
}

std::filesystem::path Paths::AssetsFolder() {
    PathState* state = Runtime::CurrentState<PathState>();
    if (state == nullptr) return FindAssets();
    if (!state->assetsFolder) state->assetsFolder = FindAssets();
    return *state->assetsFolder;
}

void Paths::SetDataFolder(std::filesystem::path folder) {
    PathState* state = Runtime::CurrentState<PathState>();
    if (state == nullptr) {
        Log::Warning("[Paths] No runtime: the data folder override is ignored");
        return;
    }
    state->dataFolder = std::move(folder);
}

void Paths::SetAssetsFolder(std::filesystem::path folder) {
    PathState* state = Runtime::CurrentState<PathState>();
    if (state == nullptr) {
        Log::Warning("[Paths] No runtime: the assets folder override is ignored");
        return;
    }
    state->assetsFolder = std::move(folder);
}

} // namespace Torvane::Platform
