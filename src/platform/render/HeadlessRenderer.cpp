#include "platform/render/HeadlessRenderer.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

namespace Torvane::Platform {

HeadlessRenderer::HeadlessRenderer(Key, SDL_Surface* surface, SDL_Renderer* renderer)
    : Renderer(renderer), m_surface(surface) {}

HeadlessRenderer::~HeadlessRenderer() {
    ReleaseUploads();
    SDL_DestroyRenderer(Native());
    SDL_FreeSurface(m_surface);
}

std::unique_ptr<HeadlessRenderer> HeadlessRenderer::Create(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning(fmt::format("[Render] Headless image of {}x{} pixels refused", width, height));
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        Log::Warning(fmt::format("[Render] Headless image not created: {}", SDL_GetError()));
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (renderer == nullptr) {
        Log::Warning(fmt::format("[Render] Software renderer not created: {}", SDL_GetError()));
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::make_unique<HeadlessRenderer>(Key{}, surface, renderer);
}

std::uint32_t HeadlessRenderer::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h) return 0;
    const auto* p = static_cast<const std::uint8_t*>(m_surface->pixels) +
                    static_cast<std::ptrdiff_t>(y) * m_surface->pitch + static_cast<std::ptrdiff_t>(x) * 4;
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

bool HeadlessRenderer::SavePng(const std::string& path) const {
    if (IMG_SavePNG(m_surface, path.c_str()) != 0) {
        Log::Warning(fmt::format("[Render] Screenshot not written: {} ({})", path, IMG_GetError()));
        return false;
    }
    return true;
}

void HeadlessRenderer::Present() {
    SDL_RenderFlush(Native());
}

} // namespace Torvane::Platform
