/*
 * Expands one 64-bit seed into four state words and derives every integer, float and point from
 * the same stream. Each draw advances the state, so adding or reordering calls changes all later
 * results for a seed.
 */
#include "platform/core/Random.h"

#include <chrono>

namespace Torvane::Platform {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

} // namespace

Random::Random(std::uint64_t seed) {
    Seed(seed);
}

void Random::Seed(std::uint64_t seed) {
    // SplitMix advances the local seed each time and gives four different words, so the state
    // can't be all zero, where the generator would stick at 0.
    for (auto& word : m_state) word = SplitMix(seed);
}

std::uint64_t Random::NextU64() {
    const std::uint64_t result = Rotl(m_state[1] * 5, 7) * 9;
    const std::uint64_t t = m_state[1] << 17;
    m_state[2] ^= m_state[0];
    m_state[3] ^= m_state[1];
    m_state[1] ^= m_state[2];
    m_state[0] ^= m_state[3];
    m_state[2] ^= t;
    m_state[3] = Rotl(m_state[3], 45);
    return result;
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened first because a span such as INT_MIN to INT_MAX overflows int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    // With a span of 6 the limit is 2^64 - 4, a multiple of 6, so only the top four values are
    // redrawn.
    std::uint64_t draw = NextU64();
    while (draw >= limit) draw = NextU64();
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

float Random::Value() {
    constexpr std::uint64_t STEPS = (1ull << 24) - 1;
    // Keeps the top 24 bits, which a float holds exactly; the largest, 2^24 - 1, gives exactly 1.
    return static_cast<float>(NextU64() >> 40) / static_cast<float>(STEPS);
}

float Random::Range(float min, float maxInclusive) {
    return min + (maxInclusive - min) * Value();
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        const Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        // Redraws points in the square's corners, so the number of draws used varies.
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

Random& Random::Shared() {
    static Random shared(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return shared;
}

void Random::SeedShared(std::uint64_t seed) {
    Shared().Seed(seed);
}

} // namespace Torvane::Platform
