/*
 * Advances a four-word xorshift state and scales its output to integers or doubles. Reseeding
 * replaces just the first word and restores the other three constants, so a seed of 0 still gives
 * a non-zero state.
 */
#include "ai/FastRandom.h"

#include <stdexcept>

namespace TorvaneEngine::AI {

void FastRandom::ReinitializeState(std::uint32_t firstWord) {
    m_x = firstWord;
    m_y = Y;
    m_z = Z;
    m_w = W;
}

std::uint32_t FastRandom::Step() {
    const std::uint32_t t = m_x ^ (m_x << 11);
    m_x = m_y;
    m_y = m_z;
    m_z = m_w;
    m_w = (m_w ^ (m_w >> 19)) ^ (t ^ (t >> 8));
    return m_w;
}

std::int32_t FastRandom::Next(std::int32_t lowerBound, std::int32_t upperBound) {
    if (upperBound < lowerBound) {
        throw std::out_of_range("upperBound: upperBound must be >=lowerBound");
    }
    const std::uint32_t w = Step();
    const std::int64_t range = static_cast<std::int64_t>(upperBound) - lowerBound;
    // The 31-bit draw divided by 2^31 stays below 1, so upperBound is excluded: a half-way draw in
    // 0 to 3 gives 1.5, cut to 1. Wider ranges use all 32 bits.
    if (range <= INT32_MAX) {
        return lowerBound + static_cast<std::int32_t>(REAL_UNIT_INT * static_cast<double>(w & 0x7FFFFFFFU) *
                                                      static_cast<double>(range));
    }
    return static_cast<std::int32_t>(
        lowerBound +
        static_cast<std::int64_t>(REAL_UNIT_UINT * static_cast<double>(w) * static_cast<double>(range)));
}

double FastRandom::NextDouble() {
    return REAL_UNIT_INT * static_cast<double>(Step() & 0x7FFFFFFFU);
}

} // namespace TorvaneEngine::AI
