#pragma once

#include "platform/core/Component.h"
#include "platform/world/SpriteRenderer.h"

#include <cstdint>
#include <string>

namespace Torvane::Platform {
class Label;
}

namespace Torvane::Gameplay::Board {

// One figure of the captured-piece rows: the piece's icon and, from two on, its count ("X3").
class BoardFigure final : public Platform::Component {
public:
    Platform::Handle<Platform::Label> m_labelMultipler;
    Platform::SpriteRenderer* m_figureGraphic = nullptr;

    Platform::SpriteRenderer* figureGraphic() const { return m_figureGraphic; }
    std::uint8_t CapturesCount() const { return m_capturesCount; }
    void SetCapturesCount(std::uint8_t count);
    // The count's text as shown ("" below two).
    const std::string& CountText() const { return m_countText; }

private:
    std::uint8_t m_capturesCount = 0;
    std::string m_countText;
};

} // namespace Torvane::Gameplay::Board
