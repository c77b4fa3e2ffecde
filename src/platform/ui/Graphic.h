#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/Geometry.h"

namespace Torvane::Platform {

class Renderer;

// Something a canvas draws in its rectangle: a colour, a tint set by controls (button states), and whether
// it catches the pointer.
class Graphic : public Component {
public:
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    float Alpha() const { return m_color.a; }
    void SetAlpha(float alpha) { m_color.a = alpha; }
    Color StateTint() const { return m_stateTint; }
    void SetStateTint(Color tint) { m_stateTint = tint; }
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool value) { m_raycastTarget = value; }

    // The colour drawn: own colour times the control tint, alpha times the canvas groups' alpha.
    Color DrawColor(float groupAlpha) const;
    virtual void Draw(Renderer& renderer, const Affine2D& localToScreen, const Rect& rect,
                      float groupAlpha) = 0;

private:
    Color m_color = Color::White();
    Color m_stateTint = Color::White();
    bool m_raycastTarget = true;
};

} // namespace Torvane::Platform
