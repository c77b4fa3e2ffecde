/*
 * Tests a world point in the box's own space, where the box is upright however the object is
 * turned.
 */
#include "platform/world/BoxCollider2D.h"

#include "platform/render/Geometry.h"
#include "platform/world/WorldMatrix.h"

namespace Torvane::Platform {

bool BoxCollider2D::ContainsWorldPoint(Vector2 world) const {
    const Affine2D m = LocalToWorld(GetTransform());
    if (m.Determinant() == 0.0f) return false;
    // The offset is the centre: width 2 at offset 1 spans 0 to 2.
    const Rect box{m_offset.x - m_size.x * 0.5f, m_offset.y - m_size.y * 0.5f, m_size.x, m_size.y};
    return box.Contains(m.Inverse().Apply(world));
}

} // namespace Torvane::Platform
