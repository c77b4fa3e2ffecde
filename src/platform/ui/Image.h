#pragma once

#include "platform/ui/Graphic.h"
#include "platform/world/Sprite.h"

namespace Torvane::Platform {

// A sprite stretched over its rectangle, or a plain colour when it has none.
class Image : public Graphic {
public:
    const Sprite& GetSprite() const { return m_sprite; }
    void SetSprite(Sprite sprite) { m_sprite = std::move(sprite); }
    void ClearSprite() { m_sprite = {}; }

    void Draw(Renderer& renderer, const Affine2D& localToScreen, const Rect& rect, float groupAlpha) override;

private:
    Sprite m_sprite;
};

} // namespace Torvane::Platform
