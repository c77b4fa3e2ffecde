/*
 * Opens an SDL window with a renderer for it and shows finished frames. Create checks for a
 * display, starts SDL's video subsystem, then makes the window and the renderer, undoing the
 * earlier steps when a later one fails. Success hands all three to the object, and its destructor
 * gives them back in reverse order.
 */
#include "platform/render/WindowRenderer.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <cstdlib>
#include <fmt/format.h>
#include <string_view>

namespace Torvane::Platform {

WindowRenderer::WindowRenderer(Key, SDL_Window* window, SDL_Renderer* renderer)
    : Renderer(renderer), m_window(window) {}

WindowRenderer::~WindowRenderer() {
    // Uploaded textures belong to the SDL renderer and the renderer draws to the window, so
    // teardown runs from the innermost outward. The final quit pairs with the init in Create, as
    // SDL counts subsystem starts.
    ReleaseUploads();
    SDL_DestroyRenderer(Native());
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

namespace {

Error Failure(std::string message) {
    Log::Error("[Render] " + message);
    return Error{std::move(message)};
}

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

} // namespace

Result<std::unique_ptr<WindowRenderer>> WindowRenderer::Create(const std::string& title, int width,
                                                               int height) {
    // Without a display SDL goes on to try console drivers, which may print unrelated lines and wait for
    // a terminal; so unless a driver is asked for by name, a window needs X11 or Wayland.
    const bool driverAsked = IsSet("SDL_VIDEODRIVER");
    if (!driverAsked && !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY")) {
        return Failure("No display found (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return Failure(fmt::format("No display found: {}", SDL_GetError()));
    }
    // The null check is needed because a string_view cannot be built from null. Init may succeed
    // with a driver that is neither X11 nor Wayland; unless one was asked for, that counts as no
    // display and the init is undone.
    const std::string_view driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if (!driverAsked && driver != "x11" && driver != "wayland") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Failure(fmt::format("No display found (SDL offered only '{}')", driver));
    }
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(width, 1),
                         std::max(height, 1), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        // The message is built before the shutdown, which could replace SDL's error text.
        Error error = Failure(fmt::format("Window not created: {}", SDL_GetError()));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return error;
    }
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) {
        Log::Warning(
            fmt::format("[Render] No accelerated renderer ({}); drawing in software", SDL_GetError()));
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    // Still null here means that the software fallback failed as well.
    if (renderer == nullptr) {
        Error error = Failure(fmt::format("Renderer not created: {}", SDL_GetError()));
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return error;
    }
    return std::make_unique<WindowRenderer>(Key{}, window, renderer);
}

PixelSize WindowRenderer::WindowSize() const {
    PixelSize size;
    SDL_GetWindowSize(m_window, &size.width, &size.height);
    return size;
}

void WindowRenderer::Present() {
    SDL_RenderPresent(Native());
}

} // namespace Torvane::Platform
