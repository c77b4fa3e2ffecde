/*
 * Loads interface sprites from PNG files by name and remembers them in a cache that belongs to the
 * current runtime state. A request looks in the cache first, and only a miss reads the disk and
 * stores its outcome.
 */
#include "game/ui/theme/ThemeSprites.h"

#include "game/core/RuntimeState.h"
#include "platform/core/Log.h"
#include "platform/io/Paths.h"
#include "platform/render/Texture.h"

#include <fmt/format.h>
#include <map>
#include <memory>
#include <string>

namespace Torvane::UI::Theme {

namespace {

// The sprites of one runtime, so that a new runtime (a new test) loads its own.
struct UiSpriteCache {
    // The transparent comparison std::less<> lets find() take a string_view without building a
    // std::string.
    std::map<std::string, Platform::Sprite, std::less<>> sprites;
};

} // namespace

Platform::Sprite UiSprite(std::string_view name) {
    if (name.empty()) return {};
    UiSpriteCache& cache = Utility::CurrentState<UiSpriteCache>();
    if (auto found = cache.sprites.find(name); found != cache.sprites.end()) return found->second;
    const std::string path =
        (Platform::Paths::AssetsFolder() / "sprites" / (std::string(name) + ".png")).string();
    Platform::Sprite sprite;
    // Both the load result and the pointer inside it must hold before a sprite is made.
    if (auto texture = Platform::Texture::LoadPng(path); texture && texture.Value())
        sprite = Platform::Sprite::FromTexture(texture.Value());
    else
        Platform::Log::Warning(fmt::format("[Theme] Missing interface image {}", name));
    // A failed load is stored too, as an empty sprite, so a missing image is neither read nor
    // logged again in this runtime.
    cache.sprites.emplace(std::string(name), sprite);
    return sprite;
}

} // namespace Torvane::UI::Theme
