#pragma once

#include "platform/render/Renderer.h"

#include <memory>
#include <string>

struct SDL_Surface;

namespace Torvane::Platform {

// Draws into an image in memory with SDL's software renderer; needs no display. The last frame can be read
// pixel by pixel or written as PNG, which is how tests and reviewers look at a screen.
class HeadlessRenderer final : public Renderer {
    struct Key {};

public:
    HeadlessRenderer(Key, SDL_Surface* surface, SDL_Renderer* renderer);
    ~HeadlessRenderer() override;

    // Null (with a log line) when the size is not positive or SDL cannot make the renderer.
    static std::unique_ptr<HeadlessRenderer> Create(int width, int height);

    // 0xRRGGBBAA of the drawn frame, origin top-left; 0 outside the image.
    std::uint32_t PixelAt(int x, int y) const;
    // False (with a log line) when the file cannot be written.
    bool SavePng(const std::string& path) const;

protected:
    void Present() override;

private:
    SDL_Surface* m_surface;
};

} // namespace Torvane::Platform
