#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/Geometry.h"

namespace Torvane::Platform {

// An orthographic camera looking down the z axis from its object's position: the screen shows 2 x
// orthographic size world units from bottom to top, centred on the camera.
class Camera2D : public Component {
public:
    float OrthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float size) { m_orthographicSize = size > 0.0f ? size : m_orthographicSize; }
    Color BackgroundColor() const { return m_background; }
    void SetBackgroundColor(Color color) { m_background = color; }

    // World to screen pixels (origin top-left, y down) for a screen of the given size.
    Affine2D WorldToScreen(int screenWidth, int screenHeight) const;
    Vector2 WorldToScreenPoint(Vector2 world, int screenWidth, int screenHeight) const;
    Vector2 ScreenToWorldPoint(Vector2 screen, int screenWidth, int screenHeight) const;

    // The first enabled camera of the current runtime.
    static Camera2D* Main();

private:
    float m_orthographicSize = 5.0f;
    Color m_background{0.0f, 0.0f, 0.0f, 1.0f};
};

} // namespace Torvane::Platform
