#pragma once

#include "platform/core/Color.h"
#include "platform/ui/UiRaycaster.h"

#include <vector>

namespace Torvane::Platform {

class Renderer;
class Runtime;

struct DrawStats {
    int sprites = 0;
    int graphics = 0;
    int quads = 0;
};

// Draws what the runtime's loaded scenes show: the world through the main camera (sprites and particle
// bursts in sorting order), then every canvas in sort order. Keeps the screen facts in step with the
// renderer's output size. A zero-size output draws nothing.
class SceneDrawer {
public:
    // One whole frame: clear, draw, show.
    DrawStats DrawFrame(Renderer& renderer, const Runtime& runtime);
    // Draws into a frame already begun.
    DrawStats Draw(Renderer& renderer, const Runtime& runtime);

private:
    std::vector<UiDrawItem> m_items;
    bool m_reportedEmpty = false;
};

} // namespace Torvane::Platform
