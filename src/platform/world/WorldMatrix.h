#pragma once

#include "platform/render/Geometry.h"

namespace Torvane::Platform {

class Transform;

// From an object's own space to world space, composed up its parents.
Affine2D LocalToWorld(const Transform& transform);

} // namespace Torvane::Platform
