#pragma once

#include <functional>

namespace Torvane::Platform {

// Leaving the game: quitting ends the current runtime's frame loop; moving to the background hands the
// window to whoever shows it (the window backend registers a handler), and is only logged without one.
// The handler belongs to the current runtime and ends with it. Main thread only.
class AppControl {
public:
    static void Quit();
    static void MoveToBackground();

    static void SetBackgroundHandler(std::function<void()> handler);
};

} // namespace Torvane::Platform
