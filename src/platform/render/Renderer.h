#pragma once

#include "platform/core/Color.h"
#include "platform/render/Geometry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace Torvane::Platform {

class Texture;

struct PixelSize {
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(PixelSize, PixelSize) = default;
};

// Draws one frame of textured and plain quads. Coordinates are output pixels with the origin at the top
// left. Both backends sit on an SDL renderer, so a window and a headless image draw the very same frame.
class Renderer {
public:
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    virtual ~Renderer();

    PixelSize OutputSize() const;

    void BeginFrame(Color clear);
    // Corners in the order of TransformedCorners (bottom-left, bottom-right, top-right, top-left of the
    // source region as seen upright); `source` is a region of the texture in its pixels, origin top-left.
    // A null texture fills the quad with the tint.
    void DrawQuad(const std::array<Vector2, 4>& corners, const Texture* texture, const Rect& source,
                  Color tint);
    void FillQuad(const std::array<Vector2, 4>& corners, Color color) {
        DrawQuad(corners, nullptr, {}, color);
    }
    // Pixel rectangle that limits drawing until cleared (scroll views). Empty optional clears it.
    void SetClip(std::optional<Rect> clip);
    // Shows the frame (window) or keeps it for reading (headless). Frees uploads of released textures.
    void EndFrame();

    int QuadsThisFrame() const { return m_quads; }

protected:
    explicit Renderer(SDL_Renderer* renderer);
    virtual void Present() = 0;
    SDL_Renderer* Native() const { return m_renderer; }
    // Subclasses that own the SDL renderer destroy it after calling this.
    void ReleaseUploads();

private:
    SDL_Texture* Upload(const Texture& texture);

    struct Uploaded {
        std::weak_ptr<const Texture> source;
        SDL_Texture* texture = nullptr;
    };
    SDL_Renderer* m_renderer;
    std::unordered_map<std::uint64_t, Uploaded> m_uploads;
    int m_quads = 0;
};

} // namespace Torvane::Platform
