#pragma once

#include "game/gameplay/board/BoardObject.h"
#include "platform/core/Color.h"
#include "platform/core/Ease.h"
#include "platform/world/BoxCollider2D.h"

#include <array>
#include <string>
#include <vector>

namespace Torvane::Gameplay::Board {

// The capturable-piece highlight drawn over a piece: the piece's silhouette, shown or hidden.
class BoardPieceOverlay final : public Platform::Component {
public:
    Platform::SpriteRenderer* m_overlayRenderer = nullptr;
    Platform::Sprite OverlaySprite;

    bool IsOverlayActive() const { return m_active; }
    void SetOverlaySprite(Platform::Sprite sprite) { OverlaySprite = std::move(sprite); }
    void SetOverlayVisibility(bool visible);

protected:
    void Awake() override { SetOverlayVisibility(false); }

private:
    bool m_active = false;
};

// The piece's material alpha (the sprite's per-instance alpha parameter); the hint dims the hinted piece.
class BoardPieceVFX final : public Platform::Component {
public:
    Platform::SpriteRenderer* m_renderer = nullptr;

    float Alpha() const { return m_alphaValue; }
    void SetAlpha(float alpha) {
        m_alphaValue = alpha;
        UpdateMaterial();
    }
    void UpdateMaterial() {
        if (m_renderer != nullptr) m_renderer->SetAlphaParameter(m_alphaValue);
    }

protected:
    void Awake() override { UpdateMaterial(); }

private:
    float m_alphaValue = 1.0f;
};

// A chess man on the board. The board view makes 64 of them once and cycles them through its pool; each
// piece's animations carry its one id, so a new animation can finish the old one first.
class BoardPiece final : public BoardObject {
public:
    static constexpr Platform::Color CLEAR_COLOR{1.0f, 1.0f, 1.0f, 0.0f};
    static constexpr double FADEDURATION = 0.23;
    static constexpr double FADEDURATION_RESET = 0.23;
    static constexpr double FADEDURATION_DELAY = 0.2645;
    // The delayed fade of a captured piece starts this long after the capture.
    static constexpr double FADE_START_DELAY = 0.21;
    static constexpr Platform::Ease EASE_FADE = Platform::Ease::OutCubic;
    static constexpr Platform::Ease EASE_FADE_RESET = Platform::Ease::Linear;
    static constexpr double MOVEDURATION = 0.3;
    static constexpr Platform::Ease EASE_MOVE = Platform::Ease::OutQuad;
    // A capturing piece travels this much nearer than its rank.
    static constexpr float CAPTURE_DEPTH_OFFSET = 0.5f;
    // [normal 1 / turned 0][row counted from the bottom of the display].
    static constexpr std::array<std::array<float, 8>, 2> ZDepthTable{{
        {-0.5f, -1.0f, -1.5f, -2.0f, -2.5f, -3.0f, -3.5f, -4.0f},
        {-4.0f, -3.5f, -3.0f, -2.5f, -2.0f, -1.5f, -1.0f, -0.5f},
    }};

    Platform::BoxCollider2D* m_head_collider = nullptr;
    std::vector<Platform::BoxCollider2D*> m_colliders;
    BoardPieceOverlay* m_overlay = nullptr;
    BoardPieceVFX* m_vfx = nullptr;

    std::uint8_t square = 0;
    std::uint8_t color = 0;
    std::uint8_t pieceType = 0;
    std::uint8_t orientation = 1;
    bool pieceActive = true;

    const std::string& animation_id() const { return m_animationId; }

    float pieceAlpha() const { return m_vfx ? m_vfx->Alpha() : 1.0f; }
    void SetPieceAlpha(float alpha) {
        if (m_vfx) m_vfx->SetAlpha(alpha);
    }

    void OnTap() override;
    void OnRelease() override;

    // Completes every running animation of this piece (end state and completion step).
    void KillAnimations();
    void ApplySkin();
    // The caller has stored the new square already.
    void Move(std::uint8_t toSquare, bool isCapture);
    void Activate(bool state, bool useDelay, bool isReset);
    void Hide(bool captureDelay, bool isReset) {
        Activate(false, captureDelay, isReset);
        ProcessColliders(pieceActive);
    }
    void Show(bool isReset) {
        Activate(true, false, isReset);
        ProcessColliders(pieceActive);
    }
    void ProcessColliders(bool state);
    float GetRankDepth() const;
    void UpdateZAxis();
    void SetOverlayVisibility(bool visible) {
        if (m_overlay) m_overlay->SetOverlayVisibility(visible);
    }
    bool OverlayActive() const { return m_overlay && m_overlay->IsOverlayActive(); }

protected:
    void Awake() override;

private:
    bool UseAnimations() const;
    void PlayCaptureEffect();

    std::string m_animationId;
};

} // namespace Torvane::Gameplay::Board
