/*
 * Carries the rectangle's corners through the transform and draws them with the tinted colour, as
 * a flat fill or with the sprite's texture region.
 */
#include "platform/ui/Image.h"

#include "platform/render/Renderer.h"

namespace Torvane::Platform {

void Image::Draw(Renderer& renderer, const Affine2D& localToScreen, const Rect& rect, float groupAlpha) {
    const auto corners = TransformedCorners(localToScreen, rect);
    const Color color = DrawColor(groupAlpha);
    if (m_sprite.IsEmpty())
        renderer.FillQuad(corners, color);
    else
        renderer.DrawQuad(corners, m_sprite.texture.get(), m_sprite.region, color);
}

} // namespace Torvane::Platform
