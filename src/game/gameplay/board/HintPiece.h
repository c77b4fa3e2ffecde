#pragma once

#include "game/gameplay/board/BoardObject.h"
#include "platform/core/Tween.h"

#include <functional>

namespace Torvane::Gameplay::Board {

// The ghost piece of the animated hint: it fades in while sliding from the source to the target, rests,
// fades out, three times over.
class HintPiece final : public BoardObject {
public:
    static constexpr float Z_DEPTH = -5.0f;
    static constexpr int LOOPS = 3;
    static constexpr double FADE_IN = 0.25;
    static constexpr double MOVE = 0.8;
    static constexpr double REST = 0.25;
    static constexpr double FADE_OUT = 0.25;

    std::uint8_t m_color = 0;
    std::uint8_t m_pieceType = 0;
    std::uint8_t m_promotionType = 0;

    void SetData(std::uint8_t color, std::uint8_t pieceType, std::uint8_t promotionType);
    void ApplySkin();
    void PlayLoopHint(std::uint8_t fromSquare, std::uint8_t toSquare, std::function<void()> onComplete);
    // Stops the loop where it is, without its completion.
    void StopLoop();
    bool IsLooping() const { return m_loopAnim && m_loopAnim->IsActive(); }

private:
    Platform::SequencePtr m_loopAnim;
};

} // namespace Torvane::Gameplay::Board
