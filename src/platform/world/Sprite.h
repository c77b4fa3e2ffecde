#pragma once

#include "platform/render/Geometry.h"

#include <memory>

namespace Torvane::Platform {

class Texture;

// A region of a texture with a pivot (fractions of the region, from its bottom-left) and a pixels-per-unit
// density that gives its size in the world. A sprite without texture is empty and draws nothing.
struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect region;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    // The whole texture; an empty sprite for a null texture.
    static Sprite FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0f);
    bool IsEmpty() const { return !texture || region.width <= 0.0f || region.height <= 0.0f; }
    Vector2 SizeInUnits() const;
    // The sprite's rectangle in its own units with the pivot at the origin.
    Rect LocalBounds() const;
};

} // namespace Torvane::Platform
