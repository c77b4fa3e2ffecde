/*
 * Shows the ghost piece of a hint on a board square and runs its looping animation. Setting the
 * data picks a sprite from the board's current skin, and playing a hint places the piece at the
 * source square, makes it transparent and hands one looping sequence to the tween manager. That
 * sequence is kept in the loop member, so a new hint or an explicit stop can end it. Board and
 * renderer must both be present, otherwise skinning and playing do nothing.
 */
#include "game/gameplay/board/HintPiece.h"

#include "engine/ChessTypes.h"
#include "game/gameplay/board/BoardRenderer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/TweenManager.h"

namespace Torvane::Gameplay::Board {

using Platform::Color;
using Platform::Vector3;
using TorvaneEngine::ChessPiece;

namespace {

// An unlisted piece type gives null, which ApplySkin turns into an empty sprite, so the previous
// piece's picture does not stay.
const Platform::Sprite* GetSpriteFromSkin(const Skins::PlayerPiecesSkin& set, std::uint8_t pieceType) {
    switch (pieceType) {
    case ChessPiece::Pawn: return &set.m_pawn;
    case ChessPiece::Knight: return &set.m_knight;
    case ChessPiece::Bishop: return &set.m_bishop;
    case ChessPiece::Rook: return &set.m_rook;
    case ChessPiece::Queen: return &set.m_queen;
    case ChessPiece::King: return &set.m_king;
    default: return nullptr;
    }
}

} // namespace

void HintPiece::SetData(std::uint8_t color, std::uint8_t pieceType, std::uint8_t promotionType) {
    m_color = color;
    m_pieceType = pieceType;
    m_promotionType = promotionType;
    ApplySkin();
}

// Reads the colour and type stored by SetData, so it can be called again after a skin change
// without new data.
void HintPiece::ApplySkin() {
    const BoardRenderer* board = boardRenderer();
    if (board == nullptr || m_renderer == nullptr) return;
    const Skins::PiecesSkin& skin = board->Context().CurrentSkin();
    const Skins::PlayerPiecesSkin& set = m_color == ChessPiece::White ? skin.m_whiteSkin : skin.m_blackSkin;
    const Platform::Sprite* sprite = GetSpriteFromSkin(set, m_pieceType);
    m_renderer->SetSprite(sprite ? *sprite : Platform::Sprite{});
}

void HintPiece::StopLoop() {
    if (m_loopAnim) m_loopAnim->Kill(false);
    m_loopAnim.reset();
}

void HintPiece::PlayLoopHint(std::uint8_t fromSquare, std::uint8_t toSquare,
                             std::function<void()> onComplete) {
    // Comes before the checks, so a call with a square such as 255 still ends the running loop; it
    // then returns without ever calling onComplete.
    StopLoop();
    const BoardRenderer* board = boardRenderer();
    if (board == nullptr || m_renderer == nullptr || fromSquare >= 64 || toSquare >= 64) return;
    const Platform::Vector2 from = board->GetPoisitionAtSquare(fromSquare);
    const Platform::Vector2 to = board->GetPoisitionAtSquare(toSquare);
    const Vector3 start{from.x, from.y, Z_DEPTH};
    GetTransform().SetPosition(start);
    m_renderer->SetColor(Color{1.0f, 1.0f, 1.0f, 0.0f});

    Platform::TweenManager& tweens = GetRuntime().Tweens();
    const Platform::Owner owner(GetGameObject());
    Platform::SpriteRenderer* sprite = m_renderer;
    // Changes only the alpha of the current colour, leaving red, green and blue as they are.
    const auto alpha = [sprite](const float& a) {
        Color c = sprite->GetColor();
        c.a = a;
        sprite->SetColor(c);
    };
    Platform::Transform* transform = &GetTransform();
    auto sequence = tweens.CreateSequence(owner);
    sequence->Append(tweens.To<float>(owner, 0.0f, 1.0f, FADE_IN, alpha));
    // Join starts the slide together with the fade-in, so this step lasts 0.8, the longer of the
    // two. With 0.25 rest and 0.25 fade-out a pass takes 1.3, and three passes 3.9.
    sequence->Join(tweens.To<Vector3>(owner, start, Vector3{to.x, to.y, Z_DEPTH}, MOVE,
                                      [transform](const Vector3& p) { transform->SetPosition(p); }));
    sequence->AppendInterval(REST);
    sequence->Append(tweens.To<float>(owner, 1.0f, 0.0f, FADE_OUT, alpha));
    sequence->SetLoops(LOOPS);
    if (onComplete) sequence->OnComplete(std::move(onComplete));
    m_loopAnim = sequence;
}

} // namespace Torvane::Gameplay::Board
