/*
 * Drives a piece's picture, depth, movement and fading, and passes its taps to the board. Moves
 * and fades share one tween id, and each new one first completes whatever still runs under that
 * id. Depth follows from the stored square, so the square must be updated before a move starts.
 * Where animations are off, the end state is set at once.
 */
#include "game/gameplay/board/BoardPiece.h"

#include "engine/BoardData.h"
#include "engine/ChessTypes.h"
#include "game/gameplay/board/BoardRenderer.h"
#include "game/gameplay/board/GameplayBoardRenderer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/TweenManager.h"

#include <fmt/format.h>

namespace Torvane::Gameplay::Board {

using Platform::Color;
using Platform::Vector3;
using TorvaneEngine::ChessPiece;

void BoardPieceOverlay::SetOverlayVisibility(bool visible) {
    m_active = visible;
    // Hiding swaps in an empty sprite and leaves the renderer enabled; OverlaySprite is kept for
    // the next showing.
    if (m_overlayRenderer != nullptr)
        m_overlayRenderer->SetSprite(visible ? OverlaySprite : Platform::Sprite{});
}

void BoardPiece::Awake() {
    // The instance id makes the tween id differ between pieces, so killing one piece's animations
    // leaves the others running.
    m_animationId = fmt::format("board_piece_{}", GetGameObject().InstanceId());
}

bool BoardPiece::UseAnimations() const {
    const BoardRenderer* board = boardRenderer();
    return board == nullptr || board->useAnimations;
}

void BoardPiece::OnTap() {
    if (auto* board = boardRenderer()) board->TapPiece(square, color);
}

void BoardPiece::OnRelease() {
    if (auto* board = boardRenderer()) board->ReleasePiece(square, color);
}

void BoardPiece::KillAnimations() {
    // The true flag completes the tweens instead of just stopping them, so their completion steps
    // run before this returns.
    GetRuntime().Tweens().Kill(Platform::TweenId{m_animationId}, true);
}

void BoardPiece::ApplySkin() {
    const BoardRenderer* board = boardRenderer();
    if (board == nullptr) return;
    const BoardContext& context = board->Context();
    const bool is3D = context.environment.SkinType() != Skins::SkinType::_2D;
    if (m_head_collider != nullptr) m_head_collider->SetEnabled(is3D);
    const Skins::PiecesSkin& skin = is3D ? context.skin3D : context.skin2D;
    const Skins::PlayerPiecesSkin& set = color == ChessPiece::White ? skin.m_whiteSkin : skin.m_blackSkin;
    const Platform::Sprite* sprite = nullptr;
    const Platform::Sprite* overlay = nullptr;
    // An unknown piece type leaves both pointers null, and the pictures already set stay as they
    // are.
    switch (pieceType) {
    case ChessPiece::Pawn: sprite = &set.m_pawn, overlay = &set.m_pawn_overlay; break;
    case ChessPiece::Knight: sprite = &set.m_knight, overlay = &set.m_knight_overlay; break;
    case ChessPiece::Bishop: sprite = &set.m_bishop, overlay = &set.m_bishop_overlay; break;
    case ChessPiece::Rook: sprite = &set.m_rook, overlay = &set.m_rook_overlay; break;
    case ChessPiece::Queen: sprite = &set.m_queen, overlay = &set.m_queen_overlay; break;
    case ChessPiece::King: sprite = &set.m_king, overlay = &set.m_king_overlay; break;
    default: break;
    }
    if (sprite != nullptr && m_renderer != nullptr) m_renderer->SetSprite(*sprite);
    if (overlay != nullptr && m_overlay != nullptr) m_overlay->SetOverlaySprite(*overlay);
    // Setting the overlay's sprite only stores it, so a visible overlay would still show the old
    // skin; hiding it makes the next showing use the new one.
    SetOverlayVisibility(false);
}

// Lower values are nearer to the viewer. In the normal table row 0 gives -4.0 and row 7 gives
// -0.5, so pieces lower on the display cover those behind them; the turned table reverses this. A
// square of 64 or more counts as row 0.
float BoardPiece::GetRankDepth() const {
    const int row = square < 64 ? TorvaneEngine::BoardData::RanksIndices[square] : 0;
    const BoardRenderer* board = boardRenderer();
    // The turned table needs both orientation 0 and a game between two humans; without a board the
    // normal one applies.
    const bool turned =
        orientation == 0 && board != nullptr && board->Context().environment.Mode() == GameMode::HumanVSHuman;
    return ZDepthTable[turned ? 0 : 1][static_cast<std::size_t>(row)];
}

void BoardPiece::UpdateZAxis() {
    Vector3 position = GetTransform().Position();
    position.z = GetRankDepth();
    GetTransform().SetPosition(position);
}

void BoardPiece::Move(std::uint8_t toSquare, bool isCapture) {
    const BoardRenderer* board = boardRenderer();
    if (toSquare >= 64 || board == nullptr) return;
    const Platform::Vector2 target = board->GetPoisitionAtSquare(toSquare);
    float depth = GetRankDepth();
    if (isCapture) {
        // The capturing piece is lifted before it travels, to stay in front of its victim: on row
        // 3 of the normal table, -2.5 becomes -3.0.
        depth -= CAPTURE_DEPTH_OFFSET;
        Vector3 now = GetTransform().Position();
        now.z = depth;
        GetTransform().SetPosition(now);
    }
    const Vector3 destination{target.x, target.y, depth};
    if (!UseAnimations()) {
        GetTransform().SetPosition(destination);
        // Drops the capture offset straight away, as no fading piece has to be covered here.
        UpdateZAxis();
        return;
    }
    KillAnimations();
    auto tween = GetRuntime().Tweens().Move(GetGameObject(), destination, MOVEDURATION);
    tween->SetEase(EASE_MOVE).SetId(m_animationId);
    tween->OnComplete([this, isCapture] {
        if (!isCapture) {
            UpdateZAxis();
            return;
        }
        // The lift outlasts the victim's fade. If both start together, the move ends at 0.3 and
        // the depth is restored at about 0.56, while the delayed fade ends at 0.21 + 0.23 = 0.44.
        Invoke(FADEDURATION_DELAY, [this] { UpdateZAxis(); });
    });
}

void BoardPiece::PlayCaptureEffect() {
    BoardRenderer* board = boardRenderer();
    if (board == nullptr) return;
    if (auto* gameplay = board->OfType<GameplayBoardRenderer>())
        gameplay->PlayCaptureParticleSFXAtPosition(GetTransform().Position(), color);
}

void BoardPiece::Activate(bool state, bool useDelay, bool isReset) {
    // Stored before any animation, because Show and Hide set the colliders from it right after
    // this call; a piece fading out is already untappable.
    pieceActive = state;
    // Hiding never deactivates the object here, only its renderer, so the fade can still run on
    // it.
    if (state && !GetGameObject().ActiveSelf()) GetGameObject().SetActive(true);
    if (m_renderer != nullptr) {
        if (UseAnimations()) {
            // The old fade ends first: a piece reused from the pool while still fading out would
            // otherwise be switched off again by that fade's end.
            KillAnimations();
            if (state && !m_renderer->Enabled()) m_renderer->SetEnabled(true);
            const Color start = state ? CLEAR_COLOR : Color::White();
            // Applied now and not at the fade's start, so a captured piece stays opaque during its
            // delay and a shown one begins invisible.
            m_renderer->SetColor(start);
            Platform::SpriteRenderer* sprite = m_renderer;
            auto fade = GetRuntime().Tweens().To<float>(
                Platform::Owner(GetGameObject()), start.a, state ? 1.0f : 0.0f,
                isReset ? FADEDURATION_RESET : FADEDURATION, [sprite](const float& alpha) {
                    Color c = sprite->GetColor();
                    c.a = alpha;
                    sprite->SetColor(c);
                });
            fade->SetEase(isReset ? EASE_FADE_RESET : EASE_FADE).SetId(m_animationId);
            if (useDelay) fade->SetDelay(FADE_START_DELAY);
            // The capture effect is tied to the start of the fade, so it comes with the delayed
            // fade and not with this call. Shows and resets get none here, nor does a piece that
            // is already transparent.
            if (!isReset && !state)
                fade->OnStart([this, sprite] {
                    if (sprite->GetColor().a > 0.0f) PlayCaptureEffect();
                });
            // The renderer goes off only once the fade is over; doing it earlier would cut the
            // fade short.
            fade->OnComplete([sprite, state] {
                sprite->SetColor(state ? Color::White() : CLEAR_COLOR);
                if (!state) sprite->SetEnabled(false);
            });
        } else {
            m_renderer->SetColor(state ? Color::White() : CLEAR_COLOR);
            m_renderer->SetEnabled(state);
            if (!state) PlayCaptureEffect();
        }
    }
    if (!pieceActive && OverlayActive()) SetOverlayVisibility(false);
}

void BoardPiece::ProcessColliders(bool state) {
    for (auto* collider : m_colliders)
        if (collider != nullptr) collider->SetEnabled(state);
    // Runs after the loop so that the skin has the last word: with the 2D skin the head collider
    // stays off even on a shown piece.
    if (state && m_head_collider != nullptr) {
        const BoardRenderer* board = boardRenderer();
        m_head_collider->SetEnabled(board == nullptr ||
                                    board->Context().environment.SkinType() != Skins::SkinType::_2D);
    }
}

} // namespace Torvane::Gameplay::Board
