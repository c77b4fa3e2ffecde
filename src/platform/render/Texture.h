#pragma once

#include "platform/core/Result.h"
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Surface;

namespace Torvane::Platform {

// An image in main memory (RGBA, 8 bits a channel). Each renderer uploads it on first use and frees its copy
// once the last owner lets go, so textures can be loaded before any window exists and outlive renderers.
class Texture : public std::enable_shared_from_this<Texture> {
    struct Key {};

public:
    Texture(Key, SDL_Surface* surface);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Null (with a log line) when the file is missing or not a readable image.
    static Result<std::shared_ptr<Texture>> LoadPng(const std::string& path);
    // Takes ownership of the surface, converting it to RGBA when needed. Null for a null surface.
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* surface);
    // A width x height image of one colour (0xRRGGBBAA); for fallbacks and tests.
    static std::shared_ptr<Texture> Solid(int width, int height, std::uint32_t rgba);

    int Width() const;
    int Height() const;
    std::uint64_t Id() const { return m_id; }
    // The pixel at (x, y), origin top-left, as 0xRRGGBBAA; 0 outside the image.
    std::uint32_t PixelAt(int x, int y) const;
    SDL_Surface* Surface() const { return m_surface; }
    // Every pixel has full alpha, so drawing it untinted needs no blending. Read once, at construction.
    bool IsOpaque() const { return m_opaque; }

private:
    SDL_Surface* m_surface;
    std::uint64_t m_id;
    bool m_opaque = false;
};

} // namespace Torvane::Platform
