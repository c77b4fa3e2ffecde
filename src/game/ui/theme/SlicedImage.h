#pragma once

#include "platform/ui/Graphic.h"
#include "platform/world/Sprite.h"

namespace Torvane::UI::Theme {

// A sprite drawn in nine parts, so that its rounded corners keep their size however the rectangle is
// stretched (buttons, panels, dialogs, chips). Without a sprite it fills its rectangle with its colour.
class SlicedImage final : public Platform::Graphic {
public:
    const Platform::Sprite& GetSprite() const { return m_sprite; }
    void SetSprite(Platform::Sprite sprite) { m_sprite = std::move(sprite); }
    // The corner in the sprite's pixels and the size it is drawn at in design units.
    void SetCorner(float spritePixels, float drawnSize) {
        m_corner = spritePixels, m_drawnCorner = drawnSize;
    }
    float Corner() const { return m_corner; }

    void Draw(Platform::Renderer& renderer, const Platform::Affine2D& localToScreen,
              const Platform::Rect& rect, float groupAlpha) override;

private:
    Platform::Sprite m_sprite;
    float m_corner = 0.0f;
    float m_drawnCorner = 0.0f;
};

} // namespace Torvane::UI::Theme
