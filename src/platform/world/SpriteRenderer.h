#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/world/Sprite.h"

namespace Torvane::Platform {

// Draws a sprite in the world. Order: sorting layer, then sorting order, then depth (a lower z is nearer and
// drawn later), then creation. The alpha parameter is the per-instance material value multiplied into the
// tint's alpha (the board fades pieces with it).
class SpriteRenderer : public Component {
public:
    const Sprite& GetSprite() const { return m_sprite; }
    void SetSprite(Sprite sprite) { m_sprite = std::move(sprite); }
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    int SortingLayer() const { return m_sortingLayer; }
    void SetSortingLayer(int layer) { m_sortingLayer = layer; }
    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }
    float AlphaParameter() const { return m_alphaParameter; }
    void SetAlphaParameter(float alpha) { m_alphaParameter = alpha; }

    Color DrawColor() const { return {m_color.r, m_color.g, m_color.b, m_color.a * m_alphaParameter}; }

private:
    Sprite m_sprite;
    Color m_color = Color::White();
    int m_sortingLayer = 0;
    int m_sortingOrder = 0;
    float m_alphaParameter = 1.0f;
};

} // namespace Torvane::Platform
