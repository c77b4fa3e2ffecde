/*
 * Sets the camera's orthographic size, which is half the visible height in world units, from the
 * scaled board collider. Start fits once, and Update fits again when the screen size differs from
 * the one Refresh last recorded.
 */
#include "game/core/BoardCamera.h"

#include "game/core/GameManager.h"
#include "platform/core/Transform.h"
#include "platform/ui/Screen.h"
#include "platform/world/BoxCollider2D.h"
#include "platform/world/Camera2D.h"

#include <cmath>

namespace Torvane::Core::Rendering {

void BoardCamera::Start() {
    Refresh();
}

void BoardCamera::Update() {
    if (Platform::Screen::Width() != m_width || Platform::Screen::Height() != m_height) Refresh();
}

void BoardCamera::Refresh() {
    m_width = Platform::Screen::Width();
    m_height = Platform::Screen::Height();
    Platform::Camera2D* camera = cam.Get();
    const Platform::BoxCollider2D* area = preferredArea.Get();
    if (camera == nullptr || area == nullptr || m_width <= 0 || m_height <= 0) return;
    const Platform::Vector3 scale = area->GetTransform().LossyScale();
    const float halfWidth = std::abs(area->Size().x * scale.x) * 0.5f;
    const float halfHeight = std::abs(area->Size().y * scale.y) * 0.5f;
    // With a half width of 4.5, a phone-shaped 1080 by 2400 screen gets 2400 / 1080 * 4.5 = 10, so
    // the width fits exactly.
    if (GameManager::IsTabletShape(m_width, m_height))
        camera->SetOrthographicSize(halfHeight);
    else
        camera->SetOrthographicSize(static_cast<float>(m_height) / static_cast<float>(m_width) * halfWidth);
}

} // namespace Torvane::Core::Rendering
