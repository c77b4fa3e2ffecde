/*
 * Keeps the count and its text even without a label: 3 gives "X3", while 0 or 1 empties and
 * disables the label.
 */
#include "game/gameplay/board/BoardFigure.h"

#include "platform/ui/Label.h"

#include <fmt/format.h>

namespace Torvane::Gameplay::Board {

void BoardFigure::SetCapturesCount(std::uint8_t count) {
    m_capturesCount = count;
    m_countText = count < 2 ? std::string{} : fmt::format("X{}", count);
    if (auto* label = m_labelMultipler.Get()) {
        label->SetText(m_countText);
        label->SetEnabled(count >= 2);
    }
}

} // namespace Torvane::Gameplay::Board
