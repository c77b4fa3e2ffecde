/*
 * Builds sprites from whole textures and turns their pixel regions into world sizes, which
 * LocalBounds then shifts by the pivot.
 */
#include "platform/world/Sprite.h"

#include "platform/render/Texture.h"

namespace Torvane::Platform {

Sprite Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    Sprite s;
    if (texture)
        s.region = {0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    // Moved only after the region has read its width and height.
    s.texture = std::move(texture);
    s.pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    return s;
}

Vector2 Sprite::SizeInUnits() const {
    if (IsEmpty()) return {};
    return {region.width / pixelsPerUnit, region.height / pixelsPerUnit};
}

Rect Sprite::LocalBounds() const {
    const Vector2 size = SizeInUnits();
    // A width of 2 with pivot 0.5 spans -1 to 1.
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

} // namespace Torvane::Platform
