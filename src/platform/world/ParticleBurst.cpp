/*
 * Play adds particles at the object's position with random directions and speeds, Step moves,
 * slows and removes them, and Draw works out size and alpha from age alone. Update drives Step
 * with the frame's delta time.
 */
#include "platform/world/ParticleBurst.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"

#include <numbers>

namespace Torvane::Platform {

void ParticleBurst::Play(Vector3 worldPoint) {
    // The position must be set first, as Play reads it back as the origin.
    GetTransform().SetPosition(worldPoint);
    Play();
}

void ParticleBurst::Play() {
    m_emitting = true;
    const Vector3 origin = GetTransform().Position();
    std::uniform_real_distribution<float> angle(0.0f, 2.0f * std::numbers::pi_v<float>);
    std::uniform_real_distribution<float> speed(0.5f, 1.0f);
    // Particles are appended, so an earlier burst still in flight carries on.
    for (int i = 0; i < m_count; ++i) {
        const float a = angle(m_random);
        const float s = m_speed * speed(m_random);
        m_particles.push_back({{origin.x, origin.y}, {std::cos(a) * s, std::sin(a) * s}, 0.0f});
    }
}

void ParticleBurst::Step(float seconds) {
    for (Particle& p : m_particles) {
        p.age += seconds;
        p.position = p.position + p.velocity * seconds;
        // A step of 0.1 seconds keeps 0.7 of the velocity. Without the floor at zero, a step
        // longer than a third of a second would turn particles back.
        p.velocity = p.velocity * std::max(0.0f, 1.0f - 3.0f * seconds);
    }
    std::erase_if(m_particles, [this](const Particle& p) { return p.age >= m_lifetime; });
    if (m_particles.empty()) m_emitting = false;
}

void ParticleBurst::Update() {
    Step(GetRuntime().GetTime().DeltaTime());
}

void ParticleBurst::Draw(Renderer& renderer, const Affine2D& worldToScreen) const {
    for (const Particle& p : m_particles) {
        const float life = 1.0f - p.age / m_lifetime;
        // Shrinks to half size, not to nothing: a size of 0.3 has a half-width of 0.15 at birth,
        // nearing 0.075 at the end.
        const float half = m_size * 0.5f * (0.5f + 0.5f * life);
        const auto corners =
            TransformedCorners(worldToScreen, {p.position.x - half, p.position.y - half, half * 2, half * 2});
        const Color c{m_color.r, m_color.g, m_color.b, m_color.a * life};
        if (m_sprite.IsEmpty())
            renderer.FillQuad(corners, c);
        else
            renderer.DrawQuad(corners, m_sprite.texture.get(), m_sprite.region, c);
    }
}

} // namespace Torvane::Platform
