#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Vector.h"

#include <cstdint>
#include <vector>

namespace Torvane::Platform {
class Image;
}

namespace Torvane::Utility::UI {

// Confetti for interface screens: its pieces (images under the object, hidden until played) are thrown out
// from the object's pivot in a cone, fall, spin and fade over their lifetime. A burst throws every piece
// once; a stream keeps throwing pieces, staggered over a lifetime, until it is stopped. Stepped on game
// time; seeded, so it looks the same in every run. Main thread only.
class UiParticleBurst final : public Platform::Component {
public:
    std::vector<Platform::Handle<Platform::Image>> m_pieces;
    bool m_stream = false;
    float m_lifetime = 1.4f;
    // Design units per second, and the cone (90 is straight up) with its half width, in degrees.
    float m_speedMin = 500.0f;
    float m_speedMax = 1100.0f;
    float m_direction = 90.0f;
    float m_spread = 60.0f;
    float m_gravity = 1500.0f;
    float m_spin = 540.0f;

    void SetSeed(std::uint64_t seed) { m_random.Seed(seed); }
    // Throws every piece (a stream: staggered, and again as each one ends).
    void Play();
    // No more pieces are thrown; those in flight finish.
    void Stop() { m_emitting = false; }
    // Stops and hides every piece at once.
    void Clear();
    bool IsEmitting() const { return m_emitting; }
    // Whether any piece is in flight.
    bool IsPlaying() const;
    void Step(float seconds);

protected:
    void Update() override;

private:
    struct Piece {
        Platform::Vector2 position;
        Platform::Vector2 velocity;
        float age = 0.0f;
        float spin = 0.0f;
        bool alive = false;
    };
    void Throw(Piece& piece, float age);
    void Show(std::size_t index);

    std::vector<Piece> m_state;
    Platform::Random m_random{0xC0FF1u};
    bool m_emitting = false;
};

} // namespace Torvane::Utility::UI
