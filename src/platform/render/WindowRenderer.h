#pragma once

#include "platform/core/Result.h"
#include "platform/render/Renderer.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace Torvane::Platform {

// The game's window: portrait, resizable, high-DPI aware, drawn with a vsynced accelerated renderer when the
// machine has one and with the software renderer otherwise.
class WindowRenderer final : public Renderer {
    struct Key {};

public:
    WindowRenderer(Key, SDL_Window* window, SDL_Renderer* renderer);
    ~WindowRenderer() override;

    // An error (with a log line) when no video device or window can be opened.
    static Result<std::unique_ptr<WindowRenderer>> Create(const std::string& title, int width, int height);

    SDL_Window* Window() const { return m_window; }
    // Window size in screen points; OutputSize() is in pixels, larger on high-DPI displays.
    PixelSize WindowSize() const;

protected:
    void Present() override;

private:
    SDL_Window* m_window;
};

} // namespace Torvane::Platform
