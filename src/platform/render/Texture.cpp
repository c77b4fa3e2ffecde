/*
 * Turns decoded images into RGBA32 surfaces held in main memory and answers questions about their
 * pixels. A PNG load and a one-colour fill both end in FromSurface, which settles the pixel format
 * before the constructor scans the alpha. Later pixel reads rely on that format: four bytes a
 * pixel, in R, G, B, A order. The texture owns its surface from construction until the destructor
 * frees it.
 */
#include "platform/render/Texture.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <atomic>
#include <fmt/format.h>

namespace Torvane::Platform {

namespace {
// Atomic, so textures made on different threads get different ids.
std::atomic<std::uint64_t> g_nextTextureId{1};

std::uint32_t ReadRgba(const SDL_Surface& s, int x, int y) {
    // Rows are stepped by pitch, not width * 4, because SDL may pad them. Joining single bytes
    // keeps the result independent of the machine's byte order: 12 34 56 FF gives 0x123456FF.
    const auto* row = static_cast<const std::uint8_t*>(s.pixels) + static_cast<std::ptrdiff_t>(y) * s.pitch;
    const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 4;
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
} // namespace

Texture::Texture(Key, SDL_Surface* surface) : m_surface(surface), m_id(g_nextTextureId.fetch_add(1)) {
    m_opaque = true;
    // The flag is tested in the outer loop too, since the break leaves just the current row.
    for (int y = 0; y < surface->h && m_opaque; ++y)
        for (int x = 0; x < surface->w; ++x)
            if ((ReadRgba(*surface, x, y) & 0xFF) != 0xFF) {
                m_opaque = false;
                break;
            }
}

Texture::~Texture() {
    SDL_FreeSurface(m_surface);
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface) {
    if (surface == nullptr) return nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        // The source is released whether or not the conversion worked, so the caller must not use
        // it after the call.
        SDL_FreeSurface(surface);
        if (converted == nullptr) {
            Log::Warning(fmt::format("[Render] Could not convert an image: {}", SDL_GetError()));
            return nullptr;
        }
        surface = converted;
    }
    return std::make_shared<Texture>(Key{}, surface);
}

Result<std::shared_ptr<Texture>> Texture::LoadPng(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        const std::string message = fmt::format("Image not loaded: {} ({})", path, IMG_GetError());
        Log::Warning("[Render] " + message);
        return Error{message};
    }
    std::shared_ptr<Texture> texture = FromSurface(loaded);
    if (!texture) return Error{fmt::format("Image not converted: {}", path)};
    return texture;
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, std::uint32_t rgba) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                    SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) return nullptr;
    SDL_FillRect(s, nullptr,
                 SDL_MapRGBA(s->format, static_cast<Uint8>(rgba >> 24), static_cast<Uint8>(rgba >> 16),
                             static_cast<Uint8>(rgba >> 8), static_cast<Uint8>(rgba)));
    return FromSurface(s);
}

int Texture::Width() const {
    return m_surface->w;
}
int Texture::Height() const {
    return m_surface->h;
}

std::uint32_t Texture::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_surface->w || y >= m_surface->h) return 0;
    return ReadRgba(*m_surface, x, y);
}

} // namespace Torvane::Platform
