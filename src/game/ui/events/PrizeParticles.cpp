/*
 * Throws a fixed set of icon pieces out from the centre of a node, with one tween per piece.
 * Create adds the component and builds the pieces hidden; Play then shows them and starts the
 * tweens, and each tween hides its own piece when it completes. All tweens of a burst carry the id
 * from AnimationId, so Stop and IsPlaying handle the burst as a whole and need no flag of their
 * own.
 */
#include "game/ui/events/PrizeParticles.h"

#include <cmath>
#include <numbers>
#include <utility>

#include <fmt/format.h>

#include "game/ui/theme/ThemeSprites.h"
#include "game/ui/theme/ThemeWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Torvane::UI {

namespace {

// Golden-angle spread: evenly around the circle without a visible pattern.
constexpr float GOLDEN_ANGLE = 2.39996323f;

// Every third piece is a sparkle (2, 5, 8, 11); the others pick one of five confetti sprites by
// index, so piece 6 gets confetti_1.
std::string PieceSprite(int index) {
    return index % 3 == 2 ? std::string("ui/fx/sparkle") : fmt::format("ui/fx/confetti_{}", index % 5);
}

} // namespace

// The instance id keeps bursts on different nodes apart: stopping one leaves the others running.
std::string PrizeParticles::AnimationId() const {
    return fmt::format("prize_particles_{}", GetGameObject().InstanceId());
}

Platform::Handle<PrizeParticles> PrizeParticles::Create(Platform::GameObject& parent, std::string name,
                                                        const Platform::RectLayoutSpec& place) {
    auto& particles = Theme::Node(parent, std::move(name), place).AddComponent<PrizeParticles>();
    particles.Build();
    return Platform::Handle<PrizeParticles>::From(particles);
}

void PrizeParticles::Build() {
    if (!m_pieces.empty()) return;
    using namespace Theme;
    for (int i = 0; i < PIECES; ++i) {
        Platform::Image& piece = Icon(GetGameObject(), fmt::format("Piece{}", i), PieceSprite(i),
                                      At({0.5f, 0.5f}, {PIECE_SIZE, PIECE_SIZE}), Platform::Color::White());
        piece.GetGameObject().SetActive(false);
        m_pieces.push_back(Platform::Handle<Platform::Image>::From(piece));
    }
}

void PrizeParticles::Play() {
    Stop();
    Platform::TweenManager& tweens = GetRuntime().Tweens();
    const std::string id = AnimationId();
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
        Platform::Image* piece = m_pieces[i].Get();
        auto* rect = piece ? piece->GetGameObject().GetComponent<Platform::RectTransform>() : nullptr;
        if (rect == nullptr) continue;
        const float angle = static_cast<float>(i) * GOLDEN_ANGLE;
        // Near and far pieces alternate, so the burst fills a disc instead of a ring.
        const float reach = RADIUS * (0.55f + 0.45f * static_cast<float>((i * 7) % 5) / 4.0f);
        const Platform::Vector2 to{reach * std::cos(angle), reach * std::sin(angle)};
        const float spin = (i % 2 == 0 ? 1.0f : -1.0f) * 270.0f;
        piece->GetGameObject().SetActive(true);
        piece->SetAlpha(1.0f);
        rect->SetAnchoredPosition({0.0f, 0.0f});
        // The tween is owned by this node, not by the piece, so the callbacks look the piece up
        // through its handle on every step.
        const auto handle = Platform::Handle<Platform::Image>::From(*piece);
        tweens
            .To<float>(Platform::Owner(GetGameObject()), 0.0f, 1.0f, LIFETIME,
                       [handle, to, spin](const float& t) {
                           Platform::Image* live = handle.Get();
                           if (live == nullptr) return;
                           auto* moved = live->GetGameObject().GetComponent<Platform::RectTransform>();
                           // Out-quad on the way, fading over the second half.
                           const float eased = 1.0f - (1.0f - t) * (1.0f - t);
                           if (moved) moved->SetAnchoredPosition({to.x * eased, to.y * eased});
                           live->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, spin * t});
                           live->SetAlpha(t < 0.5f ? 1.0f : 2.0f * (1.0f - t));
                       })
            ->SetEase(Platform::Ease::Linear)
            .SetId(id)
            .OnComplete([handle] {
                if (Platform::Image* live = handle.Get()) live->GetGameObject().SetActive(false);
            });
    }
}

void PrizeParticles::Stop() {
    GetRuntime().Tweens().Kill(AnimationId());
}

// Only switches the piece objects off; ending the tweens is left to Stop.
void PrizeParticles::Clear() {
    for (const auto& handle : m_pieces)
        if (Platform::Image* piece = handle.Get()) piece->GetGameObject().SetActive(false);
}

bool PrizeParticles::IsPlaying() const {
    return GetRuntime().Tweens().IsTweening(AnimationId());
}

} // namespace Torvane::UI
