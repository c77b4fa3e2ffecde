#pragma once

#include "game/ui/ScreenType.h"
#include "game/ui/screens/IAdGate.h"
#include "platform/core/Object.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace Torvane::Platform {
class Scene;
}

namespace Torvane::Data {
class DataManager;
}

namespace Torvane::UI {
class ScreenBase;
class ScreenManager;
struct ScreenContext;
} // namespace Torvane::UI

namespace Torvane::App {

// Builds one screen or dialog on a new root object of the scene, with the context every screen gets.
using ScreenBuilder = UI::ScreenBase& (*)(Platform::Scene& scene, const UI::ScreenContext& context);

// One row of the registry: the type, the name the review tools and logs use ("MainMenu"), the builder.
struct ScreenRegistration {
    UI::ScreenType type;
    std::string_view name;
    ScreenBuilder build;
};

// The one table of every registered screen and dialog, in the order the screen manager initialises them.
// The developer-tools screen is in it only in builds other than release.
std::span<const ScreenRegistration> ScreenRegistry();
// The name <-> type mapping of the table; unregistered names and types answer none.
std::optional<UI::ScreenType> ScreenTypeOfName(std::string_view name);
std::optional<std::string_view> ScreenNameOf(UI::ScreenType type);

struct ScreenServices {
    // The interstitial gate of the navigation rules; no ads when unset.
    std::shared_ptr<UI::IAdGate> ads;
    // Crash-report breadcrumbs; none when unset.
    std::function<void(std::string_view)> breadcrumb;
    // The back key; the platform's pointer input when unset.
    std::function<bool()> backKeyDown;
    // The scene's data manager, for the screens that read save-file containers.
    Data::DataManager* data = nullptr;
    // Starts the play controller's game of the selected mode (the screens' `startGame`); nothing when unset.
    std::function<void()> startGame;
};

// "ScreenManager" with every screen of the table, the header and the blocker, each on its own root object,
// all sharing one context (the live records, the texts of the localisation manager, the audio manager, the
// ad gate, the manager itself).
Platform::Handle<UI::ScreenManager> BuildScreens(Platform::Scene& scene, const ScreenServices& services);

} // namespace Torvane::App
