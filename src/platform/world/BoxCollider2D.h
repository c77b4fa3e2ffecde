#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector.h"

namespace Torvane::Platform {

// A rectangle in the object's own space that takes the pointer for the object's pointer handlers.
class BoxCollider2D : public Component {
public:
    Vector2 Size() const { return m_size; }
    void SetSize(Vector2 size) { m_size = size; }
    Vector2 Offset() const { return m_offset; }
    void SetOffset(Vector2 offset) { m_offset = offset; }
    bool ContainsWorldPoint(Vector2 world) const;

private:
    Vector2 m_size{1.0f, 1.0f};
    Vector2 m_offset{};
};

} // namespace Torvane::Platform
