/*
 * Builds one world-to-screen map from the camera's position and size, and uses its inverse for the
 * way back, so both directions agree. Main looks the camera up afresh on each call.
 */
#include "platform/world/Camera2D.h"

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"

namespace Torvane::Platform {

Affine2D Camera2D::WorldToScreen(int screenWidth, int screenHeight) const {
    if (screenWidth <= 0 || screenHeight <= 0) return Affine2D::Scaling({0.0f, 0.0f});
    // A screen 1080 pixels high with size 5 shows 10 units, so 108 pixels per unit.
    const float ppu = static_cast<float>(screenHeight) / (2.0f * m_orthographicSize);
    const Vector3 p = GetTransform().Position();
    // Read from right to left: the camera moves to the origin, units become pixels with y flipped,
    // and the origin moves to mid-screen.
    return Affine2D::Translation(
               {static_cast<float>(screenWidth) * 0.5f, static_cast<float>(screenHeight) * 0.5f}) *
           Affine2D::Scaling({ppu, -ppu}) * Affine2D::Translation({-p.x, -p.y});
}

Vector2 Camera2D::WorldToScreenPoint(Vector2 world, int screenWidth, int screenHeight) const {
    return WorldToScreen(screenWidth, screenHeight).Apply(world);
}

Vector2 Camera2D::ScreenToWorldPoint(Vector2 screen, int screenWidth, int screenHeight) const {
    return WorldToScreen(screenWidth, screenHeight).Inverse().Apply(screen);
}

Camera2D* Camera2D::Main() {
    Runtime* runtime = Runtime::TryCurrent();
    if (runtime == nullptr) return nullptr;
    for (Camera2D* camera : runtime->FindObjectsByType<Camera2D>(false))
        if (camera->IsActiveAndEnabled()) return camera;
    return nullptr;
}

} // namespace Torvane::Platform
