#pragma once

#include "platform/core/Result.h"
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

    static constexpr int MAX_SIDE = 8192;

    // An error (with a log line) when a side is not in [1, MAX_SIDE] or SDL cannot make the renderer.
    static Result<std::unique_ptr<HeadlessRenderer>> Create(int width, int height);

    // 0xRRGGBBAA of the drawn frame, origin top-left; 0 outside the image.
    std::uint32_t PixelAt(int x, int y) const;
    // Writes the frame to `path` and nowhere else, atomically (a temporary file beside it, renamed over it),
    // so a failed write leaves the old file or none. An error (with a log line) when it cannot be written.
    Result<void> SavePng(const std::string& path) const;

protected:
    void Present() override;

private:
    SDL_Surface* m_surface;
};

} // namespace Torvane::Platform
