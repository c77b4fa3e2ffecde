/*
 * Simulates a pool of flying images in which m_state[i] drives m_pieces[i]. Play throws the
 * pieces, Update steps them by the frame's time, and Show copies each result to its image. A
 * negative age is a delay still to run, so a waiting piece is alive but hidden.
 */
#include "game/ui/components/UiParticleBurst.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Torvane::Utility::UI {

void UiParticleBurst::Play() {
    m_emitting = true;
    m_state.resize(m_pieces.size());
    for (std::size_t i = 0; i < m_state.size(); ++i) {
        // A stream starts its pieces one after another over a lifetime; a burst throws them all now.
        Throw(m_state[i], m_stream ? -m_random.Range(0.0f, m_lifetime) : 0.0f);
        Show(i);
    }
}

void UiParticleBurst::Clear() {
    m_emitting = false;
    for (Piece& piece : m_state) piece.alive = false;
    for (std::size_t i = 0; i < m_state.size(); ++i) Show(i);
}

bool UiParticleBurst::IsPlaying() const {
    return std::ranges::any_of(m_state, [](const Piece& piece) { return piece.alive; });
}

void UiParticleBurst::Throw(Piece& piece, float age) {
    const float degrees = m_direction + m_random.Range(-m_spread, m_spread);
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float speed = m_random.Range(m_speedMin, m_speedMax);
    piece.position = {};
    piece.velocity = {std::cos(radians) * speed, std::sin(radians) * speed};
    piece.age = age;
    piece.spin = m_random.Range(-m_spin, m_spin);
    piece.alive = true;
}

void UiParticleBurst::Step(float seconds) {
    for (std::size_t i = 0; i < m_state.size(); ++i) {
        Piece& piece = m_state[i];
        if (!piece.alive) continue;
        const bool waiting = piece.age < 0.0f;
        piece.age += seconds;
        if (piece.age < 0.0f) continue;
        // A piece whose delay ends in this step flies just for the part past zero: at age -0.01
        // and a step of 0.03 it moves for 0.02 seconds.
        const float flown = waiting ? piece.age : seconds;
        piece.velocity.y -= m_gravity * flown;
        piece.position = piece.position + piece.velocity * flown;
        if (piece.age >= m_lifetime) {
            // A stream reuses the piece without a new delay; the stagger from Play keeps the
            // throws spread out.
            if (m_emitting && m_stream)
                Throw(piece, 0.0f);
            else
                piece.alive = false;
        }
        Show(i);
    }
}

void UiParticleBurst::Show(std::size_t index) {
    // The list is public and may have shrunk since Play sized m_state, hence the bounds check.
    Platform::Image* image = index < m_pieces.size() ? m_pieces[index].Get() : nullptr;
    if (image == nullptr) return;
    const Piece& piece = m_state[index];
    const bool shown = piece.alive && piece.age >= 0.0f;
    Platform::GameObject& object = image->GetGameObject();
    if (object.ActiveSelf() != shown) object.SetActive(shown);
    if (!shown) return;
    if (auto* rect = object.GetComponent<Platform::RectTransform>())
        rect->SetAnchoredPosition(piece.position);
    object.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, piece.spin * piece.age});
    const float life = std::clamp(piece.age / m_lifetime, 0.0f, 1.0f);
    // The fade starts slowly: halfway through its life a piece still has alpha 0.75.
    image->SetAlpha(1.0f - life * life);
}

void UiParticleBurst::Update() {
    Step(GetRuntime().GetTime().DeltaTime());
}

} // namespace Torvane::Utility::UI
