/*
 * Multiplies own colour and control tint channel by channel; the group alpha affects only alpha.
 */
#include "platform/ui/Graphic.h"

namespace Torvane::Platform {

Color Graphic::DrawColor(float groupAlpha) const {
    return {m_color.r * m_stateTint.r, m_color.g * m_stateTint.g, m_color.b * m_stateTint.b,
            m_color.a * m_stateTint.a * groupAlpha};
}

} // namespace Torvane::Platform
