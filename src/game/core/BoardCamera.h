#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Torvane::Platform {
class BoxCollider2D;
class Camera2D;
} // namespace Torvane::Platform

namespace Torvane::Core::Rendering {

// Fits the camera to the board area: on a tablet shape the whole height of the area shows, on a phone its
// full width fills the screen's width. The desktop window can change shape, so it fits again whenever the
// screen's size changes. Main thread only.
class BoardCamera final : public Platform::Component {
public:
    // Its bounds (size times the object's scale) are the board area to show.
    Platform::Handle<Platform::BoxCollider2D> preferredArea;
    Platform::Handle<Platform::Camera2D> cam;

    void Refresh();

protected:
    void Start() override;
    void Update() override;

private:
    int m_width = 0;
    int m_height = 0;
};

} // namespace Torvane::Core::Rendering
