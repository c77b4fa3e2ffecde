/*
 * Composes an object's local transform with those of its ancestors, walking up to the root.
 */
#include "platform/world/WorldMatrix.h"

#include "platform/core/Transform.h"

namespace Torvane::Platform {

Affine2D LocalToWorld(const Transform& transform) {
    Affine2D m = Affine2D::FromTransform(transform.LocalPosition(), transform.LocalEulerAngles(),
                                         transform.LocalScale());
    for (const Transform* p = transform.Parent(); p != nullptr; p = p->Parent())
        m = Affine2D::FromTransform(p->LocalPosition(), p->LocalEulerAngles(), p->LocalScale()) * m;
    return m;
}

} // namespace Torvane::Platform
