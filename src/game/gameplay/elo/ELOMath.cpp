#include "game/gameplay/elo/ELOMath.h"

#include <cmath>

namespace Torvane::Gameplay::EloRatings {

namespace {

// Round to nearest, ties to even, independent of the floating-point environment.
double RoundHalfToEven(double value) {
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction > 0.5) return lower + 1.0;
    if (fraction < 0.5) return lower;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

} // namespace

std::int32_t ELOMath::CalculateELOChange(std::int32_t playerElo, std::int32_t opponentElo, bool draw,
                                         bool victory) {
    const float k = playerElo < 2000 ? 40.0f : 20.0f;
    const float score = draw ? 0.5f : (victory ? 1.0f : 0.0f);
    // The difference is taken in 64 bits so that extreme stored ratings cannot overflow.
    const auto difference = static_cast<float>(static_cast<std::int64_t>(opponentElo) - playerElo);
    const auto power = static_cast<float>(std::pow(10.0, static_cast<double>(difference / 400.0f)));
    const float expected = 1.0f / (power + 1.0f);
    const float change = k * (score - expected);
    return static_cast<std::int32_t>(RoundHalfToEven(static_cast<double>(change)));
}

} // namespace Torvane::Gameplay::EloRatings
