/*
 * Draws a sprite as a grid of up to nine quads, so that the corners keep a fixed size while the
 * edges and the middle stretch. The tint is settled first, then the corner sizes are limited, and
 * each grid cell is paired with its part of the sprite and sent to the renderer. With no sprite
 * the whole rectangle becomes one plain quad.
 */
#include "game/ui/theme/SlicedImage.h"

#include "platform/render/Renderer.h"

#include <algorithm>
#include <array>

namespace Torvane::UI::Theme {

void SlicedImage::Draw(Platform::Renderer& renderer, const Platform::Affine2D& localToScreen,
                       const Platform::Rect& rect, float groupAlpha) {
    const Platform::Color color = DrawColor(groupAlpha);
    if (color.a <= 0.0f) return;
    if (m_sprite.IsEmpty()) {
        renderer.FillQuad(Platform::TransformedCorners(localToScreen, rect), color);
        return;
    }
    const Platform::Rect& source = m_sprite.region;
    // Each corner is held to half the shorter side, so opposite corners meet but do not overlap. A
    // 100 by 40 rectangle with a drawn corner of 32 gets c = 20, which leaves a middle row of
    // height 0.
    const float sc = std::clamp(m_corner, 0.0f, std::min(source.width, source.height) * 0.5f);
    const float c = std::clamp(m_drawnCorner, 0.0f, std::min(rect.width, rect.height) * 0.5f);
    // Local edges bottom to top; the sprite's rows run top to bottom.
    const std::array<float, 4> xs{rect.x, rect.x + c, rect.XMax() - c, rect.XMax()};
    const std::array<float, 4> ys{rect.y, rect.y + c, rect.YMax() - c, rect.YMax()};
    const std::array<float, 4> sxs{source.x, source.x + sc, source.XMax() - sc, source.XMax()};
    const std::array<float, 4> sys{source.YMax(), source.YMax() - sc, source.y + sc, source.y};
    for (std::size_t j = 0; j < 3; ++j)
        for (std::size_t i = 0; i < 3; ++i) {
            const Platform::Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            // The sprite edges in sys descend, so the lower value at j + 1 is the start of the
            // part and the difference stays positive.
            const Platform::Rect part{sxs[i], sys[j + 1], sxs[i + 1] - sxs[i], sys[j] - sys[j + 1]};
            // Cells or parts squeezed to nothing by the clamps, or with a corner of 0, are
            // skipped.
            if (cell.width <= 0.0f || cell.height <= 0.0f || part.width <= 0.0f || part.height <= 0.0f)
                continue;
            renderer.DrawQuad(Platform::TransformedCorners(localToScreen, cell), m_sprite.texture.get(), part,
                              color);
        }
}

} // namespace Torvane::UI::Theme
