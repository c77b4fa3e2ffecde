#include "platform/render/WindowRenderer.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <fmt/format.h>

namespace Torvane::Platform {

WindowRenderer::WindowRenderer(Key, SDL_Window* window, SDL_Renderer* renderer)
    : Renderer(renderer), m_window(window) {}

WindowRenderer::~WindowRenderer() {
    ReleaseUploads();
    SDL_DestroyRenderer(Native());
    SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<WindowRenderer> WindowRenderer::Create(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(fmt::format("[Render] No video device: {}", SDL_GetError()));
        return nullptr;
    }
    SDL_Window* window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(width, 1),
                         std::max(height, 1), SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        Log::Error(fmt::format("[Render] Window not created: {}", SDL_GetError()));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) {
        Log::Warning(
            fmt::format("[Render] No accelerated renderer ({}); drawing in software", SDL_GetError()));
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        Log::Error(fmt::format("[Render] Renderer not created: {}", SDL_GetError()));
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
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
