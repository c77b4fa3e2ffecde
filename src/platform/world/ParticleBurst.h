#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/world/Sprite.h"

#include <cstdint>
#include <random>
#include <vector>

namespace Torvane::Platform {

class Renderer;
struct Affine2D;

// A one-shot burst of sprites thrown out from a point, slowing, shrinking and fading over their lifetime
// (the capture effect). Stepped on game time; seeded, so a burst looks the same in every test run.
class ParticleBurst : public Component {
public:
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age = 0.0f;
    };

    void SetSprite(Sprite sprite) { m_sprite = std::move(sprite); }
    void SetColor(Color color) { m_color = color; }
    void SetCount(int count) { m_count = count > 0 ? count : 0; }
    void SetLifetime(float seconds) { m_lifetime = seconds > 0.0f ? seconds : m_lifetime; }
    void SetSpeed(float unitsPerSecond) { m_speed = unitsPerSecond; }
    void SetSize(float units) { m_size = units; }
    void SetSeed(std::uint32_t seed) { m_random.seed(seed); }
    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }

    // Moves the object to the point and throws a new burst (world units).
    void Play(Vector3 worldPoint);
    void Play();
    // Stops emitting; the particles in flight finish.
    void Stop() { m_emitting = false; }
    void Clear() { m_particles.clear(); }
    bool IsPlaying() const { return !m_particles.empty(); }
    const std::vector<Particle>& Particles() const { return m_particles; }

    void Draw(Renderer& renderer, const Affine2D& worldToScreen) const;
    // Advance by a span of time; the runtime's Update calls it with the frame's delta.
    void Step(float seconds);

protected:
    void Update() override;

private:
    Sprite m_sprite;
    Color m_color = Color::White();
    int m_count = 12;
    float m_lifetime = 0.5f;
    float m_speed = 3.0f;
    float m_size = 0.3f;
    int m_sortingOrder = 100;
    bool m_emitting = false;
    std::mt19937 m_random{0x70C0u};
    std::vector<Particle> m_particles;
};

} // namespace Torvane::Platform
